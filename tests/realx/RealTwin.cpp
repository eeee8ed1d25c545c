/*
 * Drives a two-sided window through real pointer and key input, and gives tests the helpers to aim
 * that input and check its result. Setup creates the display connection first, then the window,
 * and leaves the operating right on the left side. Helpers turn widget positions into screen
 * coordinates, send the input through the display connection, then settle so that both sides have
 * caught up before a test looks at them. Dialogs that block their caller are answered from a timer
 * started beforehand.
 */
#include "RealTwin.h"

#include "control/VornaZxCtrl.h"
#include "control/VornaZxModule.h"
#include "documents/views/PageWnd.h"
#include "frame/DrawExtBars.h"
#include "frame/IkoMain.h"
#include "host/TwinCompare.h"
#include "host/TwinWindow.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QWindow>

namespace vzxtest {

namespace {

// Pixels a drag moves between two motion events.
constexpr int kDragStep = 8;
// Also the unit of the countdown in DialogAnswer: a limit of 3000 ms becomes 150 polls.
constexpr int kPollMilliseconds = 20;

} // namespace

// Must exist before the call that opens the dialog: that call may not return until the dialog
// closes, and the timer goes on firing in the dialog's own event loop.
DialogAnswer::DialogAnswer(std::function<void(QWidget*)> act, int milliseconds)
    : m_act(std::move(act)), m_nLeft(milliseconds / kPollMilliseconds) {
    connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
    m_timer.start(kPollMilliseconds);
}

void DialogAnswer::Poll() {
    // A popup comes before a modal dialog, so a menu opened over a dialog is the one answered.
    QWidget* dialog = QApplication::activePopupWidget();
    if (!dialog)
        dialog = QApplication::activeModalWidget();
    const bool shown = dialog && dialog->windowHandle() && dialog->windowHandle()->isExposed();
    if (shown) {
        // Stopped before the action runs, because an action that waits handles events and would
        // otherwise be started a second time by the next poll.
        m_timer.stop();
        m_bAnswered = true;
        m_act(dialog);
        return;
    }
    // With a limit of 100 ms the count starts at 5: four polls return here and the fifth gives up,
    // closing a dialog that never got exposed so that its opener can return.
    if (--m_nLeft > 0)
        return;
    m_timer.stop();
    if (dialog)
        dialog->close();
}

void RealTwin::SetUp() {
    const QString why = RealDisplay::Unavailable();
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    m_pDisplay = std::make_unique<RealDisplay>();
    ASSERT_TRUE(m_pDisplay->WaitForWindowManager(10000)) << "no window manager came up";
    TheVornaZxApp().InitInstance();
    m_pWindow = std::make_unique<CTwinWindow>();
    ASSERT_TRUE(m_pWindow->CreateControls());
    for (Side side : {kLeft, kRight})
        Ctrl(side)->SetMessageBoxHandler([](const CString&) {});
    m_pWindow->move(10, 10);
    m_pWindow->show();
    ASSERT_TRUE(WaitUntil(
        [this] { return m_pWindow->windowHandle() && m_pWindow->windowHandle()->isExposed(); }));
    m_pWindow->Relay()->GrantRight(kLeft);
    m_pWindow->UpdateStatus();
    Settle();
}

void RealTwin::TearDown() {
    // Null when SetUp skipped the test or failed before creating the window.
    if (!m_pWindow)
        return;
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // The window was placed at 10,10, so the corner takes the pointer off it.
    if (m_pDisplay)
        m_pDisplay->MoveTo(QPoint(0, 0));
    m_pWindow.reset();
    // The free function, since the member Settle needs the relay of the window just destroyed.
    vzxtest::Settle();
}

CVornaZxCtrl* RealTwin::Ctrl(Side side) const {
    return m_pWindow->Ctrl(side);
}

CIkoMain* RealTwin::Frame(Side side) const {
    return Ctrl(side)->GetActiveFrame();
}

CPageWnd* RealTwin::Page(Side side) const {
    return Ctrl(side)->GetActivePageWnd();
}

QPoint RealTwin::OnPage(Side side, int x, int y) const {
    return Page(side)->mapToGlobal(QPoint(x, y));
}

// Searches the main toolbar, then the pen bar; null when neither has the command.
QWidget* RealTwin::Button(Side side, UINT id) const {
    for (CDrawExtToolBar* bar :
         {Frame(side)->GetMainToolBar(), static_cast<CDrawExtToolBar*>(Frame(side)->GetPenBar())}) {
        const int index = bar->CommandToIndex(id);
        if (index >= 0)
            return bar->GetButtonWidget(index);
    }
    return nullptr;
}

// A person waits until the button is shown and enabled (the bars' update pass enables them).
bool RealTwin::WaitUntilUsable(QWidget* button) {
    return WaitUntil([button] {
        // Looked up again on each try, as the native window may not exist yet at the first.
        QWindow* window = button->window()->windowHandle();
        return button->isVisible() && button->isEnabled() && window && window->isExposed();
    });
}

// A failed assertion leaves only this helper; the calling test goes on.
void RealTwin::ClickButton(Side side, UINT id) {
    QWidget* button = Button(side, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(WaitUntilUsable(button))
        << id << " is not on the screen or stays disabled: " << Describe(button).toStdString();
    // Half the height is used for x too, which keeps the click at the left: a 40 by 24 button is
    // hit at 12,12, while ClickArrow hits it at 37,12.
    m_pDisplay->Click(button->mapToGlobal(QPoint(button->height() / 2, button->height() / 2)));
    Settle();
}

QString RealTwin::Describe(QWidget* button) const {
    QWindow* window = button->window()->windowHandle();
    return QStringLiteral("visible %1, enabled %2, window %3 at %4,%5 %6x%7, exposed %8; "
                          "viewable windows from the bottom up:%9")
        .arg(button->isVisible())
        .arg(button->isEnabled())
        .arg(button->window()->windowTitle())
        .arg(button->window()->x())
        .arg(button->window()->y())
        .arg(button->window()->width())
        .arg(button->window()->height())
        .arg(window && window->isExposed())
        .arg(m_pDisplay->Stacking());
}

QRect RealTwin::ScreenPlace(const QWidget* window) {
    const QWindow* native = window->windowHandle();
    return native ? native->frameGeometry() : window->frameGeometry();
}

void RealTwin::ClickArrow(Side side, UINT id) {
    QWidget* button = Button(side, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(WaitUntilUsable(button))
        << id << " is not on the screen or stays disabled: " << Describe(button).toStdString();
    m_pDisplay->Click(button->mapToGlobal(QPoint(button->width() - 3, button->height() / 2)));
    Settle();
}

void RealTwin::DragOnPage(Side side, const QPoint& from, const QPoint& to) {
    std::vector<std::function<void()>> steps;
    steps.push_back([=, this] { m_pDisplay->MoveTo(OnPage(side, from.x(), from.y())); });
    steps.push_back([=, this] { m_pDisplay->Press(); });
    const QPoint delta = to - from;
    // A drag from 60,60 to 330,210 has a longer side of 270, giving 33 moves. At least one move is
    // made, so a drag of no length doesn't divide by zero.
    const int count = std::max(1, std::max(std::abs(delta.x()), std::abs(delta.y())) / kDragStep);
    for (int i = 1; i <= count; ++i) {
        // Multiplying before dividing makes the last move land exactly on the end point.
        const QPoint at = from + delta * i / count;
        steps.push_back([=, this] { m_pDisplay->MoveTo(OnPage(side, at.x(), at.y())); });
    }
    steps.push_back([=, this] { m_pDisplay->Release(); });
    PlaySteps(steps, 15);
    Settle();
}

void RealTwin::FillLongPage(const QString& paragraph) {
    m_pDisplay->Click(OnPage(kLeft, 300, 60));
    Settle();
    m_pDisplay->Type(paragraph);
    m_pDisplay->Key("Return");
    // Each round copies everything and pastes it at the end, doubling the text: six rounds turn
    // one paragraph into 64. Ctrl+End drops the selection first, or the paste would replace it.
    for (int i = 0; i < 6; ++i) {
        m_pDisplay->Key("a", true);
        m_pDisplay->Key("c", true);
        m_pDisplay->Key("End", true);
        m_pDisplay->Key("v", true);
    }
    m_pDisplay->Key("Home", true);
    Settle();
}

// Input has to be handled before the relay runs, and the second wait handles what the relay's run
// set off.
void RealTwin::Settle() {
    vzxtest::Settle();
    ASSERT_TRUE(m_pWindow->Relay()->RunUntilIdle());
    vzxtest::Settle();
}

void RealTwin::SavePicture(const QString& name, const QRect& global) {
    const QString folder = qEnvironmentVariable("VZX_REALX_PICTURES");
    if (folder.isEmpty())
        return;
    // The window manager's frame may reach past the screen's edge, where there is nothing.
    const QRect area = (global.isEmpty() ? ScreenPlace(m_pWindow.get()) : global) &
                       m_pWindow->screen()->geometry();
    // The folder must already exist, as saving doesn't create it; a failed save fails the test but
    // lets it continue.
    EXPECT_TRUE(m_pDisplay->Grab(area).save(QDir(folder).filePath(name + QStringLiteral(".png"))))
        << name.toStdString();
}

::testing::AssertionResult RealTwin::BothSidesAlike() const {
    const twin::Difference difference =
        twin::CompareDocuments(Frame(kLeft)->GetDocument(), Frame(kRight)->GetDocument());
    if (difference.what.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference.what.toStdString();
}

} // namespace vzxtest
