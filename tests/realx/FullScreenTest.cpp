// Full screen switched on and off with the toolbar button from either side, with typing in
// between: each side of the twin host covers its own half of the window, so the side that holds
// the operating right keeps its keyboard and mouse.
#include "RealTwin.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "frame/CommandIds.h"
#include "frame/ContainerFrame.h"
#include "frame/DrawExtBars.h"
#include "frame/IkoMain.h"
#include "host/TwinWindow.h"

#include <QAbstractButton>
#include <QDialog>
#include <QScreen>
#include <QToolTip>

namespace vzxtest {

namespace {

class FullScreen : public RealTwin {
protected:
    // The share of a window's pixels that the screen shows as the window draws them: near 1
    // when nothing covers it.
    double ShareShown(QWidget* window) {
        const QImage own = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage screen = Display()
                                  .Grab(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()))
                                  .convertToFormat(QImage::Format_RGB32);
        if (own.size() != screen.size())
            return 0;
        qint64 same = 0;
        for (int y = 0; y < own.height(); ++y) {
            for (int x = 0; x < own.width(); ++x)
                same += own.pixel(x, y) == screen.pixel(x, y) ? 1 : 0;
        }
        return static_cast<double>(same) / (static_cast<double>(own.width()) * own.height());
    }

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

// The control's own dialogs belong to the full-screen window while it shows the pages: the
// picture file dialog and the web address dialog open above it, not hidden under it.
TEST_F(FullScreen, TheControlsDialogsOpenAboveIt) {
    ClickButton(kLeft, ID_VIEW_FULLSCREEN);
    ASSERT_EQ(Ctrl(kLeft)->IsFullScreen(), 1);
    const std::pair<const char*, std::function<void()>> dialogs[] = {
        {"picture file", [this] { ClickButton(kLeft, ID_INSERT_PICTURE); }},
        {"web address", [this] { Ctrl(kLeft)->OnCommand(CVornaZxCtrl::kWebPageListId, nullptr); }}};
    for (const auto& [name, open] : dialogs) {
        SCOPED_TRACE(name);
        double shown = 0;
        DialogAnswer answer([&](QWidget* dialog) {
            // Until the window manager has mapped it and the program has drawn it.
            WaitUntil([&] { return (shown = ShareShown(dialog)) > 0.9; }, 3000);
            SavePicture(QStringLiteral("full-screen-dialog"),
                        QRect(QPoint(0, 0), dialog->screen()->size()));
            qobject_cast<QDialog*>(dialog)->reject();
        });
        open();
        Settle();
        ASSERT_TRUE(answer.Answered()) << "no dialog opened";
        EXPECT_GT(shown, 0.9) << "the screen shows another window where the dialog is";
    }
}

// The pen panel floats above the page it belongs to, in full screen too: whether it was opened
// before or after full screen began, and after a click on the page, the screen shows it and its
// buttons take the person's clicks.
TEST_F(FullScreen, ThePenPanelStaysAboveItsPage) {
    QWidget* panel = Frame(kLeft)->GetPenBar();
    const auto usePanel = [&](const char* when, WORD tool, UINT id) {
        SCOPED_TRACE(when);
        double shown = 0;
        WaitUntil([&] { return (shown = ShareShown(panel)) > 0.9; }, 3000);
        EXPECT_GT(shown, 0.9) << "the screen shows another window where the pen panel is; "
                              << "windows from the bottom up:"
                              << Display().Stacking().toStdString();
        ClickButton(kLeft, id);
        EXPECT_EQ(Ctrl(kLeft)->m_nPenTool, tool) << "the click did not reach the pen panel";
    };
    ClickButton(kLeft, ID_VIEW_FULLSCREEN);
    ASSERT_EQ(Ctrl(kLeft)->IsFullScreen(), 1);
    ClickButton(kLeft, kPenModeCommand);
    ASSERT_TRUE(Frame(kLeft)->IsPenMode());
    usePanel("opened in full screen", CIkoMain::kEraser, ID_PEN_ERASER);
    SavePicture(QStringLiteral("full-screen-pen-panel"),
                QRect(QPoint(0, 0), panel->screen()->size()));
    Display().Click(OnPage(kLeft, 300, 300));
    Settle();
    usePanel("after a click on the page", CIkoMain::kPencil, ID_PEN_PENCIL);
    ClickButton(kLeft, ID_VIEW_FULLSCREEN);
    ASSERT_EQ(Ctrl(kLeft)->IsFullScreen(), 0);
    usePanel("after full screen", CIkoMain::kTransparentPen, ID_PEN_TRANSPARENT);
    ClickButton(kLeft, ID_VIEW_FULLSCREEN);
    ASSERT_EQ(Ctrl(kLeft)->IsFullScreen(), 1);
    usePanel("open when full screen began", CIkoMain::kEraser, ID_PEN_ERASER);
    SavePicture(QStringLiteral("full-screen-pen-panel-kept"),
                QRect(QPoint(0, 0), panel->screen()->size()));
}

TEST_F(FullScreen, BothSidesSwitchItOnAndOffAndKeepTyping) {
    SwitchFromEachSide(kLeft);
    Window().Relay()->GrantRight(kRight);
    Settle();
    ASSERT_TRUE(Ctrl(kRight)->GetEnableMode());
    SwitchFromEachSide(kRight);
}

} // namespace

} // namespace vzxtest
