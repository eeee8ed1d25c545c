// Drawing of an element block: runs of ASCII letters as whole strings, every other element by
// itself, and the underlines; characters that paint no column the device context shows are
// passed over.
#include "objects/gdi/Units.h"
#include "platform/DC.h"
#include "platform/TextBatch.h"
#include "richtext/elements/CharClass.h"
#include "richtext/elements/CharElement.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/text/ElementBlock.h"
#include "richtext/text/TextMeasure.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace {

// The columns and rows (logical, right and bottom exclusive) the device context shows; all of
// them when it tells none (no surface) or turns what it draws (a turned text box), where a
// column of the clip is no column of the text.
struct Columns {
    int left = INT_MIN;
    int right = INT_MAX;
    int top = INT_MIN;
    int bottom = INT_MAX;

    explicit Columns(CDC* dc) {
        CRect box;
        dc->GetClipBox(&box);
        if (box.IsRectEmpty() || dc->GetDeviceTransform().isRotating())
            return;
        left = box.left;
        right = box.right;
        top = box.top;
        bottom = box.bottom;
    }
    // Whether something painted from from to to (logical x), reaching reach further on each
    // side, shows.
    bool Show(long long from, long long to, long long reach) const {
        return from - reach < right && to + reach > left;
    }
    bool ShowRows(long long from, long long to, long long reach) const {
        return from - reach < bottom && to + reach > top;
    }
};

// Pixels by which px(u) + px(v) may exceed px(u + v), and px(u) - px(v) fall short of
// px(u - v), for u, v >= 0: truncation adds at most nothing, the product's rounding a pixel to
// each of the three.
constexpr int kSumRounding = 3;

// Twips bounds that tell most characters far beside the columns shown without working out
// their pixels: a box whose right (with its underline) and height, both >= 0, add up to at
// most before lies left of the columns by more than its glyph's reach; one whose left less
// its height, >= 0, is at least after lies right of them. Each is the outermost twips whose
// pixel misses the columns by the reach's screen pixels and kSumRounding.
struct TwipsColumns {
    long long before = LLONG_MIN;
    long long after = LLONG_MAX;

    TwipsColumns(const CTwipsToPixels& px, int originX, const Columns& columns) {
        const double perTwip = px.PixelsPerTwip();
        const long long reach = px.ScreenPixels(2) + kSumRounding;
        const long long last = static_cast<long long>(columns.left) - originX - reach;
        const long long first = static_cast<long long>(columns.right) - originX + reach;
        const auto pixel = [&px](long long twips) {
            return px(static_cast<int>(std::clamp<long long>(twips, 0, INT_MAX)));
        };
        // Only columns inside the pixels px gives for twips >= 0.
        const long long farthest = pixel(INT_MAX) - 2;
        if (!(perTwip > 0) || columns.left == INT_MIN || columns.right == INT_MAX ||
            last > farthest || first > farthest)
            return;
        if (last >= 0) {
            long long t = static_cast<long long>((last + 1) / perTwip);
            while (t >= 0 && pixel(t) > last)
                --t;
            while (pixel(t + 1) <= last)
                ++t;
            if (t >= 0)
                before = t;
        }
        long long t = std::max<long long>(static_cast<long long>(first / perTwip), 0);
        while (t > 0 && pixel(t - 1) >= first)
            --t;
        while (pixel(t) < first && t < INT_MAX)
            ++t;
        if (pixel(t) >= first)
            after = t;
    }
};

// What one walk over the elements draws with.
struct Paint {
    CDC* dc;
    double scale;
    CTwipsToPixels px;
    int originX;
    int originY;
    CTextMeasure* measure;
    Columns columns;
    TwipsColumns twips;
    // Where the glyphs of letters and characters wait until something else draws.
    CTextBatch* batch;
};

// How far (device units) a glyph may paint out of its box: its height (a slanted letter, a
// compressed opening mark drawn from its box's width further left), and two screen pixels (an
// underline's ends and rounding).
int GlyphReach(const CTwipsToPixels& px, const CInlineElement* e) {
    return px(e->m_nHeight) + px.ScreenPixels(2);
}

