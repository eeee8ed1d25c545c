/*
 * Handles caret, selection, storage and current formats for a block of text whose elements may
 * themselves hold nested blocks. A position is an element index plus the name of the block it
 * counts in, so methods first resolve the name with FindBlock and fall back to this block or give
 * up when that fails. Mouse input sets the caret, NormalizeSelection brings both ends of the
 * selection into one block, and SyncFormatWithCaret then copies the formats found there to this
 * block and to the page's attributes. GetSelectionRange, copying and text extraction rely on both
 * ends naming the same block.
 */
#include "richtext/text/TextBlock.h"

#include "documents/views/PageWnd.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/BoardItem.h"
#include "objects/items/PageAttributes.h"
#include "platform/Archive.h"
#include "richtext/elements/FontList.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/text/TableCell.h"

#include <algorithm>

namespace {

// Nesting is at most three levels deep; walks up and down the nesting stop after this many
// steps even on inconsistent data.
constexpr int kMaxNestingSteps = 16;

// The block that holds the frame element holding `group`, and that frame.
CElementBlock* OuterBlock(const CElementBlock* group, CBoardObject** frame) {
    *frame = group->GetParentObject();
    // A nested block's parent is its frame element, and the frame's parent is the block around it;
    // the result is null when there is no such block.
    return *frame ? dynamic_cast<CElementBlock*>((*frame)->GetParentObject()) : nullptr;
}

} // namespace

CTextBlock::CTextBlock(CIkoDoc* document, CBoardObject* parent)
    : CElementBlock(document, parent, 0) {}

// The page's attributes name the block that holds the caret; a deleted block must not stay
// named there.
CTextBlock::~CTextBlock() {
    CPageAttributes* attributes = GetPageAttributes();
    if (attributes && attributes->GetActiveText() == this)
        attributes->SetActiveText(nullptr);
}

CBoardObject* CTextBlock::HitTest(int, int, int* code) {
    *code = 0;
    return this;
}

int CTextBlock::OnLButtonDown(int x, int y, int* code) {
    *code = 0;
    CTextPosition position = GetCaret();
    HitTestElements(x, y, &position);
    // Sets caret and anchor alike, so a click drops the earlier selection; the drag start keeps
    // the same place for the mouse moves that follow.
    SetCaret(position);
    m_dragStart = position;
    SyncFormatWithCaret(TRUE);
    if (CPageWnd* wnd = GetPageWnd())
        wnd->EnsureCaretVisible();
    return 1;
}

int CTextBlock::OnMouseMove(int x, int y, int) {
    HitTestElements(x, y, &ChangeCaret());
    // Each move starts again from the unchanged drag start, not from the anchor, because an
    // earlier call may have moved the anchor out to an enclosing block.
    NormalizeSelection(GetCaret(), m_dragStart);
    SyncFormatWithCaret(TRUE);
    if (CPageWnd* wnd = GetPageWnd())
        wnd->EnsureCaretVisible();
    return 1;
}

int CTextBlock::OnLButtonUp(int x, int y, int code) {
    // The release counts as one last move, so the selection ends where the button came up.
    return OnMouseMove(x, y, code);
}

int CTextBlock::OnLButtonDblClk(int x, int y, int* code) {
    *code = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CInlineElement* element = GetElement(i);
        if (!element->GetRect().PtInRect(CPoint(x, y)))
            continue;
        // Just the first element under the point is asked. If it handles the click, its size may
        // have changed, so the block is laid out and the caret stays; otherwise the click places
        // the caret.
        if (element->HandleDblClk()) {
            Layout(1);
            return 1;
        }
        break;
    }
    HitTestElements(x, y, &ChangeCaret());
    SetAnchor(GetCaret());
    SyncFormatWithCaret(TRUE);
    if (CPageAttributes* attributes = GetPageAttributes())
        attributes->SetActiveText(this);
    if (CPageWnd* wnd = GetPageWnd()) {
        wnd->EnsureCaretVisible();
        wnd->Refresh();
    }
    return 0;
}

