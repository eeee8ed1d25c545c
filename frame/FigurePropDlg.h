// CFigurePropDlg and CTablePropDlg: the property dialogs of page items. Four picture option
// buttons choose the text-wrap mode (0 "None", 1 "Left", 2 "Right", 3 "Both"); the table
// dialog also edits the item's comment. The caller sets the caption at construction and the
// current values before running the dialog, and reads them back after OK.
#pragma once

#include "frame/DrawExtDialog.h"
#include "platform/String.h"

#include <QRect>

#include <array>

class CDrawExtButton;
class QLineEdit;

class CFigurePropDlg : public CDrawExtDialog {
public:
    static constexpr UINT kTemplateId = 766;
    static constexpr int kFirstOption = 1321;

    // Where a dialog of this family puts its parts, in pixels.
    struct Layout {
        UINT templateId;
        int firstOption;
        QRect size;
        QRect ok;
        QRect cancel;
        QRect wrapGroup;
        std::array<QRect, 4> options;
    };

    CFigurePropDlg(const CString& caption, QWidget* parent);

    // The option button of a wrap mode (0..3), or null.
    CDrawExtButton* GetOption(int wrap) const;
    // Sets the caption, the option pictures and checks the button of the current mode;
    // runs when the dialog is first shown.
    virtual void OnInitDialog();
    // A click on an option chooses its mode; a double-click also confirms.
    void OnOption(int wrap);
    void OnOptionDoubleClicked(int wrap);
    virtual void OnOK();

    int m_nWrap = 0;
    CString m_strCaption;

protected:
    CFigurePropDlg(const CString& caption, QWidget* parent, const Layout& layout);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckCurrentOption();

    std::array<CDrawExtButton*, 4> m_options{};
    bool m_bInitialized = false;
};

class CTablePropDlg : public CFigurePropDlg {
public:
    static constexpr UINT kTemplateId = 768;
    static constexpr int kFirstOption = 1922;
    static constexpr int kCommentEdit = 1921;

    CTablePropDlg(const CString& caption, QWidget* parent);

    QLineEdit* GetCommentEdit() const { return m_pCommentEdit; }
    // Also puts the comment into its edit.
    void OnInitDialog() override;
    // The edit's text becomes the comment first.
    void OnOK() override;

    CString m_strComment;

private:
    QLineEdit* m_pCommentEdit;
};
