/*
 * Lays out the elements of a block as one line in two passes. Measure sizes the elements and
 * derives the line's height, ascent and width from them; SetPosition then turns those results into
 * absolute positions, so it needs a Measure made after the last change. Sums run in long long and
 * are clamped only when stored, which keeps damaged or huge element sizes from overflowing an int.
 */
#include "richtext/elements/InlineGroup.h"

#include "platform/Archive.h"
#include "richtext/elements/FontMetrics.h"
#include "richtext/elements/GroupStartMark.h"
#include "richtext/elements/ParagraphMark.h"

#include <algorithm>
#include <climits>

namespace {

int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Negative sums become 0 and large ones stop at kMaxExtent, so later additions to an extent still
// fit an int.
int ClampExtent(long long v) {
    return static_cast<int>(std::clamp<long long>(v, 0, CInlineGroup::kMaxExtent));
}

} // namespace

CInlineGroup::CInlineGroup(CIkoDoc* document, CBoardObject* parent, BYTE level)
    : CElementBlock(document, parent, level) {}

CInlineGroup::~CInlineGroup() = default;

// The order matters: Load accepts a group only with the start mark first and the end-of-text mark
// last.
void CInlineGroup::InitEmpty(const CCharFormat& format) {
    auto start = std::make_unique<CGroupStartMark>(GetDocument(), this);
    start->SetFormat(format);
    auto end = std::make_unique<CParagraphMark>(GetDocument(), this, kElemEndOfText);
    end->SetFormat(format);
    Add(std::move(start));
    Add(std::move(end));
}

void CInlineGroup::MeasureElements() {
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        CInlineElement* e = GetElement(i);
        e->Measure();
        const WORD kind = e->GetKind();
        // Neighbours are compared by kind, not width, so halving one mark never affects the next
        // test. Three opening marks of 240 become 240, 120, 120; three closing ones become 120,
        // 120, 240.
        if (kind == kElemCjkOpening && i > 0 && GetElement(i - 1)->GetKind() == kElemCjkOpening)
            e->m_nWidth /= 2;
        else if (kind == kElemCjkClosing && i + 1 < count &&
                 GetElement(i + 1)->GetKind() == kElemCjkClosing)
            e->m_nWidth /= 2;
    }
}

void CInlineGroup::Measure() {
    MeasureElements();
    long long width = 0;
    int height = 0;
    int ascent = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const CInlineElement* e = GetElement(i);
        width += e->m_nWidth;
        // Until some element has given the line a height, the next one seeds both values.
        if (height == 0) {
            height = ClampExtent(e->m_nHeight);
            ascent = ClampExtent(e->m_nAscent);
        }
        // The part of the element below the shared baseline, then the part above it.
        height = std::max(
            height, ClampExtent(static_cast<long long>(e->m_nHeight) + ascent - e->m_nAscent));
        // A taller ascent moves the baseline down and the line grows by the difference. With
        // height/ascent pairs 300/240, 400/200 and 320/300, the line goes 300/240, then 440/240,
        // then 500/300.
        if (e->m_nAscent > ascent) {
            height = ClampExtent(static_cast<long long>(height) + e->m_nAscent - ascent);
            ascent = ClampExtent(e->m_nAscent);
        }
    }
    m_nHeight = height;
    m_nAscent = ascent;
    long long x = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CInlineElement* e = GetElement(i);
        // These positions are relative to the group's left and top edges until SetPosition
        // replaces them.
        e->m_x = ClampToInt(x);
        e->SetY(ClampToInt(static_cast<long long>(ascent) - e->m_nAscent));
        e->SetLineTop(m_y);
        x += e->m_nWidth;
    }
    if (width == 0 && GetCount() > 0)
        width = GetElement(0)->GetFontHeight() / 2;
    m_nWidth = ClampExtent(width);
}

void CInlineGroup::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
    long long left = x;
    for (int i = 0; i < GetCount(); ++i) {
        CInlineElement* e = GetElement(i);
        e->SetLineTop(y);
        e->m_nLineHeight = static_cast<WORD>(m_nHeight);
        e->m_nSelWidth = static_cast<WORD>(e->m_nWidth);
        // Adding the difference of ascents puts every baseline at y + m_nAscent: with y 1000 and a
        // line ascent of 300, an element of ascent 240 starts at 1060.
        e->SetPosition(ClampToInt(left),
                       ClampToInt(static_cast<long long>(y) + m_nAscent - e->m_nAscent));
        left += e->m_nWidth;
    }
}

int CInlineGroup::GetNestingDepth(const CElementBlock* block) {
    int depth = 0;
    // A group's parent is its frame, and the frame's parent is the block holding that frame. The
    // walk ends at kMaxNesting + 1, which is enough to tell that the limit is passed; a null block
    // gives 0.
    while (block && dynamic_cast<const CInlineGroup*>(block) && depth <= kMaxNesting) {
        ++depth;
        const CBoardObject* frame = block->GetParentObject();
        block = frame ? dynamic_cast<const CElementBlock*>(frame->GetParentObject()) : nullptr;
    }
    return depth;
}

void CInlineGroup::Load(CArchive& ar, int schema) {
    BlockRecord record = ReadBlock(ar, schema);
    const auto& elements = record.elements;
    // The size test comes first because front() and back() need a non-empty list, and one element
    // cannot be both marks. Throwing before CommitBlock leaves the group as it was.
    if (elements.size() < 2 || elements.front()->GetKind() != kElemGroupStart ||
        elements.back()->GetKind() != kElemEndOfText)
        AfxThrowArchiveException(CArchiveException::badClass);
    CommitBlock(std::move(record));
}
