// Caret movement by the navigation keys: text and line ends, element by element (in and out of
// inline text frames), line by line and page by page, with Shift keeping the anchor. Every move
// works on the laid-out element positions and keeps the caret inside the block.
#include "documents/views/PageWnd.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/text/TextBlock.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The frame element that holds a nested group, and the block that holds the frame.
CElementBlock* FrameHolder(CElementBlock* group, CInlineElement** frame) {
    *frame = dynamic_cast<CInlineElement*>(group->GetParentObject());
    // A parent that is no inline element gives null here and leaves frame null, so callers must
    // test the result before they use frame.
    return *frame ? (*frame)->GetBlock() : nullptr;
}

// Both ends count: a line with top 100 and height 20 contains y = 120, and so does a line below it
// that starts at 120.
bool LineContains(const CInlineElement* e, int y) {
    return y >= e->GetLineTop() && y <= e->GetLineTop() + e->m_nLineHeight;
}

// These can't be hit directly in the first walk of PositionAtPoint. Its nearest-element pass still
// accepts break marks, which lets a point reach a line that holds nothing else.
bool IsSkippedInWalk(const CInlineElement* e) {
    return IsBreakMark(e->GetKind()) || (e->GetKind() == kElemSpace && e->m_nWidth == 0);
}

} // namespace

// ---- The common frame of the vertical and line moves ---------------------------------------

namespace {

// Lifts caret and anchor into the top-level block and keeps the caret's index inside it;
// returns the caret's element index.
int LiftedCaret(CTextBlock* block) {
    // The anchor is lifted as well because an extending move keeps it, and its index must count in
    // the same block as the caret's.
    block->LiftToTopLevel(&block->ChangeAnchor());
    block->LiftToTopLevel(&block->ChangeCaret());
    block->ChangeCaret().m_strBlock = block->GetName();
    // The block must hold at least one element, otherwise the upper bound would be -1, below the
    // lower one, which std::clamp does not allow. Callers test GetCount() first.
    block->ChangeCaret().m_nIndex =
        std::clamp(block->GetCaret().m_nIndex, 0, block->GetCount() - 1);
    return block->GetCaret().m_nIndex;
}

// Runs once the caret has its final index: the anchor, the current formats and the scrolling all
// follow from it.
void FinishMove(CTextBlock* block, BOOL extend) {
    if (!extend)
        block->SetAnchor(block->GetCaret());
    block->SyncFormatWithCaret(TRUE);
    if (CPageWnd* wnd = block->GetPageWnd())
        wnd->EnsureCaretVisible();
}

// Offers a vertical move to the frame of the caret's group; TRUE when the frame took it.
bool OfferVertical(CTextBlock* block, bool up) {
    // FALSE means the caret stands at the top level or the frame declined, and the caller goes on
    // with its own line move. On TRUE the caller returns at once, without FinishMove.
    CElementBlock* group = block->FindBlock(block->GetCaret());
    if (!group || group == block || group->IsTopLevel())
        return false;
    CInlineElement* frame = nullptr;
    if (!FrameHolder(group, &frame))
        return false;
    return up ? frame->OfferCaretUp(&block->ChangeCaret(), group)
              : frame->OfferCaretDown(&block->ChangeCaret(), group);
}

} // namespace

void CTextBlock::MoveToTextStart(BOOL extend) {
    if (GetCount() == 0)
        return;
    // Called for its effect on the block name and the anchor; the index it returns is not needed,
    // since the next line replaces it.
    LiftedCaret(this);
    ChangeCaret().m_nIndex = 0;
    FinishMove(this, extend);
}

void CTextBlock::MoveToTextEnd(BOOL extend) {
    if (GetCount() == 0)
        return;
    LiftedCaret(this);
    ChangeCaret().m_nIndex = GetCount() - 1;
    FinishMove(this, extend);
}