// Whether the character element may paint in the columns shown: its box, with what its
// underline covers, and its glyph's reach.
bool CharacterShows(const CTwipsToPixels& px, int originX, const Columns& columns,
                    const TwipsColumns& twips, const CInlineElement* e) {
    const long long boxRight =
        static_cast<long long>(e->m_x) + std::max<int>(e->m_nWidth, e->m_nSelWidth);
    const long long boxLeft = static_cast<long long>(e->m_x) - e->m_nWidth;
    const int height = e->m_nHeight;
    if (height >= 0 && boxRight >= 0 && boxRight + height <= twips.before)
        return false;
    if (height >= 0 && boxLeft - height >= 0 && boxLeft - height >= twips.after)
        return false;
    const long long left = originX + px(e->m_x - e->m_nWidth);
    const long long right = originX + px(e->m_x + std::max<int>(e->m_nWidth, e->m_nSelWidth));
    return columns.Show(left, right, GlyphReach(px, e));
}

// Consecutive ASCII letters of one format on one baseline, each where the one before ends (one
// line), drawn with one TextOut centred in the room layout gave them (twips). A run none of
// whose letters could paint a row shown (hidden) is only followed to its end, its letters not
// kept.
struct LetterRun {
    CString text;
    CCharFormat format;
    bool open = false;
    bool hidden = false;
    // Whether hidden was told for format, size and baseline: the runs of a line share them.
    bool told = false;
    int italic = 0;
    int size = 0;
    int x = 0;
    int width = 0;
    int baseline = 0;
    int height = 0;

    void Start(const Paint& p, const CCharElement* e) {
        open = true;
        const int newSize = e->GetScaledFontSize();
        const int newBaseline = e->GetY() + e->m_nAscent;
        x = e->m_x;
        width = e->m_nWidth;
        height = e->m_nHeight;
        text = CString();
        if (!told || newSize != size || newBaseline != baseline || !(e->GetFormat() == format)) {
            format = e->GetFormat();
            italic = format.m_bItalic || format.m_bLetterItalic;
            size = newSize;
            baseline = newBaseline;
            told = true;
            // The rows every ASCII letter of the font paints together: when they miss the rows
            // shown, so does any run of them.
            p.measure->SelectFont(p.dc, p.scale, format.m_strFace, size, format.m_bBold, italic, 0);
            int top = 0;
            int bottom = 0;
            hidden = p.dc->GetLetterRows(p.originY + p.px(baseline), &top, &bottom) &&
                     !p.columns.ShowRows(top, bottom, p.px.ScreenPixels(2));
        }
        if (!hidden)
            text += static_cast<char16_t>(e->GetCode());
    }

    void Add(const CCharElement* e) {
        if (!hidden)
            text += static_cast<char16_t>(e->GetCode());
        width += e->m_nWidth;
        height = std::max(height, e->m_nHeight);
    }

    void Flush(const Paint& p) {
        if (!open)
            return;
        open = false;
        if (hidden)
            return;
        CDC* dc = p.dc;
        const CTwipsToPixels& px = p.px;
        p.measure->SelectFont(dc, p.scale, format.m_strFace, size, format.m_bBold, italic, 0);
        // The columns first: the runs of the line being edited lie in the rows shown, most of
        // them far beside the columns, which a whole glyph height past the run tells (as for a
        // character drawn alone). Then the glyphs' own columns, with two screen pixels as for
        // the rows, where they are told.
        const CDC::TextRunExtent extent = dc->MeasureTextRun(text.GetString(), text.GetLength());
        const int room = px(width);
        const int left = p.originX + px(x) + (room - extent.width + 1) / 2;
        if (!p.columns.Show(left, static_cast<long long>(left) + extent.width,
                            px(height) + px.ScreenPixels(2)))
            return;
        if (extent.hasColumns &&
            !p.columns.Show(left + extent.left, left + extent.right, px.ScreenPixels(2)))
            return;
        const int y = p.originY + px(baseline);
        // The glyphs' own rows, with two screen pixels for hinting, antialiasing and a
        // synthesised bold.
        if (extent.hasRows &&
            !p.columns.ShowRows(y + extent.top, y + extent.bottom, px.ScreenPixels(2)))
            return;
        p.measure->SetTextColor(dc, format.m_crColor);
        dc->TextOut(left, y, text.GetString(), text.GetLength(), p.batch);
    }
};

