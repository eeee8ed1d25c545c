// The page window's mouse gestures on a control that holds the operating right, driven by
// synthetic mouse events: what each gesture does to the page and the commands it sends, in
// order; the pen's and the eraser's nested capture loop.
#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "frame/CommandIds.h"
#include "frame/IkoMain.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/CreateTracker.h"
#include "objects/shapes/ShapeItem.h"
#include "protocol/CmdInk.h"
#include "protocol/CommandQueue.h"
#include "protocol/CommandTypes.h"

#include "QueuedCommands.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include <string>
#include <vector>

namespace {

// The commands by short names, so that a failing sequence reads as the gesture table does.
std::string NameOf(WORD type) {
    switch (type) {
    case cmdPointer:
        return "pointer";
    case cmdInkBegin:
        return "inkBegin";
    case cmdInkPoint:
        return "inkPoint";
    case cmdInkEnd:
        return "inkEnd";
    case cmdInkStroke:
        return "inkStroke";
    case cmdInkErase:
        return "inkErase";
    case cmdAddItem:
        return "addItem";
    case cmdSelectRect:
        return "selectRect";
    case cmdMouseDrag:
        return "mouseDrag";
    case cmdItemLayout:
        return "itemLayout";
    case cmdDoubleClick:
        return "doubleClick";
    default:
        return "0x" + std::to_string(type);
    }
}

using vzxtest::Drain;

struct Event {
    enum Kind { down, move, up, dblclick, rdown, wheel } kind;
    int x;
    int y;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

class PageInput : public ::testing::Test {
protected:
    void SetUp() override {
        m_ctrl.resize(710, 500);
        m_ctrl.show();
        ASSERT_EQ(m_ctrl.OnCreate(), 0);
        Drain();
        m_ctrl.SetEnable(1);
        Drain();
        ASSERT_NE(Wnd(), nullptr);
        ASSERT_GT(Wnd()->width(), 300);
        MarkSent();
    }

    CIkoMain* Frame() { return m_ctrl.GetActiveFrame(); }
    CPageWnd* Wnd() { return Frame()->GetActivePageWnd(); }
    CWordPageSet& Page() {
        return *static_cast<CWordDoc*>(Frame()->GetDocument())->GetWordPageSet();
    }
    CPageAttributes& Attributes() { return *Page().GetPageAttributes(); }
    void MarkSent() { m_nFirst = m_ctrl.GetCommandQueue()->GetCount(); }
    // The commands queued since the mark, each pointer run shortened to one entry when asked.
    std::vector<std::string> Sent(bool pointerRuns = false) {
        std::vector<std::string> names;
        CCommandQueue* queue = m_ctrl.GetCommandQueue();
        for (int i = m_nFirst; i < queue->GetCount(); ++i) {
            const std::string name = NameOf(queue->GetAt(i)->GetType());
            if (pointerRuns && name == "pointer" && !names.empty() && names.back() == name)
                continue;
            names.push_back(name);
        }
        return names;
    }
    template <class Command>
    std::vector<Command*> SentOf() {
        return vzxtest::QueuedSince<Command>(m_ctrl.GetCommandQueue(), m_nFirst);
    }

