// The control's document menu: its entries and ids on a board page, the pages listed from the
// last to the first, and the chosen entry running its command.
#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "frame/FrameList.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One line per entry: "id text", "-" for a separator, a submenu's title followed by its
// entries indented.
void Describe(const QMenu& menu, const QString& indent, QStringList* lines) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            lines->append(indent + u'-');
        else if (QMenu* sub = action->menu()) {
            lines->append(indent + action->text());
            Describe(*sub, indent + QStringLiteral("  "), lines);
        } else {
            lines->append(indent + QString::number(action->data().toUInt()) + u' ' +
                          action->text());
        }
    }
}

QStringList Describe(const QMenu& menu) {
    QStringList lines;
    Describe(menu, QString(), &lines);
    return lines;
}

} // namespace

TEST(DocumentMenu, ABoardPageListsExportsAndEveryPageFromTheLast) {
    CVornaZxCtrl ctrl;
    ctrl.OnCreate();
    ctrl.SetEnable(1);
    ctrl.NewBoard();
    ctrl.NewBoard();
    ctrl.GetActiveDocument()->SetPathAndTitle(u"/f/third.rtf", CString());
    ctrl.OnCommand(52001, nullptr);
    ctrl.GetActiveDocument()->SetPathAndTitle(u"/f/second.rtf", CString());
    ctrl.GetActiveDocument()->SetModifiedFlag(TRUE);
    ctrl.OnCommand(52000, nullptr);
    ctrl.GetActiveDocument()->SetPathAndTitle(u"/f/first.rtf", CString());
    ctrl.OnCommand(52001, nullptr);

    const QStringList expected = {
        QStringLiteral("35000 新建"),
        QStringLiteral("57601 打开文件..."),
        QStringLiteral("35004 打开网页..."),
        QStringLiteral("-"),
        QStringLiteral("35002 窗口捕捉"),
        QStringLiteral("35003 摄像捕捉"),
        QStringLiteral("-"),
        QStringLiteral("导出"),
        QStringLiteral("  35020 MsWord文件"),
        QStringLiteral("  35022 网页文件"),
        QStringLiteral("  35021 Acrobat文件"),
        QStringLiteral("-"),
        QStringLiteral("全部"),
        QStringLiteral("  52002    third.rtf"),
        QStringLiteral("  52001 ★ second.rtf*"),
        QStringLiteral("  52000    first.rtf"),
        QStringLiteral("-"),
        QStringLiteral("57602 关闭"),
    };
    EXPECT_EQ(Describe(*ctrl.BuildDocumentMenu()), expected);
}

TEST(DocumentMenu, TheChosenEntryRunsItsCommand) {
    CVornaZxCtrl ctrl;
    ctrl.OnCreate();
    ctrl.SetEnable(1);
    ctrl.NewBoard();
    ctrl.GetActiveDocument()->SetPathAndTitle(u"/f/notes.rtf", CString());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("notes.pdf"));
    std::vector<CString> titles;
    ctrl.SetSaveFileHandler([&](const CVornaZxCtrl::SaveFileRequest& request, CString* path) {
        titles.push_back(request.title);
        *path = CString::FromQString(pdf);
        return TRUE;
    });
    UINT answer = 35021;
    std::vector<QPoint> shownAt;
    ctrl.SetMenuHandler([&](QMenu&, const QPoint& at) {
        shownAt.push_back(at);
        return answer;
    });

    // The control is not shown, so neither is the toolbar: the menu opens at the corner. The
    // chosen entry runs once the events of the click that opened the menu are handled.
    EXPECT_TRUE(ctrl.OnCommand(CVornaZxCtrl::kDocumentMenuId, nullptr));
    QCoreApplication::processEvents();
    ASSERT_EQ(shownAt.size(), 1u);
    EXPECT_EQ(shownAt[0], QPoint(0, 0));
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], CString(u"导出Acrobat文件"));
    EXPECT_GT(QFileInfo(pdf).size(), 0);

    // A page entry shows that page; nothing chosen runs nothing.
    answer = 52000;
    ctrl.OnCommand(CVornaZxCtrl::kDocumentMenuId, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(ctrl.GetFrameList()->GetCurrentIndex(), 0);
    answer = 0;
    ctrl.OnCommand(CVornaZxCtrl::kDocumentMenuId, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(ctrl.GetFrameList()->GetCurrentIndex(), 0);
    EXPECT_EQ(titles.size(), 1u);
}

// Entries without a camera are greyed, closing needs a second page, and the side without the
// operating right can choose nothing (the web-page list included).
TEST(DocumentMenu, EntriesAreGreyedAsTheirCommandsAre) {
    CVornaZxCtrl ctrl;
    ctrl.OnCreate();
    auto greyed = [&] {
        std::vector<UINT> ids;
        std::unique_ptr<QMenu> menu = ctrl.BuildDocumentMenu();
        std::function<void(QMenu*)> walk = [&](QMenu* m) {
            for (QAction* action : m->actions()) {
                if (action->menu())
                    walk(action->menu());
                else if (!action->isSeparator() && !action->isEnabled())
                    ids.push_back(action->data().toUInt());
            }
        };
        walk(menu.get());
        return ids;
    };
    ctrl.SetEnable(1);
    EXPECT_EQ(greyed(), (std::vector<UINT>{35003, 57602}));
    ctrl.NewBoard();
    EXPECT_EQ(greyed(), (std::vector<UINT>{35003}));
    ctrl.SetEnable(0);
    EXPECT_EQ(greyed().size(), 11u) << "every entry";
}
