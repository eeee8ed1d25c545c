#include "documents/pageset/ElementLooks.h"

#include "platform/FontFace.h"
#include "richtext/elements/CharClass.h"
#include "richtext/elements/CharElement.h"
#include "richtext/text/ElementBlock.h"

#include <algorithm>
#include <climits>
#include <memory>

namespace {

constexpr size_t kFormatsReserved = 8;
// The em (pixels) of the fonts whose glyph outlines tell how far a glyph reaches left.
constexpr int kReferenceEm = 256;
// Screen pixels a glyph's drawing may stand left of its outline's reach: its box's column
// rounding down, the outline's edge pixel, a synthesised bold at small sizes.
constexpr int kInkSlack = 3;
// How far an underline reaches left of its box: a screen pixel and its pen's half, 15 twips a
// screen pixel at any scale.
constexpr int kUnderlineLeft = 2 * 15;

} // namespace

CElementLooks::CElementLooks(const CElementBlock* block, int first, int last) {
    if (first < 0 || first > last || last >= block->GetCount())
        return;
    m_looks.reserve(static_cast<size_t>(last - first + 1));
    // A few faces and sizes take turns in most text.
    m_formats.reserve(kFormatsReserved);
    m_nLevel = block->GetLevel();
    m_storedClock = CInlineElement::StoredClock();
    for (int i = first; i <= last; ++i) {
        const CInlineElement* e = block->GetElement(i);
        WORD code = 0;
        if (!CodeOf(e, &code))
            return;
        if (m_formats.empty() || !(m_formats.back() == e->GetFormat()))
            m_formats.push_back(e->GetFormat());
        const auto [top, bottom] = CElementBlock::PaintedRows(e);
        m_looks.push_back(Look{e, e->GetKind(), code, m_formats.size() - 1, e->m_x, e->GetY(),
                               e->m_nWidth, e->m_nHeight, e->m_nAscent, e->GetLineTop(),
                               e->ScaleFontSize(m_nLevel), e->m_nLineHeight, e->m_nSelWidth, top,
                               bottom});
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

// The faces whose outlines tell how far glyphs reach left, each looked up once for the
// elements of a comparison that share its weight, slant and name: a comparison takes a few
// faces for a paragraph's worth of characters.
class CElementLooks::Faces {
public:
    const CFontFace& Get(const CCharFormat& format, bool italic) {
        // The kept looks share a format object over a stretch of one format.
        if (&format == m_lastFormat && italic == m_lastItalic)
            return *m_lastFace;
        m_lastFormat = &format;
        m_lastItalic = italic;
        m_lastFace = &Find(format, italic);
        return *m_lastFace;
    }

private:
    const CFontFace& Find(const CCharFormat& format, bool italic) {
        const bool bold = format.m_bBold != 0;
        for (const Entry& entry : m_entries) {
            if (entry.bold == bold && entry.italic == italic && entry.name == format.m_strFace)
                return *entry.face;
        }
        LOGFONT logFont{};
        logFont.lfHeight = -kReferenceEm;
        logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        logFont.lfItalic = static_cast<BYTE>(italic);
        logFont.lfCharSet = DEFAULT_CHARSET;
        const int length = std::min(format.m_strFace.GetLength(), LF_FACESIZE - 1);
        for (int i = 0; i < length; ++i)
            logFont.lfFaceName[i] = format.m_strFace[i];
        m_entries.push_back(Entry{bold, italic, format.m_strFace, CFontFace::Shared(logFont)});
        return *m_entries.back().face;
    }

    struct Entry {
        bool bold = false;
        bool italic = false;
        CString name;
        std::shared_ptr<const CFontFace> face;
    };
    std::vector<Entry> m_entries;
    const CCharFormat* m_lastFormat = nullptr;
    bool m_lastItalic = false;
    const CFontFace* m_lastFace = nullptr;
};

int CElementLooks::SizeOf::operator()() const {
    return element != nullptr ? element->GetScaledFontSize() : size;
}

long long CElementLooks::InkLeftOf(WORD kind, WORD code, const CCharFormat& format, int x,
                                   int width, int height, const SizeOf& size, Faces& faces) {
    // A space paints only its underline, from its box (less a pixel); a break mark's picture
    // stands right of its box's left.
    if (kind == kElemSpace || IsBreakMark(kind))
        return x;
    const bool glyph = (kind >= kElemLetter && kind <= kElemFullStop) ||
                       (kind >= kElemCjk && kind <= kElemCjkClosing) || kind == kElemPinyin;
    // A glyph of another face or several glyphs (symbols), or a mark's picture: within its
    // box's width and its height left of its box.
    if (!glyph)
        return static_cast<long long>(x) - width - height;
    // A compressed opening mark is drawn from a box's width further left.
    if (kind == kElemCjkOpening && width == height / 2)
        x -= width;
    const bool italic =
        format.m_bItalic || (kind == kElemLetter && IsAsciiLetter(code) && format.m_bLetterItalic);
    // Outlines scale with the font's size (they are not hinted): the reference size's columns,
    // rounded outwards, give the drawn size's.
    const int ink = faces.Get(format, italic).GetInkColumns(code).from;
    if (ink >= 0)
        return x;
    return x - (static_cast<long long>(-ink) * size() + kReferenceEm - 1) / kReferenceEm;
}

long long CElementLooks::LeftOf(WORD kind, WORD code, const CCharFormat& format, int x, int width,
                                int height, const SizeOf& size, Faces& faces) {
    const long long ink = InkLeftOf(kind, code, format, x, width, height, size, faces);
    return format.m_nUnderline != 0 ? std::min<long long>(ink, x - kUnderlineLeft) : ink;
}

CElementLooks::Reach CElementLooks::ReachOf(const CInlineElement* e, WORD code, Faces& faces) {
    const auto [top, bottom] = CElementBlock::PaintedRows(e);
    return Reach{LeftOf(e->GetKind(), code, e->GetFormat(), e->m_x, e->m_nWidth, e->m_nHeight,
                        SizeOf{e, 0}, faces),
                 top, bottom, IsLetter(e->GetKind(), code)};
}

CElementLooks::Reach CElementLooks::ReachOf(const Look& look, Faces& faces) const {
    return Reach{LeftOf(look.kind, look.code, m_formats[look.format], look.x, look.width,
                        look.height, SizeOf{nullptr, look.size}, faces),
                 look.top, look.bottom, IsLetter(look.kind, look.code)};
}

bool CElementLooks::Matches(const Look& look, const CInlineElement* e) const {
    return e->m_x == look.x && AlikeButX(look, e);
}

bool CElementLooks::AlikeButX(const Look& look, const CInlineElement* e) const {
    // Looks are kept of characters and marks only: an element of the look's kind is one too.
    const auto code = [&look, e] {
        return IsBreakMark(look.kind) ? WORD{0} : static_cast<const CCharElement*>(e)->GetCode();
    };
    const bool unchanged = e == look.element && e->GetStoredStamp() <= m_storedClock;
    return e->GetY() == look.y && e->m_nWidth == look.width && e->m_nHeight == look.height &&
           e->m_nAscent == look.ascent && e->GetLineTop() == look.lineTop &&
           e->m_nLineHeight == look.lineHeight && e->m_nSelWidth == look.selWidth &&
           (unchanged || (e->GetKind() == look.kind && code() == look.code &&
                          e->GetFormat() == m_formats[look.format]));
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
    // The differing stretches end with the elements that only moved along their line (the
    // rest of a line after a character put in or taken out), paired from their ends. All a
    // reach is worked out from but the box's left is alike (the font size too: the format and
    // the block's level), and a reach is that left plus what the rest gives: each moved
    // element reaches where its kept look did, moved as far.
    int moved = 0;
    while (block->GetLevel() == m_nLevel && same + sameAtEnd + moved < shorter &&
           AlikeButX(m_looks[kept - 1 - sameAtEnd - moved],
                     block->GetElement(last - sameAtEnd - moved)))
        ++moved;
    const int movedBefore = kept - sameAtEnd - moved;
    const int movedAfter = count - sameAtEnd - moved;
    Faces faces;
    Span span;
    for (int i = from; i < to; ++i) {
        const Reach reach = ReachOf(m_looks[i], faces);
        span.Add(reach);
        const int pair = i - movedBefore;
        if (pair >= 0 && pair < moved) {
            Reach now = reach;
            now.left += static_cast<long long>(block->GetElement(first + movedAfter + pair)->m_x) -
                        m_looks[i].x;
            span.Add(now);
        }
    }
    from = same;
    to = count - sameAtEnd;
    const auto letterAt = [&](int i) { return IsLetter(block->GetElement(first + i)); };
    while (from > 0 && letterAt(from - 1))
        --from;
    while (to < count && letterAt(to))
        ++to;
    // The letters taken in beside the differing stretch are characters; an element of another
    // kind in the stretch leaves nothing to compare, whatever was added before it. The moved
    // elements were added with their looks.
    const auto add = [&](int i) {
        const CInlineElement* e = block->GetElement(first + i);
        WORD code = 0;
        if (!CodeOf(e, &code))
            return false;
        span.Add(ReachOf(e, code, faces));
        return true;
    };
    for (int i = from; i < movedAfter; ++i) {
        if (!add(i))
            return std::nullopt;
    }
    for (int i = movedAfter + moved; i < to; ++i) {
        if (!add(i))
            return std::nullopt;
    }
    if (!span.any)
        return std::nullopt;
    long long left = span.left;
    // A run of letters drawn as one string may stand out of its room by half a pixel a letter
    // on each side (the drawn widths round otherwise than the laid-out ones).
    if (span.letters > 0)
        left -= static_cast<long long>(span.letters + 2) * pixel;
    left -= static_cast<long long>(kInkSlack) * pixel;
    const auto clamped = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    };
    return CRect(clamped(left), clamped(span.top), INT_MAX, clamped(span.bottom));
}
