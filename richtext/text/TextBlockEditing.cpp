// Editing of rich text: typed characters and their element kinds and faces, pasted element
// ranges, deletion, and character and paragraph formats applied to the selection or the whole
// block. Positions may come from the peer, so every one is checked against its block.
#include "objects/items/PageAttributes.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "richtext/elements/CharClass.h"
#include "richtext/elements/CharElement.h"
#include "richtext/elements/FontList.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/elements/PictureElement.h"
#include "richtext/elements/TextFrameElement.h"
#include "richtext/text/TextBlock.h"

#include <algorithm>
#include <functional>

namespace {

// Built on first use and shared, so FaceForKind can return it by reference and ApplyCharFormat can
// compare against the same name.
const CString& SymbolFace() {
    static const CString face(u"Lucida Sans Unicode");
    return face;
}

// Picks the face by ranges of kind values, so the numeric order of the kinds matters: a kind added
// inside a range takes that range's face. A kind outside them keeps the face of the given format.
// The result refers to the static face, the format or the faces, and must not outlive them.
const CString& FaceForKind(WORD kind, int fontClass, const CCharFormat& format,
                           const CElementBlock::TextFaces& faces) {
    if (kind >= kElemSpace && kind <= kElemFullStop)
        return faces.latin;
    if (kind >= kElemCjk && kind <= kElemCjkClosing)
        return faces.eastAsian;
    // Pinyin has no face by kind alone; the font class found by ClassifyChar decides, with the
    // Latin face for the remaining classes.
    if (kind == kElemPinyin) {
        if (fontClass == kFontClassSymbol)
            return SymbolFace();
        if (fontClass == kFontClassChinese)
            return faces.eastAsian;
        return faces.latin;
    }
    if (kind >= kElemSymbolFace && kind <= kElemUnused24)
        return SymbolFace();
    return format.m_strFace;
}

} // namespace

// ---- Character insertion -----------------------------------------------------------------

CElementBlock::TextFaces::TextFaces(const CString& eastAsianFace, const CString& latinFace)
    : eastAsian(IsChineseFont(eastAsianFace) ? eastAsianFace : CString(u"SimSun")),
      latin(MapToAllowedFont(latinFace)), wingdings(latinFace.CompareNoCase(u"Wingdings") == 0) {}

// Makes one character element in the given format, then replaces its face by the one that suits
// the character. The element belongs to the caller until it is put into the block.
std::unique_ptr<CInlineElement>
CElementBlock::CreateCharElement(WORD code, const CCharFormat& format, const TextFaces& faces) {
    auto element = std::make_unique<CCharElement>(GetDocument(), this);
    element->SetFormat(format);
    if (faces.wingdings) {
        element->SetKind(kElemSymbol);
        // Wingdings characters skip the classification: the low byte is kept and moved up by
        // 0x300, so code 0x4A is stored as 0x34A.
        element->SetCode(static_cast<WORD>((code & 0xFF) + 0x300));
        element->ChangeFormat().m_strFace = u"Wingdings";
        return element;
    }
    int fontClass = 0;
    WORD kind = kElemLetter;
    // ClassifyChar gets the code by pointer and may change it, so the code is stored only after
    // the call. The font class and kind it leaves choose the face below.
    ClassifyChar(&code, &fontClass, &kind);
    element->SetKind(kind);
    element->SetCode(code);
    element->ChangeFormat().m_strFace = FaceForKind(kind, fontClass, format, faces);
    return element;
}

void CElementBlock::AppendCharElements(std::vector<std::unique_ptr<CBoardObject>>* out, WORD code,
                                       const CCharFormat& format, const TextFaces& faces) {
    // A tab has no element of its own: it becomes four spaces and counts as four positions for the
    // caret.
    if (code == 9) {
        for (int i = 0; i < 4; ++i)
            out->push_back(CreateCharElement(32, format, faces));
        return;
    }
    if (code == 13 || code == 10) {
        // The new mark's paragraph format stays unset: it takes the format of the paragraph
        // after it at the next lookup.
        auto mark = std::make_unique<CParagraphMark>(GetDocument(), this, kElemParagraph);
        mark->SetFormat(format);
        out->push_back(std::move(mark));
        return;
    }
    // Other control characters below 32 add nothing, so the number of elements can be smaller than
    // the length of the text.
    if (code >= 32)
        out->push_back(CreateCharElement(code, format, faces));
}