// Whether the picture of a break mark (a paragraph mark's class) may paint in the columns and
// rows shown.
bool MarkShows(const Paint& p, const CInlineElement* e) {
    const CRect picture =
        static_cast<const CParagraphMark*>(e)->GetPictureRect(p.dc, p.scale, p.originX, p.originY);
    return p.columns.Show(picture.left, picture.right, 0) &&
           p.columns.ShowRows(picture.top, picture.bottom, 0);
}

bool IsAsciiLetterElement(const CInlineElement* e) {
    return e->GetKind() == kElemLetter &&
           IsAsciiLetter(static_cast<const CCharElement*>(e)->GetCode());
}

bool HasUnderline(const CInlineElement* e) {
    const WORD kind = e->GetKind();
    const bool underlined = (kind >= kElemSpace && kind <= kElemFullStop) ||
                            (kind >= kElemCjk && kind <= kElemCjkClosing) ||
                            (kind >= kElemPinyin && kind <= kElemUnused24) ||
                            kind == kElemDateField;
    return underlined && e->GetFormat().m_nUnderline != 0;
}

void DrawElementUnderline(const Paint& p, int offset, const CInlineElement* e) {
    int x = e->m_x;
    // A compressed CJK opening mark shows the right half of its glyph.
    if (e->GetKind() == kElemCjkOpening && e->m_nWidth == e->m_nHeight / 2)
        x -= e->m_nWidth;
    const int x0 = p.originX + p.px(x);
    const int y0 = p.originY + p.px(e->GetY() + e->m_nAscent) + offset;
    p.measure->DrawUnderline(p.dc, p.scale, e->GetFormat().m_nUnderline, x0, y0, p.px(e->m_nWidth),
                             p.px(e->m_nSelWidth), e->GetFormat().m_crColor);
}

// How far below the baseline an underline may paint: 4 screen pixels down, a double line 3
// more, a pixel's pen and a pixel for rounding; 15 twips a screen pixel at any scale.
constexpr int kUnderlineReach = 9 * 15;

} // namespace

std::pair<long long, long long> CElementBlock::PaintedRows(const CInlineElement* e) {
    const long long lineTop = e->GetLineTop();
    const long long top = std::min<long long>(lineTop, e->GetPaintedTop());
    long long bottom = std::max<long long>(lineTop + e->m_nLineHeight,
                                           static_cast<long long>(e->GetY()) + e->m_nHeight);
    if (HasUnderline(e))
        bottom = std::max<long long>(bottom, static_cast<long long>(e->GetY()) + e->m_nAscent +
                                                 kUnderlineReach);
    return {top, bottom};
}

void CElementBlock::Draw(CDC* dc, double scale, int originX, int originY, int mode,
                         CTextMeasure* measure) {
    DrawLines(dc, scale, originX, originY, mode, measure, INT_MIN, INT_MAX, INT_MAX);
}

void CElementBlock::ChildrenChanged(int index) {
    // Elements went in or out between index - 1 and index: a run moved as one either side of
    // them no longer holds its members side by side.
    for (int i = std::max(index - 1, 0); i <= index && i < GetCount(); ++i)
        GetElement(i)->BreakShiftRun();
    LinesMoved(index);
    LooksChangedFrom(index);
    if (m_nTouchedEnd > INT_MIN)
        m_nTouchedEnd = INT_MAX;
    CountStoredChange();
}

void CElementBlock::LinesMoved(int index) {
    m_nFirstMoved = std::min(m_nFirstMoved, index);
    const size_t kept = static_cast<size_t>(std::max(index, 0) / kLineChunk);
    if (kept < m_lineBottoms.size())
        m_lineBottoms.resize(kept);
}

