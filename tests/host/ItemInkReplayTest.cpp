// The ink, item, selection and drag commands between two controls: the side with the
// operating right changes its page and sends the command; the other side replays it and both
// pages end the same, stored form and pixels.
#include "control/VornaZxCtrl.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "frame/CommandIds.h"
#include "frame/IkoMain.h"
#include "host/TwinCompare.h"
#include "host/TwinWindow.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/ink/InkStroke.h"
#include "objects/items/ItemFactory.h"
#include "objects/shapes/BasicShapes.h"
#include "protocol/CmdAddItem.h"
#include "protocol/CmdInk.h"
#include "protocol/CmdItemLayout.h"
#include "protocol/CmdSelect.h"
#include "protocol/MessageFrame.h"
#include "richtext/text/BoxTextBlock.h"

#include "TestSupport.h"
#include "TwinSides.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>
#include <functional>

namespace {

class ItemInkReplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_window.CreateControls());
        m_window.Relay()->GrantRight(kLeft);
        ASSERT_TRUE(m_window.Relay()->RunUntilIdle());
    }
    CVornaZxCtrl* Ctrl(Side side) { return m_window.Ctrl(side); }
    CWordPageSet* Page(Side side) {
        return dynamic_cast<CWordPageSet*>(Ctrl(side)->GetBoardPageSet());
    }
    CItemList* Items(Side side) { return Page(side)->GetItems(); }
    void Relay() { ASSERT_TRUE(m_window.Relay()->RunUntilIdle()); }
    void ExpectSame() {
        const twin::Difference d = twin::CompareDocuments(Ctrl(kLeft)->GetActiveDocument(),
                                                          Ctrl(kRight)->GetActiveDocument());
        EXPECT_TRUE(d.what.isEmpty()) << d.what.toStdString();
    }

    // A stroke drawn on the left page and sent as the pen does at its end.
    void DrawStroke(int type, std::initializer_list<CPoint> points) {
        auto stroke = CreateInkStroke(type, 4, 0x2040C0);
        for (const CPoint& p : points)
            stroke->AddPoint(CPointEntry(p.x, p.y));
        Ctrl(kLeft)->SendCommand(new CCmdInkStroke(type, 4, 0x2040C0, *stroke));
        Page(kLeft)->AddInkStroke(std::move(stroke));
    }
    // A shape added on the left page as a creation ends.
    CShapeItem* AddShape(WORD kind, const CRect& rect) {
        auto shape = CreateShape(kind, Items(kLeft));
        shape->SetRect(rect.left, rect.top, rect.right, rect.bottom);
        shape->ChangePoints().Add(0, 0);
        shape->ChangePoints().Add(rect.Width(), rect.Height());
        CShapeItem* added = shape.get();
        Page(kLeft)->AddCreatedItem(std::move(shape));
        Ctrl(kLeft)->SendCommand(new CCmdAddItem(added));
        return added;
    }

    // A drag of the shape on the left, as the page window starts it, cut off by passing the
    // operating right to the right side before the release.
    void DragCutOffByPassingTheRight(CShapeItem* shape) {
        const CPoint from = shape->GetRect().CenterPoint();
        CPageSet* left = Page(kLeft);
        left->KeepForPressCancel();
        ASSERT_NE(left->BeginItemDrag(from.x, from.y), nullptr);
        Ctrl(kLeft)->BeginDragTrack(from.x, from.y);
        left->DragItemTo(from.x + 400, from.y + 200);
        Ctrl(kLeft)->AddDragPoint(from.x + 400, from.y + 200);
        m_window.Relay()->GrantRight(kRight);
        Relay();
        ASSERT_FALSE(Ctrl(kLeft)->GetEnableMode());
        ExpectSameSteps();
    }
    void ExpectSameSteps() {
        EXPECT_EQ(Page(kLeft)->CanUndo(), Page(kRight)->CanUndo());
        EXPECT_EQ(Page(kLeft)->CanRedo(), Page(kRight)->CanRedo());
    }
    // The right side repeats the command (undo or redo) while it can, each echoed to the left;
    // after every step both pages (compared every compareEvery steps and at the end) and what
    // is left to undo and redo are alike. The number of steps taken.
    int StepAllTheWay(UINT command, int compareEvery = 1) {
        const auto can = [&] {
            return command == kUndo ? Page(kRight)->CanUndo() : Page(kRight)->CanRedo();
        };
        int steps = 0;
        while (can() && !HasFailure()) {
            Ctrl(kRight)->GetActiveFrame()->OnCommand(command);
            Relay();
            ++steps;
            if (steps % compareEvery == 0 || !can())
                ExpectSame();
            ExpectSameSteps();
        }
        return steps;
    }

    static constexpr UINT kUndo = 57643;
    static constexpr UINT kRedo = 57644;
    CTwinWindow m_window;
};