void CTextBlock::MoveToLineStart(BOOL extend) {
    if (GetCount() == 0)
        return;
    const int caret = LiftedCaret(this);
    int top = GetElement(caret)->GetLineTop();
    // A caret at the start of a wrapped line stands at the end of the line before.
    if (caret > 0) {
        const CInlineElement* before = GetElement(caret - 1);
        // With elements 0..9 on one line and 10..19 on the next, a caret at 10 takes the top of
        // element 9 and goes to 0, while a caret at 11 goes to 10. After a paragraph end the caret
        // really starts its own line, so the top stays.
        if (before->GetLineTop() != top && !IsParagraphEnd(before->GetKind()))
            top = before->GetLineTop();
    }
    // Elements belong to one line when their line tops are equal. The first match from the front
    // is the line's start.
    for (int i = 0; i <= caret; ++i) {
        if (GetElement(i)->GetLineTop() == top) {
            ChangeCaret().m_nIndex = i;
            break;
        }
    }
    FinishMove(this, extend);
}

void CTextBlock::MoveToLineEnd(BOOL extend) {
    if (GetCount() == 0)
        return;
    const int caret = LiftedCaret(this);
    const int top = GetElement(caret)->GetLineTop();
    // Walking back from the end meets the line's last element first. When nothing after the caret
    // shares its line, the caret is already there and stays.
    for (int k = GetCount() - 1; k > caret; --k) {
        if (GetElement(k)->GetLineTop() != top)
            continue;
        // Without Shift the caret stops before the line's trailing space or mark; with Shift
        // the selection takes it, but never the end-of-text mark.
        const bool endMark = GetElement(k)->GetKind() == kElemEndOfText;
        // For a line of elements 5..9, a plain move gives 9 and an extending one gives 10, so that
        // element 9 falls inside the selection.
        ChangeCaret().m_nIndex = extend && !endMark ? k + 1 : k;
        break;
    }
    FinishMove(this, extend);
}

void CTextBlock::MoveUp(BOOL extend) {
    if (GetCount() == 0 || OfferVertical(this, true))
        return;
    const int caret = LiftedCaret(this);
    const CInlineElement* e = GetElement(caret);
    // On the first line no earlier element has another top, so the move aims at that same line.
    int target = GetElement(0)->GetLineTop();
    for (int i = caret - 1; i >= 0; --i) {
        if (GetElement(i)->GetLineTop() != e->GetLineTop()) {
            target = GetElement(i)->GetLineTop();
            break;
        }
    }
    // A quarter of the width falls in the element's left half, which PositionAtPoint answers with
    // the element under it, not the next one. An element at x = 1000 with width 200 aims at 1050.
    // Only the index is taken, as LiftedCaret has already set the block name.
    ChangeCaret().m_nIndex = PositionAtPoint(e->m_x + e->m_nWidth / 4, target).m_nIndex;
    FinishMove(this, extend);
}

void CTextBlock::MoveDown(BOOL extend) {
    if (GetCount() == 0 || OfferVertical(this, false))
        return;
    const int caret = LiftedCaret(this);
    const CInlineElement* e = GetElement(caret);
    // Mirror of MoveUp: on the last line the target stays that line.
    int target = GetElement(GetCount() - 1)->GetLineTop();
    for (int i = caret + 1; i < GetCount(); ++i) {
        if (GetElement(i)->GetLineTop() != e->GetLineTop()) {
            target = GetElement(i)->GetLineTop();
            break;
        }
    }
    ChangeCaret().m_nIndex = PositionAtPoint(e->m_x + e->m_nWidth / 4, target).m_nIndex;
    FinishMove(this, extend);
}

void CTextBlock::MovePageUp(BOOL extend, int height) {
    if (GetCount() == 0)
        return;
    // Page moves are not offered to a frame: a caret in a nested group is lifted out first. The
    // element must be fetched after that, since its index counts in this block.
    const CInlineElement* e = GetElement(LiftedCaret(this));
    ChangeCaret().m_nIndex =
        PositionAtPoint(e->m_x + e->m_nWidth / 4, e->GetLineTop() - height).m_nIndex;
    FinishMove(this, extend);
}

