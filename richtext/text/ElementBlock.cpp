/*
 * Keeps a list of inline elements as a named block and works on it as a whole: it reads and writes
 * the elements, passes measuring and formatting on to each, extracts plain text and turns points
 * into text positions. Loading has two stages: ReadBlock builds a complete record on the side,
 * then CommitBlock replaces the block's contents with it. Positions name a block and an index in
 * it, so FindBlock and the hit tests descend through the elements into nested blocks. A top-level
 * block answers any point with its nearest element, while a nested one reports a miss.
 */
#include "richtext/text/ElementBlock.h"

#include "objects/gdi/FileUtils.h"
#include "platform/Archive.h"
#include "richtext/elements/CharElement.h"
#include "richtext/elements/DateField.h"
#include "richtext/elements/TextElementFactory.h"

#include <cmath>
#include <cstdlib>

namespace {

// Smallest stored element: its type code and a schema-1 format index.
constexpr ULONGLONG kMinElementBytes = 2;

// The squares are summed as doubles, so distant points cannot overflow an int. The root is
// truncated: offsets 3 and 4 give 5, offsets 1 and 1 give 1, so slightly different distances can
// compare equal.
int PointDistance(const CPoint& a, int x, int y) {
    const double dx = a.x - x;
    const double dy = a.y - y;
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

} // namespace

// The block starts with a newly generated name, because text positions find their block by name
// alone.
CElementBlock::CElementBlock(CIkoDoc* document, CBoardObject* parent, BYTE level)
    : CElementContainer(document, parent), m_strBlockName(NewGuidName()), m_nBlockLevel(level) {}

CElementBlock::~CElementBlock() = default;

std::vector<std::unique_ptr<CInlineElement>> CElementBlock::ReadElements(CArchive& ar, int schema) {
    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Checked before the reserve, so a damaged count cannot ask for a huge allocation: a count of
    // 1000 needs at least 2000 bytes and fails when 1500 remain. The product is taken in 64 bits,
    // where no int count can overflow it.
    if (static_cast<ULONGLONG>(count) * kMinElementBytes > ar.RemainingBytes())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    std::vector<std::unique_ptr<CInlineElement>> elements;
    elements.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        WORD type = 0;
        ar >> type;
        std::unique_ptr<CInlineElement> element = CreateTextElement(type, this);
        if (!element)
            AfxThrowArchiveException(CArchiveException::badClass);
        element->Load(ar, schema);
        elements.push_back(std::move(element));
    }
    return elements;
}

void CElementBlock::Load(CArchive& ar, int schema) {
    // The record is read in full first: if reading throws, the block still has its old name, level
    // and elements.
    CommitBlock(ReadBlock(ar, schema));
}

