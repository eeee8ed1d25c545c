#include "documents/pageset/ElementLooks.h"

#include "richtext/elements/CharClass.h"
#include "richtext/elements/CharElement.h"
#include "richtext/text/ElementBlock.h"

#include <algorithm>
#include <climits>

namespace {

constexpr size_t kFormatsReserved = 8;

} // namespace

CElementLooks::CElementLooks(const CElementBlock* block, int first, int last) {
    if (first < 0 || first > last || last >= block->GetCount())
        return;
    m_looks.reserve(static_cast<size_t>(last - first + 1));
    // A few faces and sizes take turns in most text.
    m_formats.reserve(kFormatsReserved);
    for (int i = first; i <= last; ++i) {
        const CInlineElement* e = block->GetElement(i);
        WORD code = 0;
        if (!CodeOf(e, &code))
            return;
        if (m_formats.empty() || !(m_formats.back() == e->GetFormat()))
            m_formats.push_back(e->GetFormat());
        const auto [top, bottom] = CElementBlock::PaintedRows(e);
        m_looks.push_back(Look{e->GetKind(), code, m_formats.size() - 1, e->m_x, e->m_y,
                               e->m_nWidth, e->m_nHeight, e->m_nAscent, e->m_nLineTop,
                               e->m_nLineHeight, e->m_nSelWidth, top, bottom});
    }
    m_known = true;
}

std::optional<std::pair<long long, long long>> CElementLooks::Rows() const {
    if (!m_known || m_looks.empty())
        return std::nullopt;
    std::pair<long long, long long> rows{LLONG_MAX, LLONG_MIN};
    for (const Look& look : m_looks) {
        rows.first = std::min(rows.first, look.top);
        rows.second = std::max(rows.second, look.bottom);
    }
    return rows;
}

bool CElementLooks::CodeOf(const CInlineElement* e, WORD* code) {
    const WORD kind = e->GetKind();
    if (IsBreakMark(kind)) {
        *code = 0;
        return true;
    }
    if (!IsCharKind(kind))
        return false;
    *code = static_cast<const CCharElement*>(e)->GetCode();
    return true;
}

bool CElementLooks::IsLetter(WORD kind, WORD code) {
    return kind == kElemLetter && IsAsciiLetter(code);
}

bool CElementLooks::IsLetter(const CInlineElement* e) {
    WORD code = 0;
    return CodeOf(e, &code) && IsLetter(e->GetKind(), code);
}

// A glyph reaches left of its box by less than its height (a slanted letter, a compressed
// opening mark drawn from a box's width further left).
CElementLooks::Reach CElementLooks::ReachOf(const CInlineElement* e) {
    const auto [top, bottom] = CElementBlock::PaintedRows(e);
    WORD code = 0;
    CodeOf(e, &code);
    return Reach{static_cast<long long>(e->m_x) - e->m_nWidth - e->m_nHeight, top, bottom,
                 IsLetter(e->GetKind(), code)};
}

CElementLooks::Reach CElementLooks::ReachOf(const Look& look) {
    return Reach{static_cast<long long>(look.x) - look.width - look.height, look.top, look.bottom,
                 IsLetter(look.kind, look.code)};
}

bool CElementLooks::Matches(const Look& look, const CInlineElement* e) const {
    WORD code = 0;
    return e->GetKind() == look.kind && e->m_x == look.x && e->m_y == look.y &&
           e->m_nWidth == look.width && e->m_nHeight == look.height &&
           e->m_nAscent == look.ascent && e->m_nLineTop == look.lineTop &&
           e->m_nLineHeight == look.lineHeight && e->m_nSelWidth == look.selWidth &&
           CodeOf(e, &code) && code == look.code && e->GetFormat() == m_formats[look.format];
}

std::optional<CRect> CElementLooks::ChangedIn(const CElementBlock* block, int first, int last,
                                              int pixel) const {
    if (!m_known || first < 0 || first > last || last >= block->GetCount())
        return std::nullopt;
    const int count = last - first + 1;
    const int kept = static_cast<int>(m_looks.size());
    const int shorter = std::min(count, kept);
    int same = 0;
    while (same < shorter && Matches(m_looks[same], block->GetElement(first + same)))
        ++same;
    int sameAtEnd = 0;
    while (same + sameAtEnd < shorter &&
           Matches(m_looks[kept - 1 - sameAtEnd], block->GetElement(last - sameAtEnd)))
        ++sameAtEnd;
    // The differing stretches, before and after, each with the ASCII letters next to it.
    int from = same;
    int to = kept - sameAtEnd;
    while (from > 0 && IsLetter(m_looks[from - 1].kind, m_looks[from - 1].code))
        --from;
    while (to < kept && IsLetter(m_looks[to].kind, m_looks[to].code))
        ++to;
    std::vector<Reach> reaches;
    for (int i = from; i < to; ++i)
        reaches.push_back(ReachOf(m_looks[i]));
    from = same;
    to = count - sameAtEnd;
    WORD code = 0;
    for (int i = from; i < to; ++i) {
        if (!CodeOf(block->GetElement(first + i), &code))
            return std::nullopt;
    }
    const auto letterAt = [&](int i) { return IsLetter(block->GetElement(first + i)); };
    while (from > 0 && letterAt(from - 1))
        --from;
    while (to < count && letterAt(to))
        ++to;
    for (int i = from; i < to; ++i)
        reaches.push_back(ReachOf(block->GetElement(first + i)));
    if (reaches.empty())
        return std::nullopt;
    long long left = LLONG_MAX;
    long long top = LLONG_MAX;
    long long bottom = LLONG_MIN;
    int letters = 0;
    for (const Reach& reach : reaches) {
        left = std::min(left, reach.left);
        top = std::min(top, reach.top);
        bottom = std::max(bottom, reach.bottom);
        letters += reach.letter ? 1 : 0;
    }
    // A run of letters drawn as one string may stand out of its room by half a pixel a letter
    // on each side (the drawn widths round otherwise than the laid-out ones).
    if (letters > 0)
        left -= static_cast<long long>(letters + 2) * pixel;
    const auto clamped = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    };
    return CRect(clamped(left), clamped(top), INT_MAX, clamped(bottom));
}