// The elements are made first and go in with one move of the elements behind them, so a long
// text costs the same wherever it goes in.
int CElementBlock::InsertText(int* position, const char16_t* text, const CCharFormat& format,
                              const CString& eastAsianFace, const CString& latinFace) {
    // A position equal to the element count is accepted and appends. Outside the range nothing is
    // inserted and the position stays as it was.
    if (*position < 0 || *position > GetCount())
        return 0;
    std::vector<std::unique_ptr<CBoardObject>> elements;
    const TextFaces faces(eastAsianFace, latinFace);
    for (const char16_t* p = text; p && *p; ++p) {
        AppendCharElements(&elements, *p, format, faces);
        // CR LF makes one paragraph mark, so the LF is skipped: "a", CR, LF, "b" gives three
        // elements. Reading p[1] is within the text, since p[0] is not the terminator.
        if (p[0] == 13 && p[1] == 10)
            ++p;
    }
    const int inserted = static_cast<int>(elements.size());
    ReplaceRange(*position, 0, std::move(elements));
    *position += inserted;
    return inserted;
}

// ---- Insertion at the caret --------------------------------------------------------------

namespace {

// The caret's block, or null when the caret's index lies outside it.
CElementBlock* CaretBlock(CTextBlock* text, const CTextPosition& caret) {
    CElementBlock* block = text->FindBlock(caret);
    if (!block)
        block = text;
    // The caret stands before an existing element, so an index equal to the count is refused here,
    // although CElementBlock::InsertText would take it.
    return caret.m_nIndex >= 0 && caret.m_nIndex < block->GetCount() ? block : nullptr;
}

// The top-level range the text-frame operations act on.
void GetFrameRange(CTextBlock* text, BOOL all, int* start, int* end) {
    if (all) {
        *start = 0;
        *end = text->GetCount();
        return;
    }
    // Both positions are lifted to this block's own level before they are compared, as indices
    // from a nested block mean nothing here. Without a selection the range is the single element
    // at the caret: index 5 gives 5 to 6, the end excluded.
    CTextPosition caret = text->GetCaret();
    CTextPosition anchor = text->GetAnchor();
    text->LiftToTopLevel(&caret);
    text->LiftToTopLevel(&anchor);
    if (text->HasSelection()) {
        *start = std::min(caret.m_nIndex, anchor.m_nIndex);
        *end = std::max(caret.m_nIndex, anchor.m_nIndex);
    } else {
        *start = caret.m_nIndex;
        *end = caret.m_nIndex + 1;
    }
    *start = std::clamp(*start, 0, text->GetCount());
    *end = std::clamp(*end, *start, text->GetCount());
}

} // namespace

// Replaces the selection with the text and leaves the caret behind it. The selection goes first
// because DeleteSelection moves the caret, and both the block and the position are read from the
// caret afterwards.
int CTextBlock::InsertText(const char16_t* text, const CCharFormat& format,
                           const CString& eastAsianFace, const CString& latinFace, BOOL layout) {
    if (HasSelection())
        DeleteSelection();
    CElementBlock* block = CaretBlock(this, GetCaret());
    if (!block)
        return 0;
    int position = GetCaret().m_nIndex;
    const int inserted = block->InsertText(&position, text, format, eastAsianFace, latinFace);
    ChangeCaret().m_nIndex = position;
    // The element before the caret gives the format for further typing, including the face chosen
    // for its kind. At position 0 there is no such element and the current format stays.
    if (position > 0)
        SetCharFormat(block->GetElement(position - 1)->GetFormat());
    // Without layout this call places no lines; a caller adding several texts can lay out once
    // after the last.
    if (layout)
        Layout(0);
    return inserted;
}