CElementBlock::BlockRecord CElementBlock::ReadBlock(CArchive& ar, int schema) {
    BlockRecord record{GetName(), GetLevel(), {}};
    // Under other schemas the record starts at the element count, and the block's own name and
    // level stay.
    if (schema >= 1 && schema <= 3) {
        CString stored;
        ar >> stored >> record.level;
        // The stored name is read under schema 3 too, to move the archive on to the level, and is
        // then dropped.
        if (schema != 3)
            record.name = stored;
        if (record.level > kMaxLevel)
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
    record.elements = ReadElements(ar, schema);
    return record;
}

void CElementBlock::CommitBlock(BlockRecord&& record) {
    SetName(record.name);
    SetLevel(record.level);
    DeleteAll();
    for (auto& element : record.elements)
        Add(std::move(element));
}

int CElementBlock::BlockRecord::CountAt(const CTextPosition& position) const {
    // Compared with the record's name, not the block's, since the two can differ until the record
    // is committed.
    if (position.m_strBlock == name)
        return static_cast<int>(elements.size());
    for (const auto& element : elements) {
        if (const CElementBlock* nested = element->FindBlock(position))
            return nested->GetCount();
    }
    return -1;
}

void CElementBlock::Store(CArchive& ar, int schema) {
    const int count = GetCount();
    ar.WriteRecord(GetName(), GetLevel(), count);
    for (int i = 0; i < count; ++i)
        static_cast<CInlineElement*>(GetAt(i))->StoreWithKind(ar, schema);
}

void CElementBlock::RegisterFormats(int mode) {
    for (int i = 0; i < GetCount(); ++i)
        GetElement(i)->RegisterFormats(mode);
}

void CElementBlock::MarkImagesUsed(int mode) {
    for (int i = 0; i < GetCount(); ++i)
        GetElement(i)->MarkImagesUsed(mode);
}

void CElementBlock::Measure() {
    for (int i = 0; i < GetCount(); ++i)
        GetElement(i)->Measure();
    // Measuring can alter every element, so the whole block counts as touched and as looking
    // different from index 0 on.
    ElementsTouchedBefore(GetCount());
    LooksChangedFrom(0);
}

void CElementBlock::SetPosition(int, int) {}

void CElementBlock::ApplyFormat(WORD attribute, const CString& face, WORD size, BYTE letterItalic,
                                BYTE bold, BYTE italic, BYTE underline, COLORREF colour) {
    for (int i = 0; i < GetCount(); ++i)
        GetElement(i)->ApplyFormat(attribute, face, size, letterItalic, bold, italic, underline,
                                   colour);
}

BYTE CElementBlock::GetChildLevel() const {
    return GetLevel() >= 1 && GetLevel() <= kMaxLevel ? GetLevel() : BYTE(1);
}

void CElementBlock::LoadElements(CArchive& ar, int schema, int* position) {
    std::vector<std::unique_ptr<CInlineElement>> elements = ReadElements(ar, schema);
    // A copied range never carries the end-of-text mark: the block keeps exactly one.
    for (const auto& element : elements) {
        if (element->GetKind() == kElemEndOfText)
            AfxThrowArchiveException(CArchiveException::badClass);
    }
    // All checks come before the first insertion, so a rejected range leaves both the block and
    // *position as they were. A position equal to the count is valid and appends.
    if (*position < 0 || *position > GetCount())
        AfxThrowArchiveException(CArchiveException::badIndex);
    for (auto& element : elements)
        InsertAt((*position)++, std::move(element));
}

void CElementBlock::StoreElements(CArchive& ar, int start, int n) {
    ar << n;
    // Always written in the schema 3 form, so the range has to be loaded with that schema. The
    // caller keeps start and n within the block.
    for (int i = start; i < start + n; ++i)
        GetElement(i)->StoreWithKind(ar, 3);
}

// Offsets in the result are not element indices: a date field adds its whole text, and symbols and
// nested groups add nothing.
CString CElementBlock::GetText(int start, int end) const {
    CString text;
    for (int i = start; i < end; ++i) {
        const CInlineElement* element = GetElement(i);
        const WORD kind = element->GetKind();
        if (kind == kElemParagraph || kind == kElemPageBreak)
            text += u'\n';
        else if (kind == kElemDateField)
            text += static_cast<const CDateField*>(element)->GetText();
        else if (IsCharKind(kind) && kind != kElemSymbol && kind != kElemUnused19)
            text += static_cast<char16_t>(static_cast<const CCharElement*>(element)->GetCode());
    }
    return text;
}

int CElementBlock::MoveElementsFrom(CElementBlock* other, int index) {
    const int count = other->GetCount();
    for (int i = 0; i < count; ++i) {
        // Detaching shifts the rest down, so the next element is always at 0. The end-of-text mark
        // has to be the last one: put back at 0, it would be taken again by any further turn. With
        // a, b and the mark moved to index 4, a lands at 4, b at 5, and 3 is returned although two
        // moved.
        std::unique_ptr<CBoardObject> child = other->DetachAt(0);
        auto* element = static_cast<CInlineElement*>(child.get());
        if (element->GetKind() == kElemEndOfText) {
            other->InsertAt(0, std::move(child));
            continue;
        }
        element->SetParent(this);
        InsertAt(index + i, std::move(child));
    }
    return count;
}

CElementBlock* CElementBlock::FindBlock(const CTextPosition& position) {
    if (position.m_strBlock == GetName())
        return this;
    for (int i = 0; i < GetCount(); ++i) {
        if (CElementBlock* found = GetElement(i)->FindBlock(position))
            return found;
    }
    return nullptr;
}

BOOL CElementBlock::HitTestElements(int x, int y, CTextPosition* out) {
    const int last = GetCount() - 1;
    // A nested block leaves its element 0 out of hit testing.
    for (int i = IsTopLevel() ? 0 : 1; i <= last; ++i) {
        CInlineElement* element = GetElement(i);
        const CRect box = element->GetRect();
        if (!box.PtInRect(CPoint(x, y)))
            continue;
        // The element gets the first try, so a point inside a nested block yields a position in
        // that block rather than in this one.
        if (element->HitTest(x, y, out))
            return TRUE;
        out->m_strBlock = GetName();
        out->m_nIndex = i;
        // The right half of a box means the position after the element: for a box from 100 to 140,
        // x = 120 already gives the next index. The last element is excepted, so the index never
        // passes it.
        if (i != last && x >= (box.left + box.right) / 2)
            ++out->m_nIndex;
        return TRUE;
    }
    return IsTopLevel() ? HitTestNearest(x, y, out) : FALSE;
}

BOOL CElementBlock::HitTestNearest(int x, int y, CTextPosition* out) {
    const int first = IsTopLevel() ? 0 : 1;
    out->m_strBlock = GetName();
    out->m_nIndex = first;
    if (first >= GetCount())
        return TRUE;
    const CPoint start = GetElement(first)->GetCenter();
    int bestVertical = std::abs(start.y - y);
    int bestDistance = PointDistance(start, x, y);
    bool lineFound = false;
    for (int i = first; i < GetCount(); ++i) {
        const CInlineElement* element = GetElement(i);
        const CPoint c = element->GetCenter();
        const int distance = PointDistance(c, x, y);
        const int top = element->GetLineTop();
        // Both ends count, so a y on the border of two touching lines belongs to both and the
        // distance decides.
        if (y >= top && y <= top + element->m_nLineHeight) {
            // The first element on a line at the point's height replaces any earlier choice,
            // however near that was; after it only a strictly nearer one on such a line does, and
            // a tie keeps the earlier element.
            if (!lineFound || distance < bestDistance) {
                out->m_nIndex = i;
                bestDistance = distance;
            }
            lineFound = true;
        } else if (!lineFound) {
            const int vertical = std::abs(c.y - y);
            if (vertical < bestVertical) {
                out->m_nIndex = i;
                bestVertical = vertical;
                bestDistance = distance;
            } else if (vertical == bestVertical) {
                out->m_nIndex = i;
                if (distance <= bestDistance)
                    bestDistance = distance;
            }
        }
    }
    return TRUE;
}