    void Deliver(const Event& e) {
        static Qt::MouseButtons held;
        const QPointF at(e.x, e.y);
        const QPointF global = Wnd()->mapToGlobal(at);
        if (e.kind == Event::wheel) {
            QWheelEvent wheel(at, global, QPoint(), QPoint(0, -120), held, e.modifiers,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(Wnd(), &wheel);
            return;
        }
        QEvent::Type type = QEvent::MouseMove;
        Qt::MouseButton button = Qt::NoButton;
        switch (e.kind) {
        case Event::down:
            type = QEvent::MouseButtonPress;
            button = Qt::LeftButton;
            held |= button;
            break;
        case Event::up:
            type = QEvent::MouseButtonRelease;
            button = Qt::LeftButton;
            held &= ~Qt::MouseButtons(button);
            break;
        case Event::dblclick:
            type = QEvent::MouseButtonDblClick;
            button = Qt::LeftButton;
            break;
        case Event::rdown:
            type = QEvent::MouseButtonPress;
            button = Qt::RightButton;
            break;
        default:
            break;
        }
        QMouseEvent event(type, at, global, button, held, e.modifiers);
        QCoreApplication::sendEvent(Wnd(), &event);
    }
    // The first event at once, the others from a timer: inside the capture loop when the first
    // one starts the pen or the eraser, as a person's later moves arrive there.
    void Gesture(const std::vector<Event>& events) {
        vzxtest::RunGesture(&m_ctrl, events.size(), [&](size_t i) { Deliver(events[i]); });
        EXPECT_FALSE(Wnd()->IsCapturing());
    }
    void PenMode(UINT tool) {
        if (!Frame()->IsPenMode())
            Frame()->OnCommand(32785);
        Frame()->OnCommand(tool);
        ASSERT_TRUE(Frame()->IsPenMode());
    }
    CShapeItem* ItemAt(int index) {
        return dynamic_cast<CShapeItem*>(Page().GetItems()->GetAt(index));
    }

    CVornaZxCtrl m_ctrl;
    int m_nFirst = 0;
};

using V = std::vector<std::string>;

TEST_F(PageInput, HoverSendsThePointerOnly) {
    Deliver({Event::move, 100, 100});
    Deliver({Event::move, 120, 110});
    EXPECT_EQ(Sent(), V({"pointer", "pointer"}));
    EXPECT_EQ(Page().GetInkStrokes()->GetCount(), 0);
}

TEST_F(PageInput, PenStrokeSendsItsLiveSegmentsThenTheStroke) {
    PenMode(33010);
    MarkSent();
    Gesture({{Event::down, 100, 100},
             {Event::move, 110, 104},
             {Event::move, 110, 104},
             {Event::move, 130, 120},
             {Event::up, 300, 300}});
    EXPECT_EQ(Sent(),
              V({"pointer", "inkBegin", "inkPoint", "inkPoint", "inkEnd", "pointer", "inkStroke"}));
    ASSERT_EQ(Page().GetInkStrokes()->GetCount(), 1);
    // The points come from the events: the press and the two new positions, nothing at the
    // release (which lies elsewhere).
    const CPointList& points = Page().GetInkStrokes()->GetAt(0)->GetPoints();
    ASSERT_EQ(points.GetCount(), 3);
    CPoint doc;
    Wnd()->WindowToDoc(&doc, 130, 120);
    CPoint last;
    Frame()->GetDocument()->PixelsToTwipsPt(&last, doc.x, doc.y);
    EXPECT_EQ(points.GetData()[2], last);
    const auto strokes = SentOf<CCmdInkStroke>();
    ASSERT_EQ(strokes.size(), 1u);
}

TEST_F(PageInput, PenClickWithoutMovingMakesAOnePointStroke) {
    PenMode(33011);
    MarkSent();
    Gesture({{Event::down, 200, 150}, {Event::up, 200, 150}});
    EXPECT_EQ(Sent(), V({"pointer", "inkBegin", "inkEnd", "pointer", "inkStroke"}));
    ASSERT_EQ(Page().GetInkStrokes()->GetCount(), 1);
    EXPECT_EQ(Page().GetInkStrokes()->GetAt(0)->GetPoints().GetCount(), 1);
    EXPECT_EQ(Page().GetInkStrokes()->GetAt(0)->GetType(), INK_STROKE_HIGHLIGHTER);
}

TEST_F(PageInput, CtrlWithThePenSelectsWithARubberBand) {
    PenMode(33010);
    MarkSent();
    Gesture({{Event::down, 100, 100, Qt::ControlModifier},
             {Event::move, 200, 200, Qt::ControlModifier},
             {Event::up, 200, 200, Qt::ControlModifier}});
    EXPECT_EQ(Sent(), V({"selectRect", "pointer"}));
    EXPECT_EQ(Page().GetInkStrokes()->GetCount(), 0);
    EXPECT_EQ(Attributes().GetTracker(), nullptr);
}

TEST_F(PageInput, EraserErasesAcrossTwoStrokes) {
    PenMode(33010);
    Gesture({{Event::down, 100, 100}, {Event::move, 300, 100}, {Event::up, 300, 100}});
    Gesture({{Event::down, 100, 160}, {Event::move, 300, 160}, {Event::up, 300, 160}});
    ASSERT_EQ(Page().GetInkStrokes()->GetCount(), 2);
    Frame()->OnCommand(33012);
    MarkSent();
    Gesture({{Event::down, 190, 80}, {Event::move, 210, 180}, {Event::up, 210, 180}});
    EXPECT_EQ(Sent(), V({"pointer", "inkErase"}));
    // Each stroke is cut in two where the eraser crossed it.
    EXPECT_EQ(Page().GetInkStrokes()->GetCount(), 4);

    // Without a move the eraser works on the press point with an empty rectangle.
    MarkSent();
    Gesture({{Event::down, 10, 10}, {Event::up, 10, 10}});
    const auto erased = SentOf<CCmdInkErase>();
    ASSERT_EQ(erased.size(), 1u);
    EXPECT_TRUE(erased[0]->m_rcEraser.IsRectEmpty());
    EXPECT_EQ(Page().GetInkStrokes()->GetCount(), 4);
}

TEST_F(PageInput, DraggingOutAShapeAddsItSelected) {
    Frame()->OnCommand(50021); // rectangle
    MarkSent();
    Gesture({{Event::down, 100, 100},
             {Event::move, 150, 140},
             {Event::move, 200, 180},
             {Event::up, 200, 180}});
    EXPECT_EQ(Sent(), V({"addItem", "pointer"}));
    ASSERT_EQ(Page().GetItems()->GetCount(), 1);
    EXPECT_TRUE(ItemAt(0)->IsSelected());
    EXPECT_EQ(Attributes().GetTracker(), nullptr);
}

TEST_F(PageInput, AClickWithoutMovingWaitsForTheSecondClick) {
    Frame()->OnCommand(50021);
    MarkSent();
    Gesture({{Event::down, 100, 100}, {Event::up, 100, 100}});
    EXPECT_EQ(Sent(), V({}));
    ASSERT_NE(Attributes().GetTracker(), nullptr);
    EXPECT_TRUE(Attributes().GetTracker()->IsActive());
    // The next press is ignored while the creation runs; its release adds the point.
    Gesture({{Event::move, 180, 170}, {Event::down, 180, 170}, {Event::up, 180, 170}});
    EXPECT_EQ(Sent(), V({"addItem", "pointer"}));
    EXPECT_EQ(Page().GetItems()->GetCount(), 1);
}

TEST_F(PageInput, RightClickCancelsACreationAndTheWheelIsEatenMeanwhile) {
    Frame()->OnCommand(50021);
    Gesture({{Event::down, 100, 100}, {Event::up, 100, 100}});
    const CPoint scroll = m_ctrl.GetActiveWordView()->GetScrollPosition();
    MarkSent();
    Deliver({Event::wheel, 150, 150});
    EXPECT_EQ(m_ctrl.GetActiveWordView()->GetScrollPosition(), scroll);
    Deliver({Event::rdown, 150, 150});
    EXPECT_EQ(Attributes().GetTracker(), nullptr);
    Deliver({Event::move, 200, 200});
    Gesture({{Event::down, 200, 200}, {Event::up, 200, 200}});
    EXPECT_EQ(Page().GetItems()->GetCount(), 0);
    // The click went to the text: its drag, then this side's view.
    EXPECT_EQ(Sent(true), V({"pointer", "mouseDrag", "pointer"}));
}

TEST_F(PageInput, MovingAnItemSendsTheDragAndTheLayout) {
    Frame()->OnCommand(50021);
    Gesture({{Event::down, 100, 100}, {Event::move, 200, 180}, {Event::up, 200, 180}});
    const CRect before = ItemAt(0)->GetRect();
    MarkSent();
    // A drag on the shape's body, with the wheel in the middle of it.
    Gesture({{Event::down, 150, 140},
             {Event::move, 170, 150},
             {Event::wheel, 170, 150},
             {Event::move, 190, 160},
             {Event::up, 190, 160}});
    EXPECT_EQ(Sent(), V({"mouseDrag", "itemLayout", "pointer"}));
    const CPoint moved = ItemAt(0)->GetRect().TopLeft();
    EXPECT_EQ(moved.x - before.left, Frame()->GetDocument()->PixelsToTwips(40));
    EXPECT_EQ(moved.y - before.top, Frame()->GetDocument()->PixelsToTwips(20));
}

// The right taken away in the middle of an item drag: the page goes back to how it was before
// the press (place and selection), and nothing is sent, since the peer would never see it.
TEST_F(PageInput, ADragCutOffByLosingTheRightIsTakenBack) {
    Frame()->OnCommand(50021);
    Gesture({{Event::down, 100, 100}, {Event::move, 200, 180}, {Event::up, 200, 180}});
    Gesture({{Event::down, 400, 300}, {Event::up, 400, 300}});
    ASSERT_FALSE(ItemAt(0)->IsSelected());
    const CRect before = ItemAt(0)->GetRect();
    MarkSent();
    Deliver({Event::down, 150, 140});
    Deliver({Event::move, 180, 160});
    ASSERT_NE(ItemAt(0)->GetRect(), before);
    ASSERT_TRUE(ItemAt(0)->IsSelected());
    m_ctrl.SetEnable(0);
    EXPECT_EQ(ItemAt(0)->GetRect(), before);
    EXPECT_FALSE(ItemAt(0)->IsSelected());
    EXPECT_FALSE(Attributes().m_bMouseDown);
    Deliver({Event::move, 190, 170});
    Deliver({Event::up, 190, 170});
    EXPECT_EQ(ItemAt(0)->GetRect(), before);
    EXPECT_EQ(Sent(), V({}));
}

// A table dragged out past the window's bottom edge scrolls the view down with the pointer; a
// click into a cell shown there then takes the caret without scrolling away from it, whichever
// cell held the caret before.
TEST_F(PageInput, AClickIntoAScrolledTableCellKeepsTheViewWhereItIs) {
    Frame()->OnCommand(ID_INSERT_TABLE);
    Gesture({{Event::down, 20, 20}, {Event::move, 400, 700}, {Event::up, 800, 1400}});
    CWordView* view = m_ctrl.GetActiveWordView();
    const CPoint scroll = view->GetScrollPosition();
    ASSERT_GT(scroll.y, 0);
    CTextBlock* before = Attributes().GetActiveText();
    Gesture({{Event::down, 60, 60}, {Event::up, 60, 60}});
    EXPECT_EQ(view->GetScrollPosition(), scroll);
    ASSERT_NE(Attributes().GetActiveText(), nullptr);
    EXPECT_NE(Attributes().GetActiveText(), before);
}

TEST_F(PageInput, DoubleClickOnTheTextGoesToThePeer) {
    Gesture({{Event::down, 120, 120}, {Event::up, 120, 120}});
    MarkSent();
    Deliver({Event::dblclick, 120, 120});
    Deliver({Event::up, 120, 120});
    EXPECT_EQ(Sent(), V({"doubleClick"}));
}

TEST_F(PageInput, WithoutTheRightNothingChangesAndNothingIsSent) {
    PenMode(33010);
    m_ctrl.SetEnable(0);
    MarkSent();
    Gesture({{Event::down, 100, 100}, {Event::move, 200, 200}, {Event::up, 200, 200}});
    Deliver({Event::move, 220, 220});
    EXPECT_EQ(Page().GetInkStrokes()->GetCount(), 0);
    EXPECT_EQ(Sent(), V({}));
}

// The capture loop runs through the control: a command received meanwhile waits until the
// stroke has ended, and the right taken away during the stroke leaves the page as it was.
TEST_F(PageInput, TheCaptureLoopDefersReceivedCommands) {
    PenMode(33010);
    int pendingInside = -1;
    bool done = false;
    QTimer::singleShot(0, &m_ctrl, [&] {
        Deliver({Event::move, 150, 150});
        m_ctrl.SetEnable(0);
        CCmdInkErase erase(CRect(0, 0, 100000, 100000));
        m_ctrl.PutMessage(m_ctrl.EncodeCommand(&erase));
        Drain();
        pendingInside = m_ctrl.GetPendingCommandCount();
        Deliver({Event::up, 150, 150});
        done = true;
    });
    Deliver({Event::down, 100, 100});
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    EXPECT_EQ(pendingInside, 1);
    EXPECT_FALSE(Wnd()->IsCapturing());
    EXPECT_EQ(Page().GetInkStrokes()->GetCount(), 0) << "the right went during the stroke";
    Drain();
    EXPECT_EQ(m_ctrl.GetPendingCommandCount(), 0);
}

// The host deleting the control in the middle of a stroke: the loop ends, and the control with
// its pages goes only once the stroke's handler has returned.
TEST(PageCapture, AControlDeletedDuringAStrokeGoesAfterTheLoop) {
    auto* ctrl = new CVornaZxCtrl;
    ctrl->resize(710, 500);
    ctrl->show();
    ASSERT_EQ(ctrl->OnCreate(), 0);
    ctrl->SetEnable(1);
    CIkoMain* frame = ctrl->GetActiveFrame();
    frame->OnCommand(32785);
    QPointer<CVornaZxCtrl> alive(ctrl);
    QPointer<CPageWnd> wnd(frame->GetActivePageWnd());
    bool stillThere = false;
    QTimer::singleShot(0, [&] {
        ctrl->Destroy();
        stillThere = !alive.isNull() && !wnd.isNull();
    });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100),
                      wnd->mapToGlobal(QPointF(100, 100)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(wnd, &press);
    EXPECT_TRUE(stillThere);
    Drain();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(wnd.isNull());
}

} // namespace