int CElementBlock::FirstLineReaching(int top) {
    const auto lineBottom = [this](int i) {
        const CInlineElement* e = GetElement(i);
        return static_cast<long long>(e->GetLineTop()) + e->m_nLineHeight;
    };
    const auto reached = std::lower_bound(m_lineBottoms.begin(), m_lineBottoms.end(), top);
    if (reached != m_lineBottoms.end())
        return static_cast<int>(reached - m_lineBottoms.begin()) * kLineChunk;
    // The chunks after the known ones, until one reaches top; the lowest bottom so far carries
    // on from the last known chunk.
    long long lowest = m_lineBottoms.empty() ? LLONG_MIN : m_lineBottoms.back();
    for (;;) {
        const int first = static_cast<int>(m_lineBottoms.size()) * kLineChunk;
        if (first + kLineChunk > GetCount())
            return first;
        for (int i = first; i < first + kLineChunk; ++i)
            lowest = std::max(lowest, lineBottom(i));
        m_lineBottoms.push_back(lowest);
        if (lowest >= top)
            return first;
    }
}

void CElementBlock::DrawLines(CDC* dc, double scale, int originX, int originY, int mode,
                              CTextMeasure* measure, int top, int bottom, int end) {
    // A caller that brings no text context (an item drawn on its own) gets one for this paint.
    std::optional<CTextMeasure> own;
    if (!measure)
        measure = &own.emplace(GetDocument(), dc);
    CTextBatch batch;
    const CTwipsToPixels px(dc, scale);
    const Columns columns(dc);
    const Paint p{dc,      scale,   px,      originX,
                  originY, measure, columns, TwipsColumns(px, originX, columns),
                  &batch};
    const int offset = p.px.ScreenPixels(4);
    const CTextMeasure::Shown shownBefore =
        measure->SetShown({p.columns.left, p.columns.right, p.columns.top, p.columns.bottom});
    // A mark's picture reaches up out of a line lower than it: the walk ends at the first line
    // that starts further below end than the picture is high.
    const long long endOfWalk = static_cast<long long>(end) + CParagraphMark::PictureHeight();
    LetterRun run;
    for (int i = FirstLineReaching(top); i < GetCount(); ++i) {
        CInlineElement* e = GetElement(i);
        const auto lineBelowTop = [e, top] {
            return static_cast<LONGLONG>(e->GetLineTop()) + e->m_nLineHeight >= top;
        };
        // Most of the elements walked lie below the rows shown, up to the end of the walk:
        // those are told first, by the fewest fields. An element passed over ends the run of
        // letters before it, as drawing it would: a letter of the run's format on its baseline
        // has the run's top, in the rows shown.
        if (e->GetY() > bottom && e->GetPaintedTop() > bottom) {
            if (e->GetLineTop() > endOfWalk && lineBelowTop())
                break;
            if (run.open)
                run.Flush(p);
            continue;
        }
        if (!lineBelowTop()) {
            if (run.open)
                run.Flush(p);
            continue;
        }
        if (e->GetLineTop() > endOfWalk)
            break;
        if (IsAsciiLetterElement(e)) {
            const auto* letter = static_cast<const CCharElement*>(e);
            // A letter goes on the run only where the run ends: the next line on the same
            // baseline (the next column, or beside an item) starts elsewhere, and a string
            // joined across would put its letters right after the run's, off their own places.
            if (!run.open) {
                run.Start(p, letter);
            } else if (e->m_x == run.x + run.width && e->GetFormat() == run.format &&
                       e->GetY() + e->m_nAscent == run.baseline) {
                run.Add(letter);
            } else {
                run.Flush(p);
                run.Start(p, letter);
            }
        } else {
            run.Flush(p);
            const WORD kind = e->GetKind();
            if (!IsCharKind(kind)) {
                if (!IsBreakMark(kind) || MarkShows(p, e)) {
                    dc->DrawBatch(&batch);
                    e->Draw(dc, scale, originX, originY, mode, measure);
                }
            } else if (CharacterShows(p.px, originX, p.columns, p.twips, e)) {
                // A character draws its glyphs only, through the text context.
                CTextBatch* const before = measure->SetBatch(&batch);
                e->Draw(dc, scale, originX, originY, mode, measure);
                measure->SetBatch(before);
            }
        }
        if (HasUnderline(e) && CharacterShows(p.px, originX, p.columns, p.twips, e)) {
            dc->DrawBatch(&batch);
            DrawElementUnderline(p, offset, e);
        }
    }
    run.Flush(p);
    dc->DrawBatch(&batch);
    measure->SetShown(shownBefore);
    if (own)
        own->Restore(dc);
}
