// The font dialog opened from the page's context menu and used with the mouse: the face list
// opens under a click and takes the face clicked in it, and both sides set the text in it.
#include "RealTwin.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "frame/FontDlg.h"
#include "richtext/elements/InlineElement.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>

#include <memory>

namespace vzxtest {

namespace {

using FontDialog = RealTwin;

QPoint CentreOf(const QWidget* widget, const QRect& rect) {
    return widget->mapToGlobal(rect.center());
}

TEST_F(FontDialog, TheFaceListOpensUnderAClickAndTakesTheClickedFace) {
    Display().Click(OnPage(kLeft, 120, 60));
    Settle();
    Display().Type(QStringLiteral("face"));
    Display().Key("a", true);
    Settle();
    const QString wanted = QStringLiteral("Arial");
    bool opened = false;
    QString chosen;
    // The menu's entry opens the dialog, which the second answer then works.
    std::unique_ptr<DialogAnswer> dialogAnswer;
    DialogAnswer menuAnswer([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
            if (action->text() != QString::fromUtf8("字体..."))
                continue;
            // The answer starts watching once the menu has gone, which leaves the dialog as
            // the next window to answer.
            QObject::connect(menu, &QMenu::aboutToHide, menu, [&] {
                dialogAnswer = std::make_unique<DialogAnswer>([&](QWidget* dialog) {
                    auto* font = dynamic_cast<CFontDlg*>(dialog);
                    ASSERT_NE(font, nullptr);
                    QComboBox* faces = font->GetFaceList();
                    Display().Click(CentreOf(faces, faces->rect()));
                    Settle();
                    QAbstractItemView* list = faces->view();
                    opened = list->isVisible();
                    SavePicture(QStringLiteral("font-face-list-open"),
                                ScreenPlace(dialog).united(ScreenPlace(list->window())));
                    if (opened) {
                        const QModelIndex entry = list->model()->index(faces->findText(wanted), 0);
                        list->scrollTo(entry);
                        Settle();
                        Display().Click(CentreOf(list->viewport(), list->visualRect(entry)));
                        Settle();
                    }
                    chosen = faces->currentText();
                    SavePicture(QStringLiteral("font-face-chosen"), ScreenPlace(dialog));
                    auto* ok = font->findChild<QPushButton*>(QStringLiteral("1"));
                    Display().Click(CentreOf(ok, ok->rect()));
                });
            });
            Display().Click(menu->mapToGlobal(menu->actionGeometry(action).center()));
            return;
        }
        popup->close();
    });
    Display().Click(OnPage(kLeft, 130, 60), 3);
    Settle();
    ASSERT_TRUE(menuAnswer.Answered()) << "no context menu opened";
    ASSERT_TRUE(dialogAnswer && dialogAnswer->Answered()) << "no font dialog opened";
    EXPECT_TRUE(opened) << "a click on the face list did not open it";
    EXPECT_EQ(chosen, wanted);
    CPageSet* page = Ctrl(kLeft)->GetBoardPageSet();
    EXPECT_EQ(page->GetElement(0)->GetFormat().m_strFace, CString::FromQString(wanted));
    EXPECT_TRUE(BothSidesAlike());
}

} // namespace

} // namespace vzxtest
