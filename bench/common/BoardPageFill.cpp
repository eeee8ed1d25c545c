/*
 * Builds board pages with repeatable content and drives controls through them for measurements.
 * MakeFilledControl creates and shows a control, fills its page through FillBoardPage and
 * AddBoardItems, and empties its message queue last, so that messages read afterwards come from
 * the measured work. Stroke and item positions are computed from the loop index, so equal
 * arguments give equal positions. RelayMessages and Drag depend on the Qt event loop, because
 * received commands run from posted events and a press may start a loop of its own.
 */
#include "BoardPageFill.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "frame/IkoMain.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/ink/InkStrokeList.h"
#include "objects/items/ItemFactory.h"
#include "objects/shapes/BasicShapes.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "richtext/elements/CharFormat.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/text/BoxTextBlock.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

#include <memory>
#include <string>

namespace {

// sendEvent delivers before it returns, so the event can live on the stack; a handler that runs a
// nested loop holds this call until that loop ends. A move names no button of its own, only those
// held.
void SendMouse(QWidget* wnd, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    const QPointF local(at);
    QMouseEvent event(type, local, wnd->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(wnd, &event);
}

} // namespace

void FillBoardPage(CWordPageSet* page, int paragraphs, int strokes, int spread) {
    std::u16string text;
    for (int i = 0; i < paragraphs; ++i)
        text += u"白板上的一段文字 with some Latin words in the middle of it.\r";
    // The paragraphs go in as one insertion. The qualified call runs CTextBlock's own InsertText
    // even if the page's class overrides it.
    if (!text.empty())
        page->CTextBlock::InsertText(text.c_str(), CCharFormat(), u"SimSun", u"Times New Roman");
    for (int i = 0; i < strokes; ++i) {
        // Strokes 0, 7, 14 and so on are made with 4 as the first argument, the others with 1.
        std::unique_ptr<CInkStroke> stroke = CreateInkStroke(i % 7 ? 1 : 4, 2, 0xFF0000);
        const int x = 600 + (i * 137) % 9000;
        // The long long factor keeps the product from overflowing int, and spread must not be 0.
        // Stroke 100 gives 91100 % 60000 = 31100, so y is 31700.
        const int y = 600 + static_cast<int>((i * 911LL) % spread);
        for (int p = 0; p < 12; ++p)
            stroke->AddPoint(CPointEntry(x + p * 40, y + (p % 3) * 30));
        page->GetInkStrokes()->Add(std::move(stroke));
    }
    page->Reflow();
    page->Layout(TRUE);
    page->SetCaret(page->GetCaret());
    page->GetPageAttributes()->SetActiveText(page);
}

void AddBoardItems(CWordPageSet* page, int items, int spread) {
    CItemList* list = page->GetItems();
    for (int i = 0; i < items; ++i) {
        std::unique_ptr<CBoardItem> item;
        // Six items come out as rectangle, ellipse, text box, rectangle, ellipse, text box.
        if (i % 3 == 2)
            item = std::make_unique<CTextBoxItem>(page->GetDocument(), list);
        else
            item = CreateShape(i % 3 ? SHAPE_ELLIPSE : SHAPE_RECTANGLE, list);
        const int x = 800 + (i * 1531) % 8000;
        // Item 20 gives 81980 % 60000 = 21980, so y is 22780; as for strokes, spread must not be
        // 0.
        const int y = 800 + static_cast<int>((i * 4099LL) % spread);
        item->SetRect(x, y, x + 1500, y + 1000);
        // The kinds repeat every three items and the wrap values every four, so twelve items cover
        // each pairing once.
        item->SetWrap(static_cast<BYTE>(i % 4));
        if (auto* shape = dynamic_cast<CShapeItem*>(item.get())) {
            // The two points span the same 1500 by 1000 as the rectangle set above.
            shape->ChangePoints().Add(0, 0);
            shape->ChangePoints().Add(1500, 1000);
        } else if (auto* box = dynamic_cast<CTextBoxItem*>(item.get())) {
            box->ChangePoints().Add(0, 0);
            box->ChangePoints().Add(1500, 1000);
            auto text = std::make_unique<CBoxTextBlock>(page->GetDocument(), box,
                                                        CBoxTextBlock::typeTextBox, 1300, 800, 3);
            text->InsertText(u"框里的字 text", CCharFormat(), u"SimSun", u"Times New Roman");
            box->SetText(std::move(text));
        }
        list->Add(std::move(item));
    }
    // One reflow and layout serve all the added items, instead of one for each.
    page->Reflow();
    page->Layout(TRUE);
}

// Finds the stretch by counting breaks outwards from the caret, then stores it into a memory file
// to learn its length. With breaks at 4, 9, 14, 19, 24 and 29 and the caret at 17, the stretch is
// elements 5 to 29.
size_t UndoStretchBytes(CWordPageSet* page) {
    const auto isBreak = [page](int i) {
        const WORD kind = page->GetElement(i)->GetKind();
        return kind == kElemParagraph || kind == kElemPageBreak;
    };
    const int caret = page->GetCaret().m_nIndex;
    int first = 0;
    // The third break backwards ends the paragraph before the stretch, so the stretch starts one
    // past it. With fewer than three breaks it starts at element 0.
    for (int i = caret - 1, found = 0; i >= 0; --i) {
        if (isBreak(i) && ++found == 3) {
            first = i + 1;
            break;
        }
    }
    int last = page->GetCount() - 1;
    // Starts at the caret itself, since a break there ends the caret's own paragraph. The third
    // break belongs to the stretch; without one it runs to the last element.
    for (int i = caret, found = 0; i < page->GetCount(); ++i) {
        if (isBreak(i) && ++found == 3) {
            last = i;
            break;
        }
    }
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    for (int i = first; i <= last; ++i) {
        ar << page->GetElement(i)->GetKind();
        page->GetElement(i)->Store(ar, 2);
    }
    ar.Close();
    return static_cast<size_t>(file.GetLength());
}

std::unique_ptr<CVornaZxCtrl> MakeFilledControl(int paragraphs, int strokes, int items,
                                                int spread) {
    auto ctrl = std::make_unique<CVornaZxCtrl>();
    // Sized before OnCreate, which gives the container frame the control's rectangle of that
    // moment.
    ctrl->resize(710, 500);
    ctrl->show();
    ctrl->OnCreate();
    ctrl->SetEnable(1);
    // The frame's toolbar refresh runs five times a second whatever the input. A run under
    // callgrind is slow enough for it to fall into a counted region now and then, which moved
    // a count by up to 50 k instructions per key from run to run; it is no part of what an
    // input costs, so it is held.
    ctrl->GetActiveFrame()->KillRefreshTimer();
    // GetBoardPageSet gives a page set only while the active document is a word document, which
    // the cast relies on.
    auto* page = static_cast<CWordPageSet*>(ctrl->GetBoardPageSet());
    FillBoardPage(page, paragraphs, strokes, spread);
    if (items > 0)
        AddBoardItems(page, items, spread);
    page->UpdatePageCount();
    // Shown with its pages, as after the edit that made them.
    ctrl->GetActivePageWnd()->Refresh();
    // Handling events can post further ones, repaints among them, so several passes run before the
    // messages are drained.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    DrainMessages(ctrl.get());
    return ctrl;
}

void DrainMessages(CVornaZxCtrl* ctrl) {
    while (ctrl->HasNextMessage())
        ctrl->GetNextMessage();
}

void RelayMessages(CVornaZxCtrl* sender, CVornaZxCtrl* receiver) {
    QCoreApplication::processEvents();
    while (sender->HasNextMessage())
        receiver->PutMessage(sender->GetNextMessage());
    // The received commands run from posted events, and the repaints they ask for are posted
    // while those run: a second pass paints.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

void Drag(CVornaZxCtrl* ctrl, const std::vector<QPoint>& points) {
    QWidget* wnd = ctrl->GetActiveFrame()->GetActivePageWnd();
    bool done = false;
    // Queued before the press is sent, because the press may not return until the release arrives.
    // The captured references stay valid, as Drag does not return before done is set. The points
    // must not be empty; a single one gives a press and release in place.
    QTimer::singleShot(0, ctrl, [&] {
        for (size_t i = 1; i < points.size(); ++i)
            SendMouse(wnd, QEvent::MouseMove, points[i], Qt::LeftButton);
        SendMouse(wnd, QEvent::MouseButtonRelease, points.back(), Qt::NoButton);
        done = true;
    });
    SendMouse(wnd, QEvent::MouseButtonPress, points.front(), Qt::LeftButton);
    // When the press started no loop, the timer fires here.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ShowCaretMidWindow(CWordPageSet* page) {
    CWordView* view = page->GetWordView();
    if (!view)
        return;
    CPoint caret;
    const CPoint twips = page->GetCaretPoint(page->GetCaret());
    page->GetDocument()->TwipsToPixelsPt(&caret, twips.x, twips.y);
    // A caret at pixel 1000 in a window 460 high scrolls to 770; one at 100 would give -130 and is
    // held at 0.
    view->ScrollTo(0, std::max(caret.y - view->GetClientSize().cy / 2, 0));
}
