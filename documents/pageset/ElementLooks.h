// CElementLooks: what decides how a stretch of laid-out elements of a text paints (kind,
// character, format, box, line), kept before an edit, and the part of the page where the same
// stretch paints differently after it. Only characters and marks are told apart this way: what
// they paint follows from their look alone.
#pragma once

#include "platform/Rect.h"
#include "richtext/elements/CharFormat.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class CElementBlock;
class CInlineElement;

class CElementLooks {
public:
    // The looks of elements first to last of block; none when one of them is neither a
    // character nor a mark.
    CElementLooks(const CElementBlock* block, int first, int last);

    // Where (twips) elements first to last of block, as they are now laid out, may paint
    // otherwise than the kept ones: the rows of the elements that differ, before and after, from
    // the left of the leftmost one (less the reach of its glyph) rightwards. A run of ASCII
    // letters at or in a difference counts whole, since it is drawn as one string centred in
    // its room. pixel: twips a screen pixel stands for, rounded up. Nothing when either
    // stretch holds an element of another kind or no element differs.
    std::optional<CRect> ChangedIn(const CElementBlock* block, int first, int last,
                                   int pixel) const;
    // The rows (top, bottom) the kept elements paint, as PaintedRows gives them; nothing when
    // they were not kept.
    std::optional<std::pair<long long, long long>> Rows() const;
    // Whether e is an ASCII letter, which is drawn with the letters beside it as one string.
    static bool IsLetter(const CInlineElement* e);

private:
    struct Look {
        // Only compared with an element later: when it is the same and stored no change since
        // the looks were taken, its kind, code and format are as they were.
        const CInlineElement* element = nullptr;
        WORD kind = 0;
        WORD code = 0;
        // In m_formats.
        size_t format = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int ascent = 0;
        int lineTop = 0;
        // The font size it is drawn in (twips).
        int size = 0;
        WORD lineHeight = 0;
        WORD selWidth = 0;
        long long top = 0;
        long long bottom = 0;
    };
    // Where a glyph may paint: from left (twips) rightwards, in rows top to bottom.
    struct Reach {
        long long left = 0;
        long long top = 0;
        long long bottom = 0;
        bool letter = false;
    };
    // The reaches of the differing elements taken together.
    struct Span {
        long long left = LLONG_MAX;
        long long top = LLONG_MAX;
        long long bottom = LLONG_MIN;
        int letters = 0;
        bool any = false;
        void Add(const Reach& reach) {
            left = std::min(left, reach.left);
            top = std::min(top, reach.top);
            bottom = std::max(bottom, reach.bottom);
            letters += reach.letter ? 1 : 0;
            any = true;
        }
    };
    class Faces;
    // The font size (twips) a glyph is drawn in: an element's, read only when asked (most
    // glyphs stand within their box and never need it), or a kept look's.
    struct SizeOf {
        const CInlineElement* element = nullptr;
        int size = 0;
        int operator()() const;
    };
    // The element's character code; false when it is neither a character nor a mark.
    static bool CodeOf(const CInlineElement* e, WORD* code);
    static bool IsLetter(WORD kind, WORD code);
    // code: the element's, as CodeOf gives it.
    static Reach ReachOf(const CInlineElement* e, WORD code, Faces& faces);
    Reach ReachOf(const Look& look, Faces& faces) const;
    // The left (twips) of what the glyph of a character element with box left x may paint:
    // for a single glyph of its own code in its format (letters, figures, marks, Chinese
    // characters, pinyin), its outline at the element's size (twips), nothing left of the box
    // for a space or a break mark, else less than its box's height left of it.
    static long long InkLeftOf(WORD kind, WORD code, const CCharFormat& format, int x, int width,
                               int height, const SizeOf& size, Faces& faces);
    // As InkLeftOf, with what an underline paints left of the box.
    static long long LeftOf(WORD kind, WORD code, const CCharFormat& format, int x, int width,
                            int height, const SizeOf& size, Faces& faces);
    bool Matches(const Look& look, const CInlineElement* e) const;
    // Whether e, an element of the block the looks were taken of, looks as the look did but
    // for its box's left.
    bool AlikeButX(const Look& look, const CInlineElement* e) const;

    bool m_known = false;
    // The level of the block the looks were taken of, which scales its font sizes.
    int m_nLevel = 0;
    // The stored-change clock when the looks were taken.
    uint64_t m_storedClock = 0;
    std::vector<Look> m_looks;
    // The formats of the looks, each once for a stretch that shares it.
    std::vector<CCharFormat> m_formats;
};