TEST_F(ItemInkReplay, StrokesAndTheEraserLeaveBothPagesAlike) {
    DrawStroke(INK_STROKE_PEN, {{1000, 1000}, {3000, 1000}});
    DrawStroke(INK_STROKE_PEN, {{1000, 1400}, {3000, 1400}});
    DrawStroke(INK_STROKE_HIGHLIGHTER, {{900, 2000}, {3100, 2100}, {3200, 2600}});
    Relay();
    ASSERT_EQ(Page(kRight)->GetInkStrokes()->GetCount(), 3);
    EXPECT_EQ(Page(kRight)->GetInkStrokes()->GetAt(2)->GetType(), INK_STROKE_HIGHLIGHTER);
    ExpectSame();

    // Across both pen strokes: each is cut, the highlighter is left alone.
    const CRect eraser(1900, 900, 2100, 1500);
    Page(kLeft)->EraseInk(eraser);
    Ctrl(kLeft)->SendCommand(new CCmdInkErase(eraser));
    Relay();
    EXPECT_EQ(Page(kRight)->GetInkStrokes()->GetCount(), 5);
    ExpectSame();
}

TEST_F(ItemInkReplay, AddedShapesSelectionAndLayoutLeaveBothPagesAlike) {
    AddShape(SHAPE_RECTANGLE, CRect(1000, 1000, 3000, 2000));
    CShapeItem* ellipse = AddShape(SHAPE_ELLIPSE, CRect(4000, 1000, 5000, 2500));
    Relay();
    ASSERT_EQ(Items(kRight)->GetCount(), 2);
    EXPECT_EQ(Items(kRight)->GetAt(1)->GetId(), ellipse->GetId()) << "the sender's id";
    EXPECT_EQ(Items(kRight)->GetSelectedCount(), 1);
    EXPECT_TRUE(Items(kRight)->GetAt(1)->IsSelected());
    ExpectSame();

    // The rubber band around the rectangle only.
    const CRect band(500, 500, 3600, 2600);
    Page(kLeft)->SelectBoxItems(band);
    Ctrl(kLeft)->SendCommand(new CCmdSelectRect(band));
    Relay();
    EXPECT_TRUE(Items(kRight)->GetAt(0)->IsSelected());
    EXPECT_FALSE(Items(kRight)->GetAt(1)->IsSelected());

    // Moved on the left; the layout command puts the right side's items in the same places.
    ellipse->Offset(600, 300);
    ellipse->SetSelected(1);
    Ctrl(kLeft)->SendCommand(new CCmdItemLayout(Items(kLeft)));
    Relay();
    EXPECT_EQ(Items(kRight)->GetAt(1)->GetOrigin(), CPoint(4600, 1300));
    ExpectSame();

    // A band around nothing gives the page text the caret on both sides.
    const CRect empty(9000, 9000, 9100, 9100);
    Page(kLeft)->SelectBoxItems(empty);
    Ctrl(kLeft)->SendCommand(new CCmdSelectRect(empty));
    Relay();
    EXPECT_EQ(Page(kRight)->GetActiveTextBlock(), Page(kRight));
    ExpectSame();
}