void CTextBlock::PasteElements(const BYTE* data, int length, int schema) {
    if (HasSelection())
        DeleteSelection();
    CElementBlock* block = CaretBlock(this, GetCaret());
    // A negative length has to be refused before the cast to size_t, which would turn it into a
    // huge size.
    if (!block || !data || length < 0)
        return;
    int position = GetCaret().m_nIndex;
    try {
        CMemFile file(data, static_cast<size_t>(length));
        CArchive ar(&file, CArchive::load);
        // LoadElements moves the local position past what it inserted. The caret takes it over
        // only after success, so a failed load leaves the caret where it was.
        block->LoadElements(ar, schema, &position);
        ar.Close();
    } catch (...) {
        // The range is read whole before anything is inserted: a damaged one inserts nothing.
        Layout(0);
        // The caller still gets the exception, but with the block already laid out again.
        throw;
    }
    ChangeCaret().m_nIndex = position;
    Layout(0);
}

// ---- Deletion ----------------------------------------------------------------------------

void CTextBlock::DeleteSelection() {
    int start = 0;
    int end = 0;
    GetSelectionRange(&start, &end);
    CElementBlock* block = FindBlock(GetCaret());
    if (!block)
        block = this;
    // The range is clamped to the block, and its end is never before its start, so a stale
    // position cannot reach past the elements.
    start = std::clamp(start, 0, block->GetCount());
    end = std::clamp(end, start, block->GetCount());
    // The end-of-text mark is never deleted; the deletion goes on after it.
    for (int i = start; i < end;) {
        if (block->GetElement(i)->GetKind() == kElemEndOfText) {
            ++i;
            continue;
        }
        // What follows moves down into place i, so i stays and the end shrinks. With the range 2
        // to 5 and the end-of-text mark at 4, two deletions at 2 bring the mark to 2 and the end
        // to 3; the mark is stepped over and the loop ends.
        block->DeleteAt(i);
        --end;
    }
    // The caret must stand on an element, so it is held at the last one if the deletion reached
    // the end. A block left empty gives -1, which CaretBlock refuses.
    ChangeCaret().m_nIndex = std::min(start, block->GetCount() - 1);
    // Caret and anchor have to be final before the format is taken from the caret's place.
    SetAnchor(GetCaret());
    SyncFormatWithCaret(TRUE);
    Layout(0);
}

// Removes the selection or else the element at the caret. The caret's index does not change: it
// now stands before the element that followed. The end-of-text mark stays, as in DeleteSelection.
void CTextBlock::Delete() {
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    CElementBlock* block = CaretBlock(this, GetCaret());
    if (block && block->GetElement(GetCaret().m_nIndex)->GetKind() != kElemEndOfText) {
        block->DeleteAt(GetCaret().m_nIndex);
        SetAnchor(GetCaret());
    }
    SyncFormatWithCaret(TRUE);
    Layout(0);
}

void CTextBlock::Backspace() {
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    CElementBlock* block = CaretBlock(this, GetCaret());
    if (block && GetCaret().m_nIndex > 0) {
        // Right after a group's start the caret stays at the group's first text position.
        if (block->GetElement(GetCaret().m_nIndex - 1)->GetKind() != kElemGroupStart) {
            // The element is deleted while the caret still has its old index, then the caret steps
            // back: from 5, element 4 goes and the caret becomes 4.
            block->DeleteAt(GetCaret().m_nIndex - 1);
            --ChangeCaret().m_nIndex;
        }
    }
    SetAnchor(GetCaret());
    SyncFormatWithCaret(TRUE);
    Layout(0);
}

// Tells beforehand whether Delete would remove something, by the same test on the element at the
// caret.
BOOL CTextBlock::CanDelete() {
    if (HasSelection())
        return TRUE;
    const CElementBlock* block = CaretBlock(this, GetCaret());
    return block && block->GetElement(GetCaret().m_nIndex)->GetKind() != kElemEndOfText;
}

BOOL CTextBlock::CanBackspace() {
    if (HasSelection())
        return TRUE;
    const CElementBlock* block = CaretBlock(this, GetCaret());
    if (!block || GetCaret().m_nIndex == 0)
        return FALSE;
    // A group's start is looked for only at element 0, so from index 2 on there is something to
    // remove without looking at the element.
    if (GetCaret().m_nIndex >= 2)
        return TRUE;
    return block->GetElement(0)->GetKind() != kElemGroupStart;
}

// ---- Character formats -------------------------------------------------------------------

