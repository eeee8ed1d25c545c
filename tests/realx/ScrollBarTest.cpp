// The holder's scroll bar used with the mouse while the follower follows in full sync: the
// follower's view stands where the holder's does after every kind of scroll, the bar's own
// menu, a wheel over the bar and a text selection dragged up past the window included.
#include "RealTwin.h"

#include "control/VornaZxCtrl.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"

#include <QMenu>
#include <QScrollBar>

#include <functional>
#include <vector>

namespace vzxtest {

namespace {

class ScrollBar : public RealTwin {
protected:
    int ScrollY(Side side) const {
        CPoint scroll;
        Ctrl(side)->GetActiveWordView()->GetScrollPos(&scroll);
        return scroll.y;
    }

    // A popup menu's answer: a click on the entry of that text (the menu closes without one).
    std::function<void(QWidget*)> ClickEntry(const QString& text) {
        return [this, text](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            for (QAction* action : menu ? menu->actions() : QList<QAction*>()) {
                if (action->text() == text) {
                    Display().Click(menu->mapToGlobal(menu->actionGeometry(action).center()));
                    return;
                }
            }
            popup->close();
        };
    }

    // The follower chooses full sync from the menu of its page.
    void FollowInFullSync() {
        DialogAnswer answer(ClickEntry(QStringLiteral("完全同步")));
        Display().Click(OnPage(kRight, 300, 200), 3);
        Settle();
        ASSERT_TRUE(answer.Answered()) << "the follower's menu did not open";
        ASSERT_TRUE(Ctrl(kRight)->IsFullSync());
    }
};

// The thumb dragged, the arrow clicked and the trough clicked: the follower follows each.
TEST_F(ScrollBar, TheFollowerInFullSyncFollowsTheHoldersScrollBar) {
    FillLongPage(QStringLiteral("A paragraph of the board long enough to wrap around"));
    FollowInFullSync();
    QScrollBar* bar = Ctrl(kLeft)->GetActiveWordView()->verticalScrollBar();
    const QPoint thumb = bar->mapToGlobal(QPoint(bar->width() / 2, 30));
    std::vector<std::function<void()>> steps;
    steps.push_back([&] { Display().MoveTo(thumb); });
    steps.push_back([&] { Display().Press(); });
    for (int i = 1; i <= 10; ++i)
        steps.push_back([&, i] { Display().MoveTo(thumb + QPoint(0, 12 * i)); });
    steps.push_back([&] { Display().Release(); });
    PlaySteps(steps, 30);
    Settle();
    SavePicture(QStringLiteral("scroll-bar-thumb"));
    const int dragged = ScrollY(kLeft);
    EXPECT_GT(dragged, 200) << "the thumb did not move the view";
    EXPECT_EQ(ScrollY(kRight), dragged) << "after the thumb";

    Display().Click(bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() - 6)));
    Settle();
    EXPECT_GT(ScrollY(kLeft), dragged);
    EXPECT_EQ(ScrollY(kRight), ScrollY(kLeft)) << "after the arrow";

    const int arrowed = ScrollY(kLeft);
    Display().Click(bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() - 30)));
    Settle();
    EXPECT_GT(ScrollY(kLeft), arrowed);
    EXPECT_EQ(ScrollY(kRight), ScrollY(kLeft)) << "after the trough";
}

// The bar's own menu (its right button): "滚动至此" (scroll here) moves the holder's view to the
// point clicked and the follower with it, as the other entries do.
TEST_F(ScrollBar, TheFollowerFollowsTheScrollBarsMenu) {
    FillLongPage(QStringLiteral("A paragraph of the board long enough to wrap around"));
    FollowInFullSync();
    QScrollBar* bar = Ctrl(kLeft)->GetActiveWordView()->verticalScrollBar();
    const int start = ScrollY(kLeft);
    DialogAnswer answer(ClickEntry(QStringLiteral("滚动至此")));
    Display().Click(bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() / 2)), 3);
    Settle();
    ASSERT_TRUE(answer.Answered()) << "the scroll bar's menu did not open";
    SavePicture(QStringLiteral("scroll-bar-menu"));
    EXPECT_GT(ScrollY(kLeft), start + 200) << "the menu did not move the view";
    EXPECT_EQ(ScrollY(kRight), ScrollY(kLeft));
}

// A wheel over the holder's scroll bars is a wheel over its view, as over a Windows view's own
// bars: it scrolls the view down, and the follower with it.
TEST_F(ScrollBar, AWheelOverTheScrollBarsScrollsTheFollowerToo) {
    FillLongPage(QStringLiteral("A paragraph of the board long enough to wrap around"));
    FollowInFullSync();
    CWordView* view = Ctrl(kLeft)->GetActiveWordView();
    for (QScrollBar* bar : {view->verticalScrollBar(), view->horizontalScrollBar()}) {
        const int before = ScrollY(kLeft);
        Display().MoveTo(bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() / 2)));
        for (int notch = 0; notch < 3; ++notch) {
            Display().Press(5);
            Display().Release(5);
        }
        Settle();
        EXPECT_GT(ScrollY(kLeft), before) << bar->orientation();
        EXPECT_EQ(ScrollY(kRight), ScrollY(kLeft)) << bar->orientation();
    }
}

// Text selected with the mouse from the top of the view up past the window's edge and along
// it: the view scrolls up along, more than a window's height, and the follower, which replays
// the drag at its release, stands where the holder's view ended.
TEST_F(ScrollBar, AFollowerKeepsTheViewOfATextDragPastTheTop) {
    FillLongPage(QStringLiteral("A paragraph of the board long enough to wrap around"));
    FollowInFullSync();
    Display().MoveTo(OnPage(kLeft, 300, 200));
    for (int notch = 0; notch < 12; ++notch) {
        Display().Press(5);
        Display().Release(5);
    }
    Settle();
    const int wheeled = ScrollY(kLeft);
    ASSERT_GT(wheeled, 300) << "the wheel did not move the view";
    ASSERT_EQ(ScrollY(kRight), wheeled);
    // Up past the window, then along its edge: every move there scrolls the view further up.
    std::vector<std::function<void()>> steps;
    steps.push_back([&] { Display().MoveTo(OnPage(kLeft, 258, 40)); });
    steps.push_back([&] { Display().Press(); });
    for (int y = 20; y >= -40; y -= 20)
        steps.push_back([&, y] { Display().MoveTo(OnPage(kLeft, 258, y)); });
    for (int i = 1; i <= 16; ++i)
        steps.push_back([&, i] { Display().MoveTo(OnPage(kLeft, 258 + 10 * (i % 2), -40)); });
    steps.push_back([&] { Display().Release(); });
    PlaySteps(steps, 30);
    Settle();
    SavePicture(QStringLiteral("text-drag-past-the-top"));
    EXPECT_LT(ScrollY(kLeft), wheeled - Page(kLeft)->height()) << "the drag did not scroll far";
    EXPECT_EQ(ScrollY(kRight), ScrollY(kLeft));
}

} // namespace

} // namespace vzxtest