void CTextBlock::MovePageDown(BOOL extend, int height) {
    if (GetCount() == 0)
        return;
    const CInlineElement* e = GetElement(LiftedCaret(this));
    // A target below the last line hits no element, and PositionAtPoint then answers with the
    // nearest one, so the caret stays inside the text.
    ChangeCaret().m_nIndex =
        PositionAtPoint(e->m_x + e->m_nWidth / 4, e->GetLineTop() + height).m_nIndex;
    FinishMove(this, extend);
}

// ---- Left and right ------------------------------------------------------------------------

namespace {

// Unlike the moves that lift the caret first, a side move can enter or leave a nested group and so
// part the caret from the anchor. An extended selection is therefore brought back into one block.
void FinishSideMove(CTextBlock* block, BOOL extend) {
    if (extend)
        block->NormalizeSelection(block->GetCaret(), block->GetAnchor());
    else
        block->SetAnchor(block->GetCaret());
    block->SyncFormatWithCaret(TRUE);
    if (CPageWnd* wnd = block->GetPageWnd())
        wnd->EnsureCaretVisible();
}

// The caret's block with the caret's index inside it; null for an empty block.
CElementBlock* CaretGroup(CTextBlock* block) {
    CElementBlock* group = block->FindBlock(block->GetCaret());
    // A caret whose block can't be found falls back to the top-level block, keeping its index as
    // far as the clamp below allows.
    if (!group) {
        group = block;
        block->ChangeCaret().m_strBlock = block->GetName();
    }
    if (group->GetCount() == 0)
        return nullptr;
    block->ChangeCaret().m_nIndex =
        std::clamp(block->GetCaret().m_nIndex, 0, group->GetCount() - 1);
    return group;
}

} // namespace

void CTextBlock::MoveLeft(BOOL extend) {
    CElementBlock* group = CaretGroup(this);
    if (!group)
        return;
    const int caret = GetCaret().m_nIndex;
    if (group == this || group->IsTopLevel()) {
        const CInlineElement* e = group->GetElement(caret);
        // Elements at the same x and line top as the caret's are passed over, because stopping on
        // one would not visibly move the caret. If no other place is found, the caret stays.
        for (int i = caret - 1; i >= 0; --i) {
            const CInlineElement* f = group->GetElement(i);
            if (f->m_x != e->m_x || f->GetLineTop() != e->GetLineTop()) {
                ChangeCaret() = CTextPosition(i, group->GetName());
                break;
            }
        }
    } else if (caret <= 1) {
        CInlineElement* frame = nullptr;
        CElementBlock* holder = FrameHolder(group, &frame);
        // The frame may place the caret itself. If it declines, the caret goes to the frame's own
        // index in the holder, which is just before the frame.
        if (holder && !frame->OfferCaretLeft(&ChangeCaret(), group))
            ChangeCaret() = CTextPosition(holder->IndexOf(frame), holder->GetName());
    } else {
        ChangeCaret().m_nIndex = caret - 1;
    }
    FinishSideMove(this, extend);
}

void CTextBlock::MoveRight(BOOL extend) {
    CElementBlock* group = CaretGroup(this);
    if (!group)
        return;
    const int caret = GetCaret().m_nIndex;
    const int last = group->GetCount() - 1;
    if (group == this || group->IsTopLevel()) {
        const CInlineElement* e = group->GetElement(caret);
        for (int i = caret + 1; i <= last; ++i) {
            const CInlineElement* f = group->GetElement(i);
            if (f->m_x != e->m_x || f->GetLineTop() != e->GetLineTop()) {
                ChangeCaret() = CTextPosition(i, group->GetName());
                break;
            }
        }
    } else if (caret >= last) {
        CInlineElement* frame = nullptr;
        CElementBlock* holder = FrameHolder(group, &frame);
        // As in MoveLeft, the frame is asked first; leaving on this side takes the index after the
        // frame.
        if (holder && !frame->OfferCaretRight(&ChangeCaret(), group))
            ChangeCaret() = CTextPosition(holder->IndexOf(frame) + 1, holder->GetName());
    } else {
        ChangeCaret().m_nIndex = caret + 1;
    }
    FinishSideMove(this, extend);
}

// ---- Points and lines ----------------------------------------------------------------------

