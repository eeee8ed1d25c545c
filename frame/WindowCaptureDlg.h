// CWindowCaptureDlg: "桌面捕捉", the window picker of the window capture. It lists the titled
// top-level windows of the desktop that are shown or minimised and larger than 4 by 4 pixels
// (at most 254, titles cut at 259 characters), sorted by title, and returns the chosen one.
#pragma once

#include "platform/String.h"

#include <QDialog>

class QListWidget;

class CWindowCaptureDlg : public QDialog {
public:
    static constexpr UINT kTemplateId = 360;
    static constexpr int kWindowList = 361;
    static constexpr int kMaxWindows = 254;
    static constexpr int kMaxTitle = 259;

    explicit CWindowCaptureDlg(QWidget* parent);

    // Fills the list from the desktop and selects its first line; runs when the dialog is
    // first shown.
    void OnInitDialog();
    // With a line selected the dialog ends with OK and that window; otherwise it stays open.
    void OnOK();
    QListWidget* GetList() const { return m_pList; }

    quintptr m_hWndChosen = 0;
    CString m_strTitle;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QListWidget* m_pList;
    bool m_bInitialized = false;
};
