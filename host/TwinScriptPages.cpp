// The twin host's statements for the bars, the pages and the views: a click on a toolbar or
// pen panel button, the answer to an export's save dialog, a window of the script's own for
// the window capture, and what expect-same checks of the two views.
#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/HtmlViewExt.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "frame/DrawExtBars.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "host/TwinCompare.h"
#include "host/TwinEvents.h"
#include "host/TwinPointerMark.h"
#include "host/TwinScript.h"
#include "host/TwinWindow.h"
#include "platform/WebBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The widget of a button on one of the frame's bars: the main toolbar, then the pen panel.
QWidget* FindButton(CIkoMain* frame, UINT id) {
    for (CDrawExtToolBar* bar :
         {frame->GetMainToolBar(), static_cast<CDrawExtToolBar*>(frame->GetPenBar())}) {
        const int index = bar->CommandToIndex(id);
        if (index >= 0 && bar->isVisible())
            return bar->GetButtonWidget(index);
    }
    return nullptr;
}

// The centre of a split button's drop-down part.
QPoint ArrowPoint(QToolButton* button) {
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    return button->style()
        ->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button)
        .center();
}

// A window that draws a fixed picture, to be captured.
class CScriptWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x20, 0x60, 0xC0));
        painter.fillRect(rect().adjusted(20, 20, -20, -20), Qt::yellow);
        painter.drawText(rect(), Qt::AlignCenter, windowTitle());
    }
};

} // namespace

bool CTwinScript::Button(int side, const QString& id, const QString& part) {
    bool ok = false;
    const UINT value = id.toUInt(&ok);
    CIkoMain* frame = Frame(side);
    if (!ok || !frame || (!part.isEmpty() && part != QLatin1String("arrow")))
        return Fail(QStringLiteral("button: expected a decimal command id and maybe \"arrow\""));
    // A person sees the states of the bars' last update pass, which runs every 200 ms.
    frame->UpdateBars();
    QWidget* button = FindButton(frame, value);
    if (!button)
        return Fail(QStringLiteral("button: no shown bar has a button %1").arg(value));
    if (!button->isEnabled())
        return Fail(QStringLiteral("button: %1 is greyed").arg(value));
    auto* tool = qobject_cast<QToolButton*>(button);
    if (!part.isEmpty() && (!tool || tool->popupMode() != QToolButton::MenuButtonPopup))
        return Fail(QStringLiteral("button: %1 has no drop-down part").arg(value));
    Note(QStringLiteral("# %1 clicks button %2%3")
             .arg(CTwinRelay::SideName(static_cast<CTwinRelay::Side>(side)))
             .arg(value)
             .arg(part.isEmpty() ? QString() : QStringLiteral(" (its drop-down part)")));
    twin::Click(button, part.isEmpty() ? button->rect().center() : ArrowPoint(tool));
    QCoreApplication::processEvents();
    return true;
}

bool CTwinScript::SaveAs(int side, const QString& file) {
    if (file.contains(QLatin1Char('/')))
        return Fail(QStringLiteral("save-as: expected a file name in the output folder"));
    m_pendingSaves[side] = file;
    return true;
}

bool CTwinScript::OpenWindow(const QString& title) {
    auto window = std::make_unique<CScriptWindow>();
    window->setWindowTitle(title.trimmed());
    window->resize(240, 160);
    window->show();
    Note(QStringLiteral("# a window \"%1\" opens").arg(title.trimmed()));
    m_windows.push_back(std::move(window));
    return true;
}