void CTextBlock::Load(CArchive& ar, int schema) {
    // Everything is read into locals in the order in which Store writes it, so an exception
    // halfway leaves the block's formats, caret and elements as they were.
    CCharFormat charFormat;
    CParaFormat paraFormat;
    CTextPosition caret;
    CTextPosition anchor;
    int active = 0;
    charFormat.Load(ar, schema);
    paraFormat.Load(ar, schema);
    caret.Load(ar, schema);
    anchor.Load(ar, schema);
    if (schema == 2)
        ar >> active;
    BlockRecord record = ReadBlock(ar, schema);
    // Every text block ends with its one end-of-text mark; layout and editing rely on it.
    if (record.elements.empty() || record.elements.back()->GetKind() != kElemEndOfText)
        AfxThrowArchiveException(CArchiveException::badClass);
    if (schema == 1) {
        // Schema 1 keeps the block name that was read and resets just the index; schemas other
        // than 1 and 2 go to the start of the block under its own name.
        caret.m_nIndex = 0;
        anchor = caret;
    } else if (schema == 2) {
        CheckPosition(record, caret);
        CheckPosition(record, anchor);
    } else {
        caret = anchor = CTextPosition(0, record.name);
    }
    // Everything read and checked: only now does the block change.
    CommitBlock(std::move(record));
    SetCharFormat(charFormat);
    SetParaFormat(paraFormat);
    SetStoredField(m_textCaret, caret);
    SetAnchor(anchor);
    // The drag start is not stored, so it is set to the start of the text, a place that exists in
    // any loaded block.
    m_dragStart = CTextPosition(0, GetName());
    if (active != 0) {
        if (CPageAttributes* attributes = GetPageAttributes())
            attributes->SetActiveText(this);
    }
}

void CTextBlock::CheckPosition(const BlockRecord& record, const CTextPosition& position) {
    // A never-placed caret has an empty name and refers to this block; any other name must
    // name this block or one nested in it.
    int count = record.CountAt(position);
    if (count < 0 && position.m_strBlock.IsEmpty())
        count = static_cast<int>(record.elements.size());
    if (position.m_nIndex < 0 || position.m_nIndex >= count)
        AfxThrowArchiveException(CArchiveException::badIndex);
}

void CTextBlock::Store(CArchive& ar, int schema) {
    if (schema == 2) {
        // Every undo step stores every block of the page in this schema: one write.
        const CPageAttributes* attributes = GetPageAttributes();
        const int active = attributes && attributes->GetActiveText() == this ? 1 : 0;
        // The tuple's order is the file order that Load expects: character format, paragraph
        // format, caret, anchor, active flag, then the block itself.
        ar.WriteTuple(std::tuple_cat(GetCharFormat().StoredFields(), GetParaFormat().StoredFields(),
                                     GetCaret().StoredFields(), GetAnchor().StoredFields(),
                                     std::tie(active)));
    } else {
        GetCharFormat().Store(ar, schema);
        GetParaFormat().Store(ar, schema);
        GetCaret().Store(ar, schema);
        GetAnchor().Store(ar, schema);
    }
    CElementBlock::Store(ar, schema);
}

// Arranges nothing at this level; derived blocks override it, and OnLButtonDblClk calls it through
// the virtual function.
void CTextBlock::Layout(int) {}

void CTextBlock::GetSelection(CTextPosition* caret, CTextPosition* anchor) const {
    *caret = GetCaret();
    *anchor = GetAnchor();
}

void CTextBlock::SetCaret(const CTextPosition& position) {
    SetStoredField(m_textCaret, position);
    SetAnchor(position);
}

void CTextBlock::SetSelection(const CTextPosition& caret, const CTextPosition& anchor) {
    ChangeCaret() = caret;
    SetAnchor(anchor);
}

void CTextBlock::GetSelectionRange(int* start, int* end) const {
    // The range is half open and ignores which end is the caret: 2 and 5 give 2 to 5 either way
    // round. Equal indexes give one element, so 3 and 3 give 3 to 4. The block names are not
    // compared here.
    if (GetAnchor().m_nIndex < GetCaret().m_nIndex) {
        *start = GetAnchor().m_nIndex;
        *end = GetCaret().m_nIndex;
        return;
    }
    *start = GetCaret().m_nIndex;
    *end =
        GetAnchor().m_nIndex > GetCaret().m_nIndex ? GetAnchor().m_nIndex : GetCaret().m_nIndex + 1;
}

CTextPosition CTextBlock::GetStartPosition() const {
    return CTextPosition(0, GetName());
}

CTextPosition CTextBlock::GetEndPosition() const {
    // The last element is the end-of-text mark, so this is the place before the mark, not behind
    // it.
    return CTextPosition(GetCount() - 1, GetName());
}

void CTextBlock::LiftToTopLevel(CTextPosition* position) {
    // Turns a position in a nested block into the position of the outermost frame that contains
    // it. If a nested block's frame is element 7 of this block, index 2 inside it becomes index 7
    // here. When the name or an enclosing block cannot be found, the position stays unchanged.
    CElementBlock* block = FindBlock(*position);
    if (!block)
        return;
    const int index = position->m_nIndex;
    CBoardObject* element = index >= 0 && index < block->GetCount() ? block->GetAt(index) : nullptr;
    const bool nested = block != this && !block->IsTopLevel();
    for (int step = 0; block != this && !block->IsTopLevel(); ++step) {
        // Each step replaces element by the frame just left, so at the end it is a direct child of
        // block and IndexOf can find it.
        block = OuterBlock(block, &element);
        if (!block || step == kMaxNestingSteps)
            return;
    }
    if (nested)
        position->m_nIndex = block->IndexOf(element);
    position->m_strBlock = block->GetName();
}

