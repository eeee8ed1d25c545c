// The cost of input on a control that holds the operating right, each with what a person then
// waits for:
// - a pen move inside the stroke's capture loop (a point added, its segment drawn, its command
//   queued), on an empty board page and on one that holds 500 paragraphs and 5,000 ink
//   strokes;
// - a whole pen stroke, from the press through its moves to the release, with the repaints of
//   both sides and the peer's replay, among 50 and among 5,000 strokes spread at the same
//   density (the view shows as many strokes near the new one either way);
// - a typed character with the repaints of both sides, on the empty page and amid the ink of
//   the full one; at the end of 10 and of 10,000 paragraphs; and an Enter in the middle of 100
//   and of 10,000 paragraphs.
// Each pair should stay within its goal of each other, so no such event may walk or draw the
// page's text or strokes beyond what it changes.
#include "BenchRatio.h"

#include "BoardPageFill.h"
#include "control/VornaZxCtrl.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "frame/CommandIds.h"
#include "frame/IkoMain.h"
#include "richtext/elements/InlineElement.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace {

// The full page's ink lies over its first 60,000 twips; this paragraph ends amid it.
constexpr int kInkedParagraph = 60;
// The strokes of the 5,000-stroke page lie over 60,000 twips of its height.
constexpr int kStrokeDensitySpread = 60000 / 5000;

void SendMouse(QWidget* wnd, QEvent::Type type, int x, int y, Qt::MouseButtons held) {
    const QPointF at(x, y);
    QMouseEvent event(type, at, wnd->mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(wnd, &event);
}

void SendKey(CVornaZxCtrl* ctrl, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(ctrl, &press);
}

// A sender with the operating right and a receiver, both showing the same filled page.
struct Session {
    Session(int paragraphs, int strokes, int spread = 60000)
        : sender(MakeFilledControl(paragraphs, strokes, 0, spread)),
          receiver(MakeFilledControl(paragraphs, strokes, 0, spread)) {
        receiver->SetEnable(0);
    }
    CWordPageSet* Page() const { return static_cast<CWordPageSet*>(sender->GetBoardPageSet()); }
    // Carries the sender's messages to the receiver and lets both repaint.
    void Relay() const { RelayMessages(sender.get(), receiver.get()); }
    // Puts the caret before the text element at index on both sides and shows its line in the
    // middle of the window, where a person types.
    void PlaceCaret(int index) const {
        for (CVornaZxCtrl* ctrl : {sender.get(), receiver.get()}) {
            auto* page = static_cast<CWordPageSet*>(ctrl->GetBoardPageSet());
            page->SetCaret(CTextPosition(index, page->GetName()));
            page->SetAnchor(page->GetCaret());
            ctrl->GetActivePageWnd()->EnsureCaretVisible();
            ShowCaretMidWindow(page);
        }
        Relay();
        DrainMessages(sender.get());
    }

    std::unique_ptr<CVornaZxCtrl> sender;
    std::unique_ptr<CVornaZxCtrl> receiver;
};

// The element index of the mark that ends the paragraph (0 the first), or the last element.
int ParagraphEnd(CWordPageSet* page, int paragraph) {
    for (int i = 0, found = 0; i < page->GetCount(); ++i) {
        if (page->GetElement(i)->GetKind() == kElemParagraph && found++ == paragraph)
            return i;
    }
    return page->GetCount() - 1;
}

// Each iteration is one move of the pen to a new position, inside the capture loop that the
// press started; the release after the last iteration ends the stroke.
void InkPointEvent(benchmark::State& state, int paragraphs, int strokes) {
    auto ctrl = MakeFilledControl(paragraphs, strokes);
    CIkoMain* frame = ctrl->GetActiveFrame();
    frame->OnCommand(kPenModeCommand);
    CPageWnd* wnd = frame->GetActivePageWnd();
    QTimer::singleShot(0, ctrl.get(), [&] {
        int step = 0;
        vzxbench::CountInstructions count(state);
        for (auto _ : state) {
            ++step;
            SendMouse(wnd, QEvent::MouseMove, 100 + step % 200, 100 + (step / 200) % 200,
                      Qt::LeftButton);
        }
        SendMouse(wnd, QEvent::MouseButtonRelease, 100, 100, Qt::NoButton);
    });
    SendMouse(wnd, QEvent::MouseButtonPress, 100, 100, Qt::LeftButton);
}

// Each iteration draws a stroke of 24 moves across the top of the inked band, its release
// adds it on the sender's page, and the receiver replays it; both repaint. The undo command
// then takes it away again (not measured), so that every stroke meets the same page.
void WholeInkStroke(benchmark::State& state, int strokes) {
    const Session session(0, strokes, strokes * kStrokeDensitySpread);
    CIkoMain* frame = session.sender->GetActiveFrame();
    frame->OnCommand(kPenModeCommand);
    std::vector<QPoint> points;
    for (int i = 0; i <= 24; ++i)
        points.emplace_back(120 + 8 * i, 44 + (i % 4) * 6);
    const int before = session.Page()->GetInkStrokes()->GetCount();
    bool drawn = true;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        Drag(session.sender.get(), points);
        session.Relay();
        vzxbench::Paused paused(state, count);
        drawn = drawn && session.Page()->GetInkStrokes()->GetCount() == before + 1;
        frame->OnCommand(ID_EDIT_UNDO);
        session.Relay();
    }
    if (!drawn || session.Page()->GetInkStrokes()->GetCount() != before)
        state.SkipWithError("a stroke was not added, or its undo did not take it away");
}

