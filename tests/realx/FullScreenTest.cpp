// Full screen switched on and off with the toolbar button from either side, with typing in
// between: each side of the twin host covers its own half of the window, so the side that holds
// the operating right keeps its keyboard and mouse.
#include "RealTwin.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "frame/CommandIds.h"
#include "frame/ContainerFrame.h"
#include "host/TwinWindow.h"

#include <QAbstractButton>
#include <QToolTip>

namespace vzxtest {

namespace {

class FullScreen : public RealTwin {
protected:
    CString PageText(Side side) const {
        CPageSet* pageSet = Ctrl(side)->GetBoardPageSet();
        return pageSet->GetText(0, pageSet->GetCount());
    }

    // The side clicks its page, types, and both pages show the text.
    void TypeOnPage(Side side, const QString& text) {
        Display().Click(OnPage(side, 120, 90));
        Settle();
        Display().Type(text);
        Settle();
        EXPECT_GE(PageText(side).Find(CString::FromQString(text)), 0)
            << side << " lost the keys " << text.toStdString();
        EXPECT_TRUE(BothSidesAlike());
    }

    void SwitchFromEachSide(Side side) {
        ClickButton(side, ID_VIEW_FULLSCREEN);
        for (Side each : {kLeft, kRight}) {
            ASSERT_EQ(Ctrl(each)->IsFullScreen(), 1) << each;
            const QRect shown = ScreenPlace(Ctrl(each)->GetContainerFrame());
            EXPECT_TRUE(Window().ScreenArea(each).contains(shown))
                << each << " covers more than its half";
            EXPECT_TRUE(shown.width() >= CTwinWindow::kControlWidth &&
                        shown.height() >= CTwinWindow::kControlHeight)
                << each << " is smaller in full screen than in the window";
        }
        TypeOnPage(side,
                   side == kLeft ? QStringLiteral("left full") : QStringLiteral("right full"));
        SavePicture(side == kLeft ? QStringLiteral("full-screen-left")
                                  : QStringLiteral("full-screen-right"));
        ClickButton(side, ID_VIEW_FULLSCREEN);
        for (Side each : {kLeft, kRight})
            ASSERT_EQ(Ctrl(each)->IsFullScreen(), 0) << each;
        // The button shows the state, not the click that left it; and once the pointer is
        // elsewhere no tooltip stays.
        auto* button = qobject_cast<QAbstractButton*>(Button(side, ID_VIEW_FULLSCREEN));
        ASSERT_NE(button, nullptr);
        Display().MoveTo(OnPage(side, 200, 250));
        Settle();
        WaitUntil([] { return false; }, 450); // two refreshes of the bars
        EXPECT_FALSE(button->isChecked());
        EXPECT_FALSE(button->isDown());
        EXPECT_FALSE(button->underMouse());
        EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
        TypeOnPage(side,
                   side == kLeft ? QStringLiteral("left back") : QStringLiteral("right back"));
    }
};

TEST_F(FullScreen, BothSidesSwitchItOnAndOffAndKeepTyping) {
    SwitchFromEachSide(kLeft);
    Window().Relay()->GrantRight(kRight);
    Settle();
    ASSERT_TRUE(Ctrl(kRight)->GetEnableMode());
    SwitchFromEachSide(kRight);
}

} // namespace

} // namespace vzxtest