BOOL CTextBlock::IsAncestorOf(const CElementBlock* a, const CElementBlock* b) {
    CBoardObject* frame = nullptr;
    for (int step = 0; b && step < kMaxNestingSteps; ++step) {
        b = OuterBlock(b, &frame);
        // The test comes after the step outwards, so a block is not its own ancestor; the check of
        // b keeps a null a from matching the end of the chain.
        if (b == a && b)
            return TRUE;
    }
    return FALSE;
}

CTextPosition CTextBlock::ClimbTo(CElementBlock* outer, CElementBlock* inner, int index) {
    CBoardObject* element = index >= 0 && index < inner->GetCount() ? inner->GetAt(index) : nullptr;
    CElementBlock* block = inner;
    // On each level element becomes the frame that was climbed out of. If inner is already outer,
    // no step is taken and the element at index is looked up directly.
    for (int step = 0; block && block != outer && step < kMaxNestingSteps; ++step)
        block = OuterBlock(block, &element);
    return CTextPosition(outer->IndexOf(element), outer->GetName());
}

void CTextBlock::NormalizeSelection(CTextPosition caret, CTextPosition anchor) {
    // Each pass either finishes or moves one or both ends outwards, until both name the same
    // block.
    for (int step = 0; step < kMaxNestingSteps; ++step) {
        if (caret.m_strBlock == anchor.m_strBlock) {
            ChangeCaret() = caret;
            SetAnchor(anchor);
            return;
        }
        CElementBlock* c = FindBlock(caret);
        CElementBlock* d = FindBlock(anchor);
        if (!d || !c)
            break;
        // Two different blocks in one frame cannot share a range, so the whole frame is selected:
        // for a frame at index 4, the anchor becomes 4 and the caret 5, which GetSelectionRange
        // reads as 4 to 5.
        if (c->GetParentObject() == d->GetParentObject()) {
            CBoardObject* frame = nullptr;
            CElementBlock* holder = OuterBlock(c, &frame);
            if (!holder)
                break;
            SetAnchor(CTextPosition(holder->IndexOf(frame), holder->GetName()));
            ChangeCaret() = CTextPosition(GetAnchor().m_nIndex + 1, holder->GetName());
            return;
        }
        if (IsAncestorOf(c, d)) {
            // Just the deeper end climbs; the next pass then finds equal names and stores the
            // selection.
            anchor = ClimbTo(c, d, anchor.m_nIndex);
        } else if (IsAncestorOf(d, c)) {
            caret = ClimbTo(d, c, caret.m_nIndex);
        } else {
            CBoardObject* cFrame = nullptr;
            CBoardObject* dFrame = nullptr;
            CElementBlock* cHolder = OuterBlock(c, &cFrame);
            CElementBlock* dHolder = OuterBlock(d, &dFrame);
            if (!cHolder || !dHolder)
                break;
            // Neither block contains the other, so both ends go out one level and are compared
            // again.
            caret = CTextPosition(cHolder->IndexOf(cFrame), cHolder->GetName());
            anchor = CTextPosition(dHolder->IndexOf(dFrame), dHolder->GetName());
        }
    }
    // No common block: the selection collapses onto the caret.
    SetAnchor(GetCaret());
}

CPoint CTextBlock::GetCaretPoint(const CTextPosition& position) {
    CTextPosition lifted = position;
    // A caret in a nested block gives the point of the frame that holds it, since the offsets
    // below start from this block's own coordinates.
    LiftToTopLevel(&lifted);
    if (lifted.m_nIndex < 0 || lifted.m_nIndex >= GetCount())
        return CPoint();
    const CInlineElement* element = GetElement(lifted.m_nIndex);
    CPoint point(element->m_x, element->GetY());
    // A cell's text lies at the cell's text origin inside its table, which lies at the table
    // item's place on the page.
    if (GetType() == CBoxTextBlock::typeTableCell) {
        const auto* cell = static_cast<const CTableCell*>(this);
        // An element at (300, 100), a cell text origin of (1040, 540) and a table item at (2000,
        // 3000) add up to (3340, 3640).
        point.Offset(cell->m_nTextX, cell->m_nTextY);
        const CBoardObject* table = cell->GetParentObject();
        if (const auto* item =
                dynamic_cast<const CBoardItem*>(table ? table->GetParentObject() : nullptr))
            point.Offset(item->GetOrigin().x, item->GetOrigin().y);
    } else if (const CTextBoxItem* box = TextBoxOf(this)) {
        // A text box's text lies at the box's text origin, inside the box at its place.
        point.Offset(box->GetTextOrigin().x + box->GetOrigin().x,
                     box->GetTextOrigin().y + box->GetOrigin().y);
    }
    return point;
}