bool CTwinScript::WaitForWebPagesDrawn() {
    constexpr int kDrawnLimitMs = 5000;
    const auto anyShown = [this](const std::function<bool(CHtmlViewExt*)>& test) {
        for (int side : {CTwinRelay::left, CTwinRelay::right}) {
            CIkoMain* frame = Frame(side);
            CHtmlViewExt* view = frame ? frame->GetHtmlView() : nullptr;
            if (view && view->isVisible() && test(view))
                return true;
        }
        return false;
    };
    const auto waitWhile = [](const std::function<bool()>& condition) {
        QElapsedTimer clock;
        clock.start();
        while (condition() && clock.elapsed() < kDrawnLimitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    };
    // A page shown before its load has finished (its wait ran out) draws its own document
    // only once it has loaded.
    waitWhile([&] { return anyShown([](CHtmlViewExt* view) { return view->IsLoading(); }); });
    // Two animation frames after the question: the page has drawn since it was shown.
    static const QString kMark =
        QStringLiteral("window.twinDrawn=0;requestAnimationFrame(function(){requestAnimationFrame("
                       "function(){window.twinDrawn=1;});});");
    auto pending = std::make_shared<int>(0);
    // The polls live as long as the wait; an answer that comes later asks nothing more.
    std::vector<std::shared_ptr<std::function<void()>>> polls;
    for (int side : {CTwinRelay::left, CTwinRelay::right}) {
        CIkoMain* frame = Frame(side);
        CHtmlViewExt* view = frame ? frame->GetHtmlView() : nullptr;
        if (!view || !view->isVisible())
            continue;
        ++*pending;
        view->GetBrowser()->RunJavaScript(kMark);
        auto poll = std::make_shared<std::function<void()>>();
        const std::weak_ptr<std::function<void()>> again = poll;
        // A page hidden meanwhile (another page opened over it) draws no more.
        QPointer<CHtmlViewExt> shown(view);
        *poll = [shown, pending, again] {
            if (!shown || !shown->isVisible()) {
                --*pending;
                return;
            }
            shown->GetBrowser()->RunJavaScript(QStringLiteral("window.twinDrawn"),
                                               [pending, again](const QVariant& drawn) {
                                                   if (drawn.toInt() == 1)
                                                       --*pending;
                                                   else if (const auto next = again.lock())
                                                       QTimer::singleShot(10, *next);
                                               });
        };
        polls.push_back(poll);
        (*poll)();
    }
    const bool shown = !polls.empty();
    waitWhile([&] { return *pending > 0; });
    // A page scrolled by itself (a key) comes to rest a little later, and its view then takes
    // the position over.
    waitWhile([&] { return anyShown([](CHtmlViewExt* view) { return !view->IsScrollAtRest(); }); });
    return shown;
}

bool CTwinScript::ExpectSameView() {
    CVornaZxCtrl* ctrls[2] = {m_window.Ctrl(CTwinRelay::left), m_window.Ctrl(CTwinRelay::right)};
    const int shown[2] = {ctrls[0]->GetFrameList()->GetCurrentIndex(),
                          ctrls[1]->GetFrameList()->GetCurrentIndex()};
    if (shown[0] != shown[1])
        return Fail(QStringLiteral("expect-same: the left side shows document %1, the right %2")
                        .arg(shown[0] + 1)
                        .arg(shown[1] + 1));
    const twin::Difference web =
        twin::CompareWebViews(ctrls[0]->GetActiveFrame(), ctrls[1]->GetActiveFrame());
    if (!web.what.isEmpty()) {
        if (!web.left.isNull() && !web.right.isNull()) {
            QDir().mkpath(m_strOutFolder);
            web.left.save(QDir(m_strOutFolder).filePath("left-overlay.png"), "PNG");
            web.right.save(QDir(m_strOutFolder).filePath("right-overlay.png"), "PNG");
        }
        return Fail(QStringLiteral("expect-same: %1").arg(web.what));
    }
    // The peer sends its pointer only while it holds the right.
    for (int side : {CTwinRelay::left, CTwinRelay::right}) {
        const CTwinPointerMark* arrow = m_window.PointerMark(static_cast<CTwinRelay::Side>(side));
        const CPageWnd* page = ctrls[side]->GetActivePageWnd();
        if (ctrls[side]->GetEnableMode() &&
            ((arrow && arrow->isVisible()) || (page && !page->GetPointerMark().IsRectEmpty())))
            return Fail(QStringLiteral("expect-same: the %1 side holds the right and shows the "
                                       "peer's pointer")
                            .arg(CTwinRelay::SideName(static_cast<CTwinRelay::Side>(side))));
    }
    for (int side : {CTwinRelay::left, CTwinRelay::right}) {
        CVornaZxCtrl* follower = ctrls[side];
        CVornaZxCtrl* holder = ctrls[1 - side];
        if (follower->GetEnableMode() || !holder->GetEnableMode() || !follower->IsFullSync())
            continue;
        CWordView* followed = holder->GetActiveWordView();
        CWordView* following = follower->GetActiveWordView();
        // Views of different sizes (one side shows its side pane) follow by ratios only.
        if (!followed || !following || !follower->GetBoardPageSet() ||
            followed->viewport()->size() != following->viewport()->size())
            continue;
        // A page the holder has not wheeled since the follower chose full sync (or last scrolled
        // its own views with the right) stays where the follower left it until the holder
        // scrolls it.
        const std::vector<QPointer<CWordView>>& wheeled = m_followedViews[side];
        if (std::find(wheeled.begin(), wheeled.end(), followed) == wheeled.end())
            continue;
        // The wheel carries the vertical position.
        const int a = followed->GetScrollPosition().y;
        const int b = following->GetScrollPosition().y;
        if (a != b)
            return Fail(QStringLiteral("expect-same: in full sync the view is scrolled to %1 on "
                                       "the side with the right and to %2 on the other")
                            .arg(a)
                            .arg(b));
    }
    return true;
}

bool CTwinScript::ExpectCaretShown(int side) {
    const auto which = static_cast<CTwinRelay::Side>(side);
    CWordView* view = m_window.Ctrl(which)->GetActiveWordView();
    CPageSet* page = view ? view->GetPageSet() : nullptr;
    CTextBlock* text = page ? page->GetActiveTextBlock() : nullptr;
    if (!text)
        return Fail(QStringLiteral("expect-caret-shown: the %1 side shows no page with a caret")
                        .arg(CTwinRelay::SideName(which)));
    // The caret's row as the page window's scrolling places it, in document pixels.
    const CPoint caret = text->GetCaretPoint(text->GetCaret());
    CPoint pixels;
    view->GetDocument()->TwipsToPixelsPt(&pixels, caret.x, caret.y);
    CPoint shown;
    view->GetScrollPos(&shown);
    const int height = view->GetClientSize().cy;
    if (pixels.y >= shown.y && pixels.y < shown.y + height)
        return true;
    return Fail(QStringLiteral("expect-caret-shown: the %1 side's caret is on row %2, its window "
                               "shows rows %3 to %4 (a scroll unit is %5 pixels)")
                    .arg(CTwinRelay::SideName(which))
                    .arg(pixels.y)
                    .arg(shown.y)
                    .arg(shown.y + height - 1)
                    .arg(view->GetDivisor()));
}