void CTextBlock::ApplyCharFormat(BOOL all, WORD attribute, const CString& face, WORD size,
                                 BYTE letterItalic, BYTE bold, BYTE italic, BYTE underline,
                                 COLORREF colour) {
    // The attribute number says which one of the values counts; the others are passed along but
    // not used by the switch below. Without a selection and without all, the range stays empty and
    // only the format for further typing changes.
    CElementBlock* block = this;
    int start = 0;
    int end = 0;
    if (all) {
        end = GetCount();
    } else if (HasSelection()) {
        block = FindBlock(GetCaret());
        if (!block)
            block = this;
        // The selection's indices belong to the caret's block, which may be nested, so they are
        // clamped to and used on that block, not this one.
        GetSelectionRange(&start, &end);
        start = std::clamp(start, 0, block->GetCount());
        end = std::clamp(end, start, block->GetCount());
    }
    for (int i = start; i < end; ++i)
        block->GetElement(i)->ApplyFormat(attribute, face, size, letterItalic, bold, italic,
                                          underline, colour);

    CCharFormat& f = ChangeCharFormat();
    switch (attribute) {
    case 1:
        f.m_strFace = face;
        break;
    case 2:
        f.m_nSize = size;
        break;
    case 3:
        f.m_bLetterItalic = letterItalic;
        break;
    case 4:
        f.m_bBold = bold;
        break;
    case 5:
        f.m_bItalic = italic;
        break;
    case 6:
        f.m_nUnderline = underline;
        break;
    case 7:
        f.m_crColor = colour;
        break;
    default:
        break;
    }

    // The page keeps the last chosen format too. Without page attributes the change ends with the
    // block.
    CPageAttributes* attributes = GetPageAttributes();
    if (!attributes)
        return;
    if (attribute == 1) {
        // The symbol face is applied to the text but not kept for the page, where it would replace
        // the face of ordinary characters.
        if (face == SymbolFace())
            return;
        attributes->m_charFormat = GetCharFormat();
        // The page holds one face for each script, so choosing a Chinese font leaves the Latin
        // face alone and the other way round.
        if (IsChineseFont(face))
            attributes->m_strEastAsianFace = face;
        else
            attributes->m_strLatinFace = face;
        return;
    }
    // The block's current face may be one the page must not take over, such as the symbol face
    // left out above. So a change of size, style or colour copies the format but puts the page's
    // own face back.
    const CString keptFace = attributes->m_charFormat.m_strFace;
    attributes->m_charFormat = GetCharFormat();
    attributes->m_charFormat.m_strFace = keptFace;
}

// ---- Paragraph formats -------------------------------------------------------------------

namespace {

// The cast relies on break-mark kinds being used by CParagraphMark elements alone. The index must
// lie within the block.
CParagraphMark* MarkAt(CTextBlock* block, int index) {
    CInlineElement* e = block->GetElement(index);
    return IsBreakMark(e->GetKind()) ? static_cast<CParagraphMark*>(e) : nullptr;
}

// Every paragraph of this top-level block that the selection touches, or the caret's
// paragraph without a selection; with all, every paragraph.
void ForEachParagraph(CTextBlock* block, BOOL all, const std::function<void(CParaFormat&)>& set) {
    const int count = block->GetCount();
    if (all) {
        for (int i = 0; i < count; ++i) {
            if (CParagraphMark* mark = MarkAt(block, i))
                set(mark->ChangeParaFormat());
        }
        return;
    }
    CTextPosition caret = block->GetCaret();
    CTextPosition anchor = block->HasSelection() ? block->GetAnchor() : block->GetCaret();
    block->LiftToTopLevel(&caret);
    block->LiftToTopLevel(&anchor);
    // Only the low end needs both bounds, as the loop starts there; the high end is just compared,
    // and the count stops the loop.
    const int low = std::clamp(std::min(caret.m_nIndex, anchor.m_nIndex), 0, count);
    const int high = std::max(caret.m_nIndex, anchor.m_nIndex);
    // A paragraph's format sits on the mark that ends it, so the walk goes on past the selection
    // to the first mark at or after its high end. With marks at 4, 9 and 15 and a selection from 2
    // to 7, the marks at 4 and 9 are set.
    for (int i = low; i < count; ++i) {
        CParagraphMark* mark = MarkAt(block, i);
        if (!mark)
            continue;
        set(mark->ChangeParaFormat());
        if (i >= high)
            break;
    }
}

} // namespace