void CTextBlock::GetCaretMetrics(int* height, CPoint* topLeft) {
    const CElementBlock* block = FindBlock(GetCaret());
    if (!block)
        block = this;
    const int index = GetCaret().m_nIndex;
    // An index outside the block leaves both outputs untouched, so the caller has to give them
    // values beforehand.
    if (index < 0 || index >= block->GetCount())
        return;
    // Unlike GetCaretPoint, this takes the element in the nested block itself, without lifting the
    // position or adding a cell or box offset.
    const CInlineElement* element = block->GetElement(index);
    *height = element->m_nHeight;
    *topLeft = CPoint(element->m_x, element->GetY());
}

CString CTextBlock::FindFaceBeforeCaret(WORD firstKind, WORD lastKind) {
    CElementBlock* block = FindBlock(GetCaret());
    if (!block)
        block = this;
    int from = GetCaret().m_nIndex;
    for (int step = 0; step < kMaxNestingSteps; ++step) {
        // Element 0 counts only when the walk starts there: from 3 it looks at 3, 2 and 1, from 0
        // at 0 alone.
        const int lowest = from == 0 ? 0 : 1;
        for (int i = std::min(from, block->GetCount() - 1); i >= lowest; --i) {
            const CInlineElement* element = block->GetElement(i);
            if (element->GetKind() >= firstKind && element->GetKind() <= lastKind)
                return element->GetFormat().m_strFace;
        }
        CBoardObject* frame = nullptr;
        CElementBlock* holder = block == this ? nullptr : OuterBlock(block, &frame);
        if (!holder)
            break;
        // Nothing was found in the nested block, so the search goes on in the surrounding one,
        // from the frame backwards.
        from = holder->IndexOf(frame);
        block = holder;
    }
    return CString();
}

void CTextBlock::SyncFormatWithCaret(BOOL withCharacterFormat) {
    CPageAttributes* attributes = GetPageAttributes();
    if (withCharacterFormat) {
        const CElementBlock* block = FindBlock(GetCaret());
        if (!block)
            block = this;
        const int index = GetCaret().m_nIndex;
        if (index >= 0 && index < block->GetCount())
            SetCharFormat(block->GetElement(index)->GetFormat());
        if (attributes) {
            attributes->m_charFormat = GetCharFormat();
            // The face of the nearest such character wins. Without one, the current face stays if
            // it is a Chinese font, and otherwise SimSun takes its place.
            const CString eastAsian = FindFaceBeforeCaret(kElemCjk, kElemCjkClosing);
            if (!eastAsian.IsEmpty())
                attributes->m_strEastAsianFace = eastAsian;
            else if (!IsChineseFont(attributes->m_strEastAsianFace))
                attributes->m_strEastAsianFace = u"SimSun";
            // The mirror case: without a matching character before the caret, a Chinese font gives
            // way to Times New Roman and any other face stays.
            const CString latin = FindFaceBeforeCaret(kElemSpace, kElemDigit);
            if (!latin.IsEmpty())
                attributes->m_strLatinFace = latin;
            else if (IsChineseFont(attributes->m_strLatinFace))
                attributes->m_strLatinFace = u"Times New Roman";
        }
    }
    CTextPosition lifted = GetCaret();
    // GetParagraphFormat is asked of this block, so the index must count its own elements, not
    // those of a nested block.
    LiftToTopLevel(&lifted);
    SetParaFormat(GetParagraphFormat(lifted.m_nIndex));
    if (attributes)
        attributes->m_paraFormat = GetParaFormat();
}

std::vector<BYTE> CTextBlock::CopySelection() {
    if (!HasSelection())
        return {};
    int start = 0;
    int end = 0;
    GetSelectionRange(&start, &end);
    // The range counts elements of the block that the caret names, which may be a nested one, so
    // the bounds are checked against that block.
    CElementBlock* block = FindBlock(GetCaret());
    if (!block)
        block = this;
    if (start < 0 || end > block->GetCount())
        return {};
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store);
        block->StoreElements(ar, start, end - start);
        // Closing writes out what the archive still buffers; the file's bytes and length are
        // complete only after that.
        ar.Close();
    }
    const BYTE* data = file.GetBuffer();
    // The bytes are copied because the buffer belongs to the local file and goes away with it.
    return std::vector<BYTE>(data, data + file.GetLength());
}

CString CTextBlock::GetSelectedText() {
    if (!HasSelection())
        return CString();
    int start = 0;
    int end = 0;
    GetSelectionRange(&start, &end);
    const CElementBlock* block = FindBlock(GetCaret());
    if (!block)
        block = this;
    // A range that does not fit the block gives an empty string, as having no selection does.
    if (start < 0 || end > block->GetCount())
        return CString();
    return block->GetText(start, end);
}
