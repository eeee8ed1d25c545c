// The window picker of the window capture: its texts, which windows it offers and what it
// returns. Headless, the desktop's windows are this program's own top-level widgets.
#include "frame/WindowCaptureDlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The caller owns the widget and has to keep it alive while the dialog is in use, since the
// dialog's entries stand for live top-level widgets. With show false the widget is never made
// visible.
std::unique_ptr<QWidget> MakeWindow(const QString& title, int width, int height, bool show) {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(title);
    window->resize(width, height);
    if (show)
        window->show();
    return window;
}

// Keeps row order, so an index into the result is also a row number of the list.
QStringList Lines(const CWindowCaptureDlg& dialog) {
    QStringList lines;
    for (int i = 0; i < dialog.GetList()->count(); ++i)
        lines << dialog.GetList()->item(i)->text();
    return lines;
}

TEST(WindowCaptureDlg, OffersTheTitledWindowsThatCanBeSeenSortedByTitle) {
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.push_back(MakeWindow("Zeta notes", 200, 100, true));
    windows.push_back(MakeWindow(QString::fromUtf8("报告: 第二稿"), 200, 100, true));
    windows.push_back(MakeWindow("Alpha: draft", 200, 100, true));
    windows.push_back(MakeWindow("hidden window", 200, 100, false));
    windows.push_back(MakeWindow("tiny", 4, 100, true));
    windows.push_back(MakeWindow(QString(), 200, 100, true));
    windows.push_back(MakeWindow(QString(300, u'x'), 200, 100, true));
    // Created unshown so that its first appearance is already minimised; such a window still has
    // to be offered.
    windows.push_back(MakeWindow("minimised", 200, 100, false));
    windows.back()->showMinimized();

    CWindowCaptureDlg dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("桌面捕捉"));
    EXPECT_EQ(dialog.findChild<QPushButton*>("1")->text(), QString::fromUtf8("确认"));
    EXPECT_EQ(dialog.findChild<QPushButton*>("2")->text(), QString::fromUtf8("取消"));
    // Called directly because the dialog is never executed here; the windows must exist before
    // this fills the list.
    dialog.OnInitDialog();
    const QStringList lines = Lines(dialog);
    EXPECT_TRUE(lines.contains("Zeta notes"));
    EXPECT_TRUE(lines.contains("Alpha: draft"));
    EXPECT_TRUE(lines.contains("minimised"));
    EXPECT_TRUE(lines.contains(QString(259, u'x'))) << "titles are cut at 259 characters";
    for (const char* absent : {"hidden window", "tiny", ""})
        EXPECT_FALSE(lines.contains(absent)) << absent;
    // QString's plain sort compares UTF-16 code units, not locale order: "Alpha: draft", "Zeta
    // notes", "minimised", the run of x, then the Chinese title, so capitals precede small
    // letters.
    QStringList sorted = lines;
    sorted.sort();
    EXPECT_EQ(lines, sorted);
    EXPECT_EQ(dialog.GetList()->currentRow(), 0);

    // OK returns the selected line's window and title.
    const int row = static_cast<int>(lines.indexOf("Alpha: draft"));
    dialog.GetList()->setCurrentRow(row);
    dialog.OnOK();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Index 2 is the third window pushed above, so inserting another before it breaks this check.
    EXPECT_EQ(dialog.m_hWndChosen, reinterpret_cast<quintptr>(windows[2].get()));
    EXPECT_EQ(dialog.m_strTitle, CString(u"Alpha: draft"));
}

TEST(WindowCaptureDlg, OkWithoutALineKeepsTheDialogOpen) {
    CWindowCaptureDlg dialog(nullptr);
    dialog.OnInitDialog();
    // An empty list has no current row, which is the case OnOK must turn down.
    dialog.GetList()->clear();
    dialog.OnOK();
    EXPECT_EQ(dialog.m_hWndChosen, 0u);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

} // namespace