void CTextBlock::InsertPicture(const CString& imageId, int width, int height, int transparent) {
    if (HasSelection())
        DeleteSelection();
    CElementBlock* block = CaretBlock(this, GetCaret());
    if (!block)
        return;
    // The picture gets the caret's block as its parent, which can be a nested one, so the block is
    // looked up before the picture is made.
    auto picture = std::make_unique<CPictureElement>(GetDocument(), block, imageId, width, height);
    picture->SetFormat(GetCharFormat());
    picture->SetTransparent(transparent);
    block->InsertAt(GetCaret().m_nIndex, std::move(picture));
    // The picture went in before the element at the caret, so the caret steps over it and the
    // anchor follows, leaving no range selected.
    ++ChangeCaret().m_nIndex;
    SetAnchor(GetCaret());
    Layout(0);
}

// Looks for a text frame of style 1, 2 or 8 in the range; a frame of another style does not end
// the search.
BOOL CTextBlock::HasTextFrame(BOOL all) {
    int start = 0;
    int end = 0;
    GetFrameRange(this, all, &start, &end);
    for (int i = start; i < end; ++i) {
        if (GetElement(i)->GetKind() != kElemTextFrame)
            continue;
        const int style = static_cast<CTextFrameElement*>(GetElement(i))->GetStyle();
        if (style == 1 || style == 2 || style == 8)
            return TRUE;
    }
    return FALSE;
}

// Colours every text frame in the range whatever its style, so it can also change frames that
// HasTextFrame does not report.
void CTextBlock::SetTextFrameColor(BOOL all, COLORREF colour) {
    int start = 0;
    int end = 0;
    GetFrameRange(this, all, &start, &end);
    for (int i = start; i < end; ++i) {
        if (GetElement(i)->GetKind() == kElemTextFrame)
            static_cast<CTextFrameElement*>(GetElement(i))->SetColor(colour);
    }
}

// Sets the marks, then the block's current paragraph format, then the page's. The page takes the
// whole current format, not just the alignment. Alignment 0 on a mark counts as no format in
// FormattedMarkFrom, so such a mark takes a later mark's format at the next lookup.
void CTextBlock::SetAlignment(BOOL all, BYTE alignment) {
    auto set = [alignment](CParaFormat& f) { f.m_nAlign = alignment; };
    ForEachParagraph(this, all, set);
    set(ChangeParaFormat());
    if (CPageAttributes* attributes = GetPageAttributes())
        attributes->m_paraFormat = GetParaFormat();
}

// The value is a step from 0 to 5 that GetLineGap turns into a distance, not a distance itself.
void CTextBlock::SetLineSpacing(BOOL all, BYTE spacingKind) {
    auto set = [spacingKind](CParaFormat& f) { f.m_nLineSpacing = spacingKind; };
    ForEachParagraph(this, all, set);
    set(ChangeParaFormat());
    if (CPageAttributes* attributes = GetPageAttributes())
        attributes->m_paraFormat = GetParaFormat();
}

// The indents come from the peer's steps over widths read from stored pages: they are kept
// within what a stored paragraph format may hold, so the block always loads back.
void CTextBlock::SetIndents(int firstLine, int left, int right) {
    const auto bounded = [](int indent) {
        return std::clamp(indent, -CParaFormat::kMaxIndent, CParaFormat::kMaxIndent);
    };
    // The bounded values are captured once, so the marks, the current format and the page get the
    // same numbers. Negative indents stay possible, down to minus the limit.
    auto set = [first = bounded(firstLine), left = bounded(left),
                right = bounded(right)](CParaFormat& f) {
        f.m_nFirstIndent = first;
        f.m_nLeftIndent = left;
        f.m_nRightIndent = right;
    };
    ForEachParagraph(this, FALSE, set);
    set(ChangeParaFormat());
    if (CPageAttributes* attributes = GetPageAttributes())
        attributes->m_paraFormat = GetParaFormat();
}