CTextPosition CTextBlock::PositionAtPoint(int x, int y) {
    const int count = GetCount();
    if (count == 0)
        return CTextPosition();
    // A copy is lifted, so looking up a point does not alter the caret.
    CTextPosition lifted = GetCaret();
    LiftToTopLevel(&lifted);
    const int caret = std::clamp(lifted.m_nIndex, 0, count - 1);
    const CInlineElement* e = GetElement(caret);

    int start = 0;
    int step = 1;
    // The caret is a starting hint that shortens the walk when the point lies clearly after or
    // before it, or on its line. In mixed cases the walk starts at element 0. A wrong direction
    // costs no result, because the search below covers the whole block.
    if (e->m_x < x && e->GetLineTop() < y) {
        start = caret;
    } else if (e->m_x > x && e->GetLineTop() > y) {
        start = caret;
        step = -1;
    } else if (LineContains(e, y)) {
        start = caret;
        step = x > e->m_x ? 1 : -1;
    }
    const CPoint point(x, y);
    for (int i = start; i >= 0 && i < count; i += step) {
        const CInlineElement* f = GetElement(i);
        if (IsSkippedInWalk(f))
            continue;
        const int half = f->m_nWidth / 2;
        const int top = f->GetLineTop();
        const int bottom = top + f->m_nLineHeight;
        // PtInRect leaves out the right and bottom edges, so a y shared by two stacked lines hits
        // the lower one. The left half means before the element, the right half after it.
        if (CRect(f->m_x, top, f->m_x + half, bottom).PtInRect(point))
            return CTextPosition(i, CString());
        if (CRect(f->m_x + half, top, f->m_x + half + half, bottom).PtInRect(point))
            return CTextPosition(std::min(i + 1, count - 1), CString());
    }

    // Nothing under the point: the nearest element, preferring the point's own line.
    auto centre = [](const CInlineElement* f) {
        return CPoint(f->m_x + f->m_nWidth / 2, f->GetLineTop() + f->m_nLineHeight / 2);
    };
    // Computed in double because squared distances can pass the int range: 50000 squared is
    // already 2500000000.
    auto squared = [&](const CPoint& c) {
        const double dx = c.x - x;
        const double dy = c.y - y;
        return dx * dx + dy * dy;
    };
    int answer = caret;
    CPoint c = centre(e);
    int bestVertical = std::abs(c.y - y);
    double bestDistance = squared(c);
    bool lineFound = false;
    for (int i = 0; i < count; ++i) {
        const CInlineElement* f = GetElement(i);
        if (f->GetKind() == kElemSpace && f->m_nWidth == 0)
            continue;
        c = centre(f);
        const double distance = squared(c);
        // The first element found on the point's line replaces any earlier answer, however near
        // that was, and from then on other lines are ignored.
        if (LineContains(f, y)) {
            if (!lineFound || distance < bestDistance) {
                answer = i;
                bestDistance = distance;
            }
            lineFound = true;
        } else if (!lineFound) {
            const int vertical = std::abs(c.y - y);
            // Height decides before distance: a centre 30 off vertically and 400 sideways beats
            // one 40 off straight below. On a full tie the later element wins.
            if (vertical < bestVertical || (vertical == bestVertical && distance <= bestDistance)) {
                answer = i;
                bestVertical = vertical;
                bestDistance = distance;
            }
        }
    }
    return CTextPosition(answer, CString());
}

BOOL CTextBlock::IsCaretOnParagraphFirstLine() {
    CTextPosition lifted = GetCaret();
    LiftToTopLevel(&lifted);
    const int index = lifted.m_nIndex;
    // Index 0 is on a first line by definition, and an index outside the block gets the same
    // answer.
    if (index <= 0 || index >= GetCount())
        return TRUE;
    int first = 0;
    // The search starts before the caret, so a caret on a paragraph mark belongs to the paragraph
    // which that mark ends. Without an earlier mark the paragraph starts at 0.
    for (int i = index - 1; i >= 0; --i) {
        if (IsParagraphEnd(GetElement(i)->GetKind())) {
            first = i + 1;
            break;
        }
    }
    return GetElement(index)->GetLineTop() == GetElement(first)->GetLineTop();
}