// A text box arrives with its text as the sender's active text. Loading the message must not
// hand the caret to it before the command's turn (commands before it would type into it); when
// it runs, the box's text takes the caret on the receiver as on the sender.
TEST_F(ItemInkReplay, AnAddedTextBoxTakesTheCaretOnlyWhenItsCommandRuns) {
    // Made as the creation tracker makes one: dragged out, with its empty text.
    CIkoDoc* document = Ctrl(kLeft)->GetActiveDocument();
    auto box = std::make_unique<CTextBoxItem>(document, Items(kLeft));
    CPointList drag;
    drag.Add(1000, 1000);
    drag.Add(4000, 2000);
    box->SetPointsFromInput(&drag);
    const CRect text = box->GetTextRect();
    box->SetText(std::make_unique<CBoxTextBlock>(document, box.get(), CBoxTextBlock::typeTextBox,
                                                 text.Width(), text.Height(), 3));
    box->AlignText();
    CTextBoxItem* added = box.get();
    Page(kLeft)->AddCreatedItem(std::move(box));
    ASSERT_NE(added->GetText(), nullptr);
    ASSERT_EQ(Page(kLeft)->GetActiveTextBlock(), added->GetText());

    CCmdAddItem command(added);
    ASSERT_EQ(Ctrl(kRight)->PutMessage(EncodeCommandText(command, 1)), -1);
    EXPECT_EQ(Page(kRight)->GetActiveTextBlock(), Page(kRight)) << "loaded, not yet run";
    Relay();
    ASSERT_EQ(Items(kRight)->GetCount(), 1);
    auto* received = dynamic_cast<CTextBoxItem*>(Items(kRight)->GetAt(0));
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(Page(kRight)->GetActiveTextBlock(), received->GetText());
    ExpectSame();
}

// An item that arrives while one page is current and runs after another became current is
// built for the page it lands on.
TEST_F(ItemInkReplay, AnItemArrivingAcrossAPageChangeBelongsToThePageItLandsOn) {
    auto shape = CreateShape(SHAPE_RECTANGLE, Items(kLeft));
    shape->SetRect(1000, 1000, 2000, 2000);
    CCmdAddItem command(shape.get());
    ASSERT_EQ(Ctrl(kRight)->PutMessage(EncodeCommandText(command, 1)), -1);
    Ctrl(kRight)->NewBoard();
    Relay();
    ASSERT_EQ(Items(kRight)->GetCount(), 1);
    EXPECT_EQ(Items(kRight)->GetAt(0)->GetDocument(), Ctrl(kRight)->GetActiveDocument());
}

// A drag on the left, tracked by the control and sent as one command at the release, moves the
// same item by the same amount on the right.
TEST_F(ItemInkReplay, ADragReplaysThroughThePagesOwnMouseHandling) {
    CShapeItem* shape = AddShape(SHAPE_RECTANGLE, CRect(1000, 1000, 3000, 2000));
    Relay();
    const CPoint from = shape->GetRect().CenterPoint();
    CPageSet* left = Page(kLeft);
    left->BeginItemDrag(from.x, from.y);
    Ctrl(kLeft)->BeginDragTrack(from.x, from.y);
    for (int step = 1; step <= 3; ++step) {
        left->DragItemTo(from.x + 200 * step, from.y + 100 * step);
        Ctrl(kLeft)->AddDragPoint(from.x + 200 * step, from.y + 100 * step);
    }
    left->EndItemDrag(from.x + 600, from.y + 300);
    Ctrl(kLeft)->EndDragTrack(from.x + 600, from.y + 300);
    Relay();
    EXPECT_NE(shape->GetOrigin(), CPoint(1000, 1000)) << "the drag moved the shape";
    EXPECT_EQ(Items(kRight)->GetAt(0)->GetOrigin(), shape->GetOrigin());
    EXPECT_FALSE(Page(kRight)->GetPageAttributes()->m_bMouseDown);
    ExpectSame();
}

TEST_F(ItemInkReplay, TheLiveStrokeShowsOnTheWindowOnlyAndEndsWithTheEnd) {
    const QByteArray before = twin::StoredForm(Ctrl(kRight)->GetActiveDocument());
    auto stroke = CreateInkStroke(INK_STROKE_PEN, 2, 0xFF0000);
    stroke->AddPoint(CPointEntry(1000, 1000));
    Ctrl(kLeft)->SendCommand(new CCmdInkBegin(*stroke));
    Ctrl(kLeft)->SendCommand(new CCmdInkPoint(1500, 1200));
    Ctrl(kLeft)->SendCommand(new CCmdInkPoint(2000, 1000));
    Relay();
    CPageWnd* wnd = Ctrl(kRight)->GetActivePageWnd();
    CInkStroke* live = Ctrl(kRight)->GetRemoteStroke(wnd);
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->GetPoints().GetCount(), 3);
    EXPECT_EQ(twin::StoredForm(Ctrl(kRight)->GetActiveDocument()), before);

    Ctrl(kLeft)->SendCommand(new CCmdInkEnd);
    Ctrl(kLeft)->SendCommand(new CCmdInkPoint(2500, 1000)); // no live stroke: nothing
    Relay();
    EXPECT_EQ(Ctrl(kRight)->GetRemoteStroke(wnd), nullptr);
    EXPECT_EQ(twin::StoredForm(Ctrl(kRight)->GetActiveDocument()), before);
}