// Each iteration types one character where the caret stands, and the receiver replays it;
// both repaint. A Backspace then takes it away again (not measured), so that the line stays
// the same. One key typed and taken back before the count: the first repaint of part of a
// window after its whole repaint keeps the ink it shows as pictures, which the keys after it
// use as long as the ink and the scroll position stay.
void TypeAndTakeBack(benchmark::State& state, const Session& session, int key,
                     const QString& text) {
    CWordPageSet* page = session.Page();
    const int before = page->GetCount();
    SendKey(session.sender.get(), key, text);
    session.Relay();
    SendKey(session.sender.get(), Qt::Key_Backspace, QString());
    session.Relay();
    bool typed = true;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        SendKey(session.sender.get(), key, text);
        session.Relay();
        vzxbench::Paused paused(state, count);
        typed = typed && page->GetCount() == before + 1;
        SendKey(session.sender.get(), Qt::Key_Backspace, QString());
        session.Relay();
    }
    if (!typed || page->GetCount() != before)
        state.SkipWithError("a key did not type, or Backspace did not take it back");
}

// The caret at the end of a paragraph amid the full page's ink (at the start of the empty
// page's text).
void TypedCharacterEvent(benchmark::State& state, int paragraphs, int strokes) {
    const Session session(paragraphs, strokes);
    session.PlaceCaret(ParagraphEnd(session.Page(), kInkedParagraph));
    TypeAndTakeBack(state, session, 0, QStringLiteral("字"));
}

// The caret at the end of the text: each character stays, as a person types on (every 40th a
// paragraph mark).
void TypedCharacterAtTheEnd(benchmark::State& state, int paragraphs) {
    const Session session(paragraphs, 0);
    session.PlaceCaret(session.Page()->GetCount() - 1);
    int typed = 0;
    vzxbench::CountInstructions count(state);
    for (auto _ : state) {
        if (++typed % 40)
            SendKey(session.sender.get(), 0, QStringLiteral("字"));
        else
            SendKey(session.sender.get(), Qt::Key_Return, QString());
        session.Relay();
    }
}

// Enter at the start of the middle paragraph: every paragraph after it moves down a line.
void EnterInTheMiddle(benchmark::State& state, int paragraphs) {
    const Session session(paragraphs, 0);
    session.PlaceCaret(ParagraphEnd(session.Page(), paragraphs / 2 - 1) + 1);
    TypeAndTakeBack(state, session, Qt::Key_Return, QString());
}

const int kRegistered = [] {
    for (int paragraphs : {10, 10000}) {
        benchmark::RegisterBenchmark(("TypedCharAtTheEnd/" + std::to_string(paragraphs)).c_str(),
                                     TypedCharacterAtTheEnd, paragraphs)
            ->Iterations(vzxbench::Iterations(500))
            ->Unit(benchmark::kMicrosecond);
    }
    for (int paragraphs : {100, 10000}) {
        benchmark::RegisterBenchmark(("EnterInTheMiddle/" + std::to_string(paragraphs)).c_str(),
                                     EnterInTheMiddle, paragraphs)
            ->Iterations(vzxbench::Iterations(200))
            ->Unit(benchmark::kMicrosecond);
    }
    for (int strokes : {50, 5000}) {
        benchmark::RegisterBenchmark(("InkStroke/" + std::to_string(strokes)).c_str(),
                                     WholeInkStroke, strokes)
            ->Iterations(vzxbench::Iterations(200))
            ->Unit(benchmark::kMicrosecond);
    }
    for (const auto& [label, paragraphs, strokes] :
         {std::tuple{"empty", 0, 0}, std::tuple{"full", 500, 5000}}) {
        benchmark::RegisterBenchmark((std::string("InkPoint/") + label).c_str(), InkPointEvent,
                                     paragraphs, strokes)
            ->Iterations(vzxbench::Iterations(4000))
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("TypedChar/") + label).c_str(),
                                     TypedCharacterEvent, paragraphs, strokes)
            ->Iterations(vzxbench::Iterations(500))
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

} // namespace

VZX_RATIO("one ink point event: full page / empty page", "InkPoint/full", "InkPoint/empty", 1.5);
VZX_RATIO("a whole pen stroke, both sides with repaints: 5,000 strokes / 50", "InkStroke/5000",
          "InkStroke/50", 1.5);
VZX_RATIO("a typed character, both sides with repaints: full page / empty page", "TypedChar/full",
          "TypedChar/empty", 1.5);
VZX_RATIO("a typed character, both sides with repaints: end of 10,000 paragraphs / of 10",
          "TypedCharAtTheEnd/10000", "TypedCharAtTheEnd/10", 1.2);
VZX_RATIO("an Enter, both sides with repaints: middle of 10,000 paragraphs / of 100",
          "EnterInTheMiddle/10000", "EnterInTheMiddle/100", 1.5);
