// COpenWebPageDlg: where the user with the operating right chooses the site that becomes a
// new web page: the web pages already open, an address field, and a preview of the address.
// Links followed in the preview stay in the preview and their address becomes the dialog's.
#pragma once

#include "frame/DrawExtDialog.h"
#include "platform/String.h"

class CHtmlPreviewBrowser;
class CVornaZxCtrl;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QWidget;

class COpenWebPageDlg : public CDrawExtDialog {
public:
    static constexpr UINT kTemplateId = 342;
    static constexpr UINT kUrlEditId = 341;
    static constexpr UINT kPreviewId = 3;
    static constexpr UINT kListId = 346;
    static constexpr UINT kPreviewAreaId = 343;
    static constexpr UINT kStatusId = 344;
    static constexpr UINT kOpenId = 345;
    static constexpr UINT kSwapPreviewId = 35005;
    static constexpr UINT kPreviewBrowserId = 35006;
    // Row names longer than this are cut.
    static constexpr int kMaxRowChars = 255;

    explicit COpenWebPageDlg(QWidget* parent = nullptr);
    ~COpenWebPageDlg() override;

    void SetControl(CVornaZxCtrl* control) { m_pControl = control; }
    CVornaZxCtrl* GetControl() const { return m_pControl; }
    // The address: at construction the last one accepted in this dialog (LastUrl); after
    // "打开" the one to open.
    CString m_strUrl;
    CString m_strStatus;
    // The address the next dialog starts with; the control sets it after an accepted dialog.
    static CString& LastUrl();

    // Builds the list of open web pages; TRUE. DoModal runs it first.
    BOOL OnInitDialog();
    int DoModal() override;
    // Field exchange: TRUE reads the controls into the fields, FALSE shows the fields.
    void UpdateData(BOOL save);

    // The dialog's commands.
    void OnPreview();
    void OnOpen();
    void OnSwapPreview();
    // The list: a click takes the selected page's address; a double click also previews it.
    BOOL SelectListedPage();
    void OnListClick();
    void OnListDblClk();

    // The preview's states: loading hides the list and the preview area and disables
    // "预览" and "打开" (Cancel stays usable); settled shows and enables them again.
    void SetLoading(BOOL loading);
    BOOL IsLoading() const { return m_bLoading; }
    // A new preview browser as a child of the preview area, owned by the dialog.
    CHtmlPreviewBrowser* CreatePreviewBrowser();
    void SetPendingPreview(CHtmlPreviewBrowser* browser) { m_pPendingPreview = browser; }
    CHtmlPreviewBrowser* GetPreview() const { return m_pPreview; }

    QLineEdit* GetUrlEdit() const { return m_pUrlEdit; }
    QTreeWidget* GetList() const { return m_pList; }
    QWidget* GetPreviewArea() const { return m_pPreviewArea; }
    QLabel* GetStatusLabel() const { return m_pStatus; }
    QWidget* GetButton(UINT id) const;

protected:
    // Enter previews the address and never closes the dialog.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    // A preview browser that is no longer shown: detached from the dialog and deleted later
    // (it may be inside one of its own events).
    static void Discard(CHtmlPreviewBrowser* browser);
    // The frame of the selected row while it is still one of the control's pages, else null.
    class CIkoMain* SelectedFrame() const;

    CVornaZxCtrl* m_pControl = nullptr;
    CHtmlPreviewBrowser* m_pPreview = nullptr;
    CHtmlPreviewBrowser* m_pPendingPreview = nullptr;
    BOOL m_bLoading = FALSE;
    QLineEdit* m_pUrlEdit = nullptr;
    QTreeWidget* m_pList = nullptr;
    QWidget* m_pPreviewArea = nullptr;
    QLabel* m_pStatus = nullptr;
    QWidget* m_pPreviewButton = nullptr;
    QWidget* m_pOpenButton = nullptr;
    QWidget* m_pCancelButton = nullptr;
};