// What a side's page window shows once its pending repaints are done, without the caret, which
// blinks on a timer of its own.
QImage Shown(CVornaZxCtrl* ctrl) {
    CPageWnd* wnd = ctrl->GetActivePageWnd();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    wnd->GetCaret().Hide();
    return wnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A pen stroke through the left page window's mouse handling: the press at the first point
// starts the capture, the moves and the release at the last arrive inside its loop.
void PenStroke(CVornaZxCtrl* ctrl, const std::vector<QPoint>& points) {
    QWidget* wnd = ctrl->GetActivePageWnd();
    vzxtest::RunGesture(ctrl, points.size() + 1, [&](size_t i) {
        const bool last = i == points.size();
        const QPointF at(points[last ? i - 1 : i]);
        const QEvent::Type type = i == 0 ? QEvent::MouseButtonPress
                                  : last ? QEvent::MouseButtonRelease
                                         : QEvent::MouseMove;
        QMouseEvent event(type, at, wnd->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          last ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(wnd, &event);
    });
}

// The end of a stroke repaints only what the stroke covers, on the side that drew it and on
// the side that replayed it; both must then show what a whole repaint shows: pens and
// highlighters of several widths over text and over other strokes, a stroke crossing itself, a
// stroke leaving the window, one the recogniser replaces by a figure elsewhere, and the peer's
// live stroke ended without the stroke (the right gone before its end).
TEST_F(ItemInkReplay, AStrokesEndPaintsWhatAWholeRepaintShows) {
    m_window.show();
    for (const QChar ch : QStringLiteral("Ink over a line of text, \u767d\u677f\u4e0a\u7684\u5b57."
                                         "\rAnd a second line under it."))
        Ctrl(kLeft)->OnChar(ch.unicode());
    Relay();
    CIkoMain* frame = Ctrl(kLeft)->GetActiveFrame();
    frame->OnCommand(kPenModeCommand);
    const auto zigzag = [](int x, int y, int width, int height) {
        std::vector<QPoint> points;
        for (int i = 0; i <= 12; ++i)
            points.emplace_back(x + width * i / 12, y + (i % 2) * height);
        return points;
    };
    struct Case {
        const char* name;
        std::function<void()> draw;
    };
    const auto pen = [&](UINT tool, int width) {
        frame->OnCommand(tool);
        frame->SetPenWidth(width);
    };
    const Case cases[] = {
        {"a pen over the text",
         [&] {
             pen(ID_PEN_PENCIL, 3);
             PenStroke(Ctrl(kLeft), zigzag(60, 20, 300, 30));
         }},
        {"a highlighter crossing itself over text and the pen",
         [&] {
             pen(ID_PEN_TRANSPARENT, 12);
             PenStroke(Ctrl(kLeft), {{50, 30}, {250, 40}, {150, 10}, {140, 60}, {300, 35}});
         }},
        {"a wide pen",
         [&] {
             pen(ID_PEN_PENCIL, 20);
             PenStroke(Ctrl(kLeft), zigzag(100, 15, 120, 40));
         }},
        {"a thin pen leaving the window and coming back",
         [&] {
             pen(ID_PEN_PENCIL, 1);
             PenStroke(Ctrl(kLeft), {{600, 100}, {800, 120}, {900, -40}, {650, 60}});
         }},
        {"a figure the recogniser draws",
         [&] {
             pen(ID_PEN_PENCIL, 4);
             frame->OnCommand(ID_PEN_RECOGNIZE);
             // A wobbly circle: its live pixels lie well off the ellipse that replaces it.
             std::vector<QPoint> circle;
             for (int a = 0; a <= 360; a += 15) {
                 const double r = a % 30 ? 1.25 : 0.8;
                 circle.emplace_back(qRound(300 + 60 * r * std::cos(a * M_PI / 180)),
                                     qRound(200 + 50 * r * std::sin(a * M_PI / 180)));
             }
             PenStroke(Ctrl(kLeft), circle);
             EXPECT_NE(Page(kLeft)->GetInkStrokes()->GetAt(4)->GetPoints().GetCount(),
                       static_cast<int>(circle.size()))
                 << "the recogniser replaced the points";
             frame->OnCommand(ID_PEN_RECOGNIZE);
         }},
        {"the peer's live stroke ended without its stroke",
         [&] {
             auto stroke = CreateInkStroke(INK_STROKE_HIGHLIGHTER, 8, 0x40C0C0);
             stroke->AddPoint(CPointEntry(1500, 300));
             Ctrl(kLeft)->SendCommand(new CCmdInkBegin(*stroke));
             Ctrl(kLeft)->SendCommand(new CCmdInkPoint(3000, 900));
             Ctrl(kLeft)->SendCommand(new CCmdInkPoint(4500, 400));
             Relay();
             Shown(Ctrl(kRight));
             Ctrl(kLeft)->SendCommand(new CCmdInkEnd);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Side side : {kLeft, kRight})
            Shown(Ctrl(side));
        c.draw();
        Relay();
        ExpectSame();
        for (const Side side : {kLeft, kRight}) {
            SCOPED_TRACE(side == kLeft ? "left" : "right");
            const QImage edited = Shown(Ctrl(side));
            Ctrl(side)->GetActivePageWnd()->Refresh();
            const QImage whole = Shown(Ctrl(side));
            ASSERT_EQ(edited.size(), whole.size());
            for (int y = 0; y < whole.height(); ++y) {
                for (int x = 0; x < whole.width(); ++x)
                    ASSERT_EQ(edited.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(Page(kLeft)->GetInkStrokes()->GetCount(), 5);
}

// A drag cut off by losing the right is taken back on the left together with the undo step its
// press saved, and what that save cut comes back: both undo lists stay alike, so the new holder
// of the right undoes and redoes the same steps on both pages. Without redo steps pending and
// with two of them pending (which the press cut).
TEST_F(ItemInkReplay, ADragTakenBackLeavesBothUndoListsAlike) {
    AddShape(SHAPE_RECTANGLE, CRect(1000, 1000, 3000, 2000));
    CShapeItem* second = AddShape(SHAPE_RECTANGLE, CRect(4000, 1000, 6000, 2000));
    Relay();
    DragCutOffByPassingTheRight(second);
    ExpectSame();
    EXPECT_EQ(StepAllTheWay(kUndo), 2);
    EXPECT_EQ(StepAllTheWay(kRedo), 2);

    m_window.Relay()->GrantRight(kLeft);
    Relay();
    AddShape(SHAPE_RECTANGLE, CRect(1000, 3000, 3000, 4000));
    Relay();
    Ctrl(kLeft)->GetActiveFrame()->OnCommand(kUndo);
    Ctrl(kLeft)->GetActiveFrame()->OnCommand(kUndo);
    Relay();
    ASSERT_EQ(Items(kLeft)->GetCount(), 1);
    ASSERT_TRUE(Page(kLeft)->CanRedo());
    DragCutOffByPassingTheRight(static_cast<CShapeItem*>(Items(kLeft)->GetAt(0)));
    EXPECT_EQ(StepAllTheWay(kRedo), 2);
    EXPECT_EQ(Items(kRight)->GetCount(), 3);
    EXPECT_EQ(StepAllTheWay(kUndo), 3);
}

// With the list full (a hundred steps) the press pushed the oldest step out; it comes back.
TEST_F(ItemInkReplay, ADragTakenBackOnAFullUndoListKeepsItsOldestStep) {
    CShapeItem* shape = AddShape(SHAPE_RECTANGLE, CRect(1000, 1000, 3000, 2000));
    Relay();
    for (int i = 1; i < CWordPageSet::kUndoLimit; ++i) {
        Ctrl(kLeft)->GetActiveFrame()->OnCommand(i % 2 ? 51006 : 51007);
        if (i % 10 == 0)
            Relay();
    }
    Relay();
    DragCutOffByPassingTheRight(shape);
    // The first undo of a full list gives its oldest step up for the redo state.
    EXPECT_EQ(StepAllTheWay(kUndo, 10), CWordPageSet::kUndoLimit - 1);
    EXPECT_EQ(StepAllTheWay(kRedo, 10), CWordPageSet::kUndoLimit - 1);
}

} // namespace
