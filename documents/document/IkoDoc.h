// CIkoDoc: the base of board and web-page documents. It answers what every page object needs
// from its document: its frame, page set, page window, image store, format table and page
// attributes, the conversions between twips and screen pixels, and the three marking colours.
#pragma once

#include "platform/CmdTarget.h"
#include "platform/Point.h"
#include "platform/Rect.h"
#include "platform/String.h"
#include "richtext/elements/FormatTable.h"

#include <memory>
#include <vector>

class CBorderSet;
class CDrawExtDialog;
class CIkoMain;
class CImageStore;
class CPageAttributes;
class CPageSet;
class CPageWnd;
class CVornaZxCtrl;
class CWordView;

// The document is the last target of the frame's command routing (frame, view, document).
class CIkoDoc : public CCmdTarget {
public:
    CIkoDoc();
    CIkoDoc(const CIkoDoc&) = delete;
    CIkoDoc& operator=(const CIkoDoc&) = delete;
    ~CIkoDoc() override;

    // The document's page set; the base document has none.
    virtual CPageSet* GetPageSet() { return nullptr; }
    // TRUE for a board document.
    virtual BOOL IsWordDoc() { return FALSE; }
    // The item property dialogs: on confirmation they record an undo step, write the chosen
    // wrap mode (and caption) back and return TRUE. The base changes nothing and returns FALSE.
    virtual BOOL EditFigureProperties(CString title, BYTE* wrap);
    virtual BOOL EditTableProperties(CString title, BYTE* wrap, CString* caption);

    // What the page objects need of the frame and the control that show the document. Model
    // code asks through these instead of reaching the frame or the control itself. Without a
    // frame (or a control) the side holds no operating right, there is nothing to reactivate,
    // dimensions are shown and new shapes keep their own attributes.
    struct DrawingAttributes {
        WORD lineStyle = 0;
        COLORREF lineColor = 0;
        WORD fillStyle = 0;
        COLORREF fillColor = 0;
    };
    BOOL HoldsOperatingRight() const;
    // After a dialog: the control takes the focus again, on the side that holds the right.
    virtual void ReactivateControl() const;
    BOOL ShowsDimensions() const;
    // The current drawing attributes of the frame; FALSE without a frame.
    BOOL GetDrawingAttributes(DrawingAttributes* out) const;
    // The frame takes them as its current drawing attributes; FALSE without a frame.
    BOOL SetDrawingAttributes(const DrawingAttributes& attributes);

    // The table dialogs, run modally while the owning control is inactive. The split-cell
    // dialog offers part counts and gives the chosen pair; the border dialog edits a border
    // set in place. TRUE when the user confirmed.
    virtual BOOL RunSplitCellDialog(const std::vector<WORD>& rowChoices,
                                    const std::vector<WORD>& columnChoices, int* rows,
                                    int* columns);
    virtual BOOL RunTableBorderDialog(CBorderSet* borders);
    // A table split or a border set applied locally goes to the peer, which repeats it on
    // its selected table.
    virtual void SendTableSplit(int rows, int columns);
    virtual void SendTableBorders(const CBorderSet& borders);

    // Runs one of the frame's dialogs modally, over the frame when there is one, with the
    // owning control inactive meanwhile: IDOK or IDCANCEL.
    int RunDialog(CDrawExtDialog* dialog) const;

    void SetMainFrame(CIkoMain* frame) { m_pMainFrame = frame; }
    // The inner frame that shows the document, or null before a frame attaches it.
    CIkoMain* GetMainFrame() const { return m_pMainFrame; }
    // The frame's board view (null for a web page) and the page's window: the board view's,
    // or on a web page the control's overlay while it serves the page; null without a frame.
    CWordView* GetWordView() const;
    CPageWnd* GetPageWnd() const;
    CImageStore* GetImageStore() const { return m_pImageStore.get(); }
    CFormatTable* GetFormatTable() { return &m_formatTable; }
    // The page set's attributes, or null without a page set.
    CPageAttributes* GetPageAttributes();

    // Conversions at the page's display scale and the desktop's logical pixels per inch
    // (read once, on the first conversion). Results truncate toward zero and saturate at the
    // int range.
    int PixelsToTwips(int pixels);
    CPoint* PixelsToTwipsPt(CPoint* out, int x, int y);
    CRect* PixelsToTwipsRect(CRect* out, int left, int top, int right, int bottom);
    int TwipsToPixels(int twips);
    CPoint* TwipsToPixelsPt(CPoint* out, int x, int y);
    CRect* TwipsToPixelsRect(CRect* out, int left, int top, int right, int bottom);
    // Width and height of a page in millimetres (0 by 0 in the base).
    CSize* GetPageSize(CSize* out) const;

    // TRUE for a web-page document.
    virtual BOOL IsHtmlDoc() { return FALSE; }
    // The exports of the document's pages: RTF (for word processors), a web page with its
    // picture folder ("<name>.files" beside it, name being the file's name without folder
    // and extension; title its TITLE) and a PDF of page pictures. TRUE when the whole file
    // and every picture were written. Only board documents export; the base writes nothing
    // and returns FALSE. The document's modified flag is the caller's business.
    virtual BOOL ExportRtf(const CString& path);
    virtual BOOL ExportHtml(const CString& path, const CString& title);
    virtual BOOL ExportPdf(const CString& path);
    // Names the document: a board page after its file ("文档文件%d" with the frame list's
    // running counter when it has none), a web page after its title.
    void SetPathAndTitle(const CString& path, const CString& title);
    // The display name: page menu, full-screen title, list of web pages.
    CString GetName() const { return m_strName; }
    const CString& GetPathName() const { return m_strPathName; }
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }
    // May the document close without loss: yes when it is unchanged or a web page; else the
    // user is asked.
    BOOL ConfirmClose();
    // The control that shows the document, or null.
    CVornaZxCtrl* GetControl() const;

    // Rotation handle of selected items.
    static COLORREF GetHandleColor() { return 0xFFCF0F; }
    // Move marks and point handles of selected items.
    static COLORREF GetMarkColor() { return 0x0000FF; }
    // Guide lines, grid lines and other grey marks.
    static COLORREF GetGridColor() { return 0x808080; }
    // 0x00BBGGRR to 0x00RRGGBB, for colours written into HTML.
    static int ColorRefToRgb(COLORREF color);

    // Paper size in millimetres; a board document starts with 200 by 287.
    int m_nPageWidth = 0;
    int m_nPageHeight = 0;

private:
    void CreateImageStore();
    double GetScale();
    int GetDesktopDpi();

    CIkoMain* m_pMainFrame = nullptr;
    int m_nDesktopDpi = 0;                      // 0 until the first conversion reads it
    std::unique_ptr<CImageStore> m_pImageStore; // built with the document, never null
    CFormatTable m_formatTable;
    CString m_strName;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
};
