// The line machinery of CTextBlock: measuring, break opportunities, word collection, line
// placement, the box layout and the paragraph-format lookup.
#include "documents/document/IkoDoc.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/text/TextBlock.h"

#include <algorithm>

namespace {

// What placing a line writes into an element.
struct PlacedLook {
    int x;
    int y;
    int lineTop;
    int lineHeight;
    int selWidth;
    // The element's own width is not part of the look. Code that changes a width, such as the
    // removal of line-end spaces in PlaceLine, therefore has to call LooksChangedFrom itself.
    static PlacedLook Of(const CInlineElement* e) {
        return {e->m_x, e->GetY(), e->GetLineTop(), e->m_nLineHeight, e->m_nSelWidth};
    }
    bool operator==(const PlacedLook&) const = default;
};

// Letters and digits keep their measured width in a justified line, so that words are not pulled
// apart; the other elements take up the room.
bool IsLetterOrDigit(WORD kind) {
    return kind == kElemLetter || kind == kElemDigit;
}

// How much wider each stretchable element gets: 1100 of room over 1000 of width gives 1.1. The
// factor is 1 for other alignments and when nothing is left to fill or stretch, which also keeps
// the division from a zero divisor.
double StretchFactor(int alignment, int fill, int stretchable) {
    return alignment == CParaFormat::alignJustify && fill > 0 && stretchable > 0
               ? static_cast<double>(fill) / static_cast<double>(stretchable)
               : 1.0;
}

// A space at a board paragraph's start is as wide as it is high.
void MeasureSpace(CInlineElement* space, bool wideLeading) {
    // The height is known only after Measure, so the wide width is set afterwards.
    space->Measure();
    if (wideLeading)
        space->m_nWidth = space->m_nHeight;
}

} // namespace

// The distance between two lines of a paragraph. LayoutBox puts half of it above the first line
// and below the last. A kind outside 0 to 5 gives no gap.
int CTextBlock::GetLineGap(int spacingKind) {
    static const int kGaps[] = {0, 70, 140, 210, 280, 420};
    return spacingKind >= 0 && spacingKind <= 5 ? kGaps[spacingKind] : 0;
}

// The block's start counts as a paragraph's start, so index 0 and a run of spaces from the
// beginning give true.
bool CTextBlock::OnlySpacesBefore(int index) {
    for (int i = index - 1; i >= 0; --i) {
        const WORD kind = GetElement(i)->GetKind();
        if (kind != kElemSpace)
            return IsParagraphEnd(kind);
    }
    return true;
}

void CTextBlock::MeasureElements(int start, int end) {
    // A range that is empty or reaches outside the block is refused whole, not clamped.
    if (start < 0 || start >= end || end > GetCount())
        return;
    ElementsTouchedBefore(end);
    LooksChangedFrom(start);
    const bool boardDocument = GetDocument() && GetDocument()->IsWordDoc();
    // Whether only spaces lie between the current element and its paragraph start.
    bool leading = OnlySpacesBefore(start);
    // A break mark takes the format of the last other element before it (of the first element
    // when there is none in the range).
    const CCharFormat* running = &GetElement(start)->GetFormat();
    // Goes forward once, carrying the running format and the leading state from element to
    // element, so the order cannot be changed.
    for (int i = start; i < end; ++i) {
        CInlineElement* element = GetElement(i);
        const WORD kind = element->GetKind();
        if (IsBreakMark(kind))
            element->SetFormat(*running);
        else
            running = &element->GetFormat();
        // A space leaves the leading state alone: with two spaces at a paragraph's start, both are
        // wide. The first other element ends it.
        if (kind == kElemSpace) {
            MeasureSpace(element, leading && boardDocument);
            continue;
        }
        element->Measure();
        if (kind == kElemCjkOpening) {
            // The second of two CJK openings is halved, by looking back even beyond the range.
            // Measure has just set the full width, so measuring again does not halve twice.
            if (i > 0 && GetElement(i - 1)->GetKind() == kElemCjkOpening)
                element->m_nWidth /= 2;
        } else if (kind == kElemCjkClosing) {
            // A closing looks ahead, and only within the range: the last element of a range keeps
            // its full width even if another closing follows. Callers measuring a part must extend
            // the range over such a run.
            if (i + 1 < end && GetElement(i + 1)->GetKind() == kElemCjkClosing)
                element->m_nWidth /= 2;
        }
        leading = IsParagraphEnd(kind);
    }
}

// PlaceLine sets spaces at the ends and starts of lines to width 0; this gives them back their
// measured width before lines are broken anew. The range is clamped. When a restored list is
// given, it receives the indices of the spaces that got a width back.
void CTextBlock::MeasureCollapsedSpaces(int start, int end, std::vector<int>* restored) {
    start = std::max(start, 0);
    end = std::min(end, GetCount());
    if (start < end && !restored)
        ElementsTouchedBefore(end);
    const bool boardDocument = GetDocument() && GetDocument()->IsWordDoc();
    bool leading = start < end && OnlySpacesBefore(start);
    for (int i = start; i < end; ++i) {
        CInlineElement* element = GetElement(i);
        const WORD kind = element->GetKind();
        if (kind != kElemSpace) {
            leading = IsParagraphEnd(kind);
            continue;
        }
        // Width 0 marks a collapsed space. Others are left as they are, and either way the leading
        // state continues.
        if (element->m_nWidth != 0)
            continue;
        LooksChangedFrom(i);
        MeasureSpace(element, leading && boardDocument);
        if (restored && element->m_nWidth != 0)
            restored->push_back(i);
    }
}

// The elements from first up to end are new. The result is the range MeasureElements must go over,
// or nothing when measuring within the given range would not be enough. At least one element has
// to follow the new ones inside the range.
std::optional<std::pair<int, int>>
CTextBlock::MeasuresChangedByInsertion(int first, int end, int rangeFirst, int rangeEnd) const {
    if (rangeFirst < 0 || rangeFirst > first || first > end || end >= rangeEnd ||
        rangeEnd > GetCount())
        return std::nullopt;
    const auto kind = [this](int i) { return GetElement(i)->GetKind(); };
    // The element before the new ones: a CJK closing halves by what follows it, and a new
    // break mark takes its format. Measuring from it also starts the running format right.
    int from = first;
    // When the element before is itself a break mark, measuring starts at the new elements. If the
    // first of those is a mark too, its format would come from further back, so no range is given.
    if (first > rangeFirst && !IsBreakMark(kind(first - 1)))
        from = first - 1;
    else if (first > rangeFirst && IsBreakMark(kind(first)))
        return std::nullopt;
    // The element after them (a CJK opening halves after another), and the spaces and marks
    // that follow it: a space at a paragraph's start is wider, a break mark takes the format
    // before it. A CJK closing last is measured with what follows it.
    int to = end + 1;
    // Example: one letter is put in at 10 after another letter, followed by a letter at 11, a
    // space at 12, a mark at 13 and a letter at 14. The end starts at 12 and passes 13 to stop at
    // 14, giving 9 to 14.
    while (to < rangeEnd &&
           (kind(to) == kElemSpace || IsBreakMark(kind(to)) || kind(to - 1) == kElemCjkClosing))
        ++to;
    return std::pair{from, to};
}

// Finds, around the new elements from first up to end, how far a new layout may reach and where
// the flow of lines starts. The span stays plain only while every element scanned is a character
// or a break mark.
CTextBlock::InsertionSpan CTextBlock::InsertionSpanOf(int first, int end) const {
    InsertionSpan span;
    const auto plain = [](WORD kind) { return IsBreakMark(kind) || IsCharKind(kind); };
    // The ends of the three paragraphs before first, nearest first (-1: none).
    int ends[3] = {-1, -1, -1};
    int found = 0;
    for (int i = std::min(first, GetCount()) - 1; i >= 0 && found < 3; --i) {
        const WORD kind = GetElement(i)->GetKind();
        span.plain = span.plain && plain(kind);
        if (IsParagraphEnd(kind))
            ends[found++] = i;
    }
    // With paragraph ends at 4, 9 and 14 and first at 17, the range starts at 5, after the third
    // end back. With fewer than three ends it starts at 0, since -1 plus 1 is 0.
    span.rangeFirst = ends[2] + 1;
    // Right behind a paragraph's end the flow starts one paragraph earlier: for the same ends,
    // first at 17 gives 15 but first at 15 gives 10.
    span.flowStart = ends[0] + 1 == first && first > 0 ? ends[1] + 1 : ends[0] + 1;
    for (int i = std::max(first, 0); i < std::min(end, GetCount()); ++i)
        span.plain = span.plain && plain(GetElement(i)->GetKind());
    span.rangeEnd = GetCount();
    found = 0;
    for (int i = std::max(end, 0); i < GetCount(); ++i) {
        const WORD kind = GetElement(i)->GetKind();
        span.plain = span.plain && plain(kind);
        // The range takes in the second paragraph end at or after the new elements, the same reach
        // as GetLayoutEnd.
        if (IsParagraphEnd(kind) && ++found == 2) {
            span.rangeEnd = i + 1;
            break;
        }
    }
    return span;
}

// The flow start alone, by the same rule as in InsertionSpanOf: the start of the paragraph at the
// index, or of the one before when the index is itself a paragraph's start.
int CTextBlock::InsertionFlowStart(int index) {
    const auto paragraphStart = [this](int i) {
        while (i > 0 && !IsParagraphEnd(GetElement(i - 1)->GetKind()))
            --i;
        return i;
    };
    const int start = paragraphStart(index);
    return start == index && index > 0 ? paragraphStart(index - 1) : start;
}

namespace {

// The break class an element of the kind leaves after class c, and whether a break may come
// before it.
[[gnu::always_inline]] inline int BreakClassAfter(int c, WORD kind, bool* breakBefore) {
    *breakBefore = false;
    // Classes: 0 at a paragraph's start, 1 after a closing, 2 after an opening, 3 after a CJK
    // character or an object, 4 after a letter or symbol, 5 after a digit, 6 after spaces. No kind
    // may break after class 2, so an opening stays with what follows it.
    switch (kind) {
    case kElemPageBreak:
    case kElemEndOfText:
    case kElemParagraph:
        return 0;
    case kElemSpace:
        // Spaces after an opening or closing do not hide it. Otherwise the first space stays with
        // the word before it and a break is possible only before the next space or word.
        if (c == 1 || c == 2)
            return c;
        *breakBefore = c == 6;
        return 6;
    case kElemLetter:
    case kElemSymbol:
    case kElemSymbolFace:
        *breakBefore = c != 2 && c != 4;
        return 4;
    // No break comes before a closing, so it is never parted from the element ahead of it by these
    // rules.
    case kElemClosing:
    case kElemCjkPercent:
    case kElemCjkClosing:
    case kElemUnitSign:
        return 1;
    case kElemOpening:
    case kElemCjkCurrency:
    case kElemCjkOpening:
    case kElemUnused24:
        *breakBefore = c != 2;
        return 2;
    case kElemDigit:
        *breakBefore = c != 2 && c != 5;
        return 5;
    case kElemFullStop:
        // After a digit the stop counts as part of the number, so the class stays 5 and 3.14 has
        // no break inside. Elsewhere it acts as a closing.
        return c == 5 ? 5 : 1;
    case kElemCjk:
    case kElemGroupStart:
    case kElemDateField:
    case kElemPicture:
    case kElemTextFrame:
        *breakBefore = c != 2;
        return 3;
    default:
        return c;
    }
}

// One more than the highest class above. A new class must raise it, or BreakClassesRestartAt would
// not test it.
constexpr int kBreakClasses = 7;

} // namespace

// The class starts at 0, so start should be a paragraph's start or an element where the classes
// restart. Elements before from are only read to build up the class; their flags stay.
void CTextBlock::ComputeBreakClasses(int start, int end, int from, std::vector<int>* cleared) {
    int c = 0;
    bool breakBefore = false;
    const int last = std::min(end, GetCount());
    int i = std::max(start, 0);
    for (; i < std::min(from, last); ++i)
        c = BreakClassAfter(c, GetElement(i)->GetKind(), &breakBefore);
    for (; i < last; ++i) {
        CInlineElement* element = GetElement(i);
        c = BreakClassAfter(c, element->GetKind(), &breakBefore);
        // A flag can also come from MeasureWord, which cuts a long word where these rules allow no
        // break. Recomputing removes such a flag, and the list tells the caller which elements
        // lost one.
        if (cleared && element->m_bBreakBefore && !breakBefore)
            cleared->push_back(i);
        element->m_bBreakBefore = breakBefore ? 1 : 0;
    }
}

// True when the class after this kind does not depend on the class before it, so that a
// computation may start there. A letter leads to 4 from every class; a space does not qualify, as
// it keeps 1 and 2. Whether a break may come before the element itself can still depend on what
// precedes it.
bool CTextBlock::BreakClassesRestartAt(WORD kind) {
    bool breakBefore = false;
    const int after = BreakClassAfter(0, kind, &breakBefore);
    for (int c = 1; c < kBreakClasses; ++c) {
        if (BreakClassAfter(c, kind, &breakBefore) != after)
            return false;
    }
    return true;
}

// Measures the next unbreakable piece and returns the index after it. For "ab cd" with a break
// allowed before a and c, the piece is "ab" with its space, and the result is 3. If the block ends
// without a mark, the end kind stays as the caller set it.
int CTextBlock::ScanLine(int start, int* width, int* height, int* ascent, int* endKind,
                         int* otherCount, int* spaceCount, int maxWidth) {
    *width = *height = *ascent = *otherCount = *spaceCount = 0;
    bool flagMet = false;
    int i = start;
    for (; i < GetCount(); ++i) {
        const CInlineElement* element = GetElement(i);
        const WORD kind = element->GetKind();
        // A break mark belongs to the line it ends. It counts as 1 wide and enters the height, but
        // is neither a space nor another element in the counts.
        if (IsBreakMark(kind)) {
            *width += 1;
            LineState::TakeIn(height, ascent, element->m_nHeight, element->m_nAscent);
            *endKind = kind == kElemEndOfText   ? lineEndText
                       : kind == kElemParagraph ? lineEndParagraph
                                                : lineEndPage;
            return i + 1;
        }
        // The first flag met normally belongs to the piece's own start; the second one starts the
        // next piece.
        if (element->m_bBreakBefore) {
            if (flagMet) {
                *endKind = lineEndWrap;
                return i;
            }
            flagMet = true;
        }
        *width += element->m_nWidth;
        LineState::TakeIn(height, ascent, element->m_nHeight, element->m_nAscent);
        ++*(kind == kElemSpace ? spaceCount : otherCount);
        // A piece already too wide is not measured to its end. Its width exceeds the room, so
        // LayoutBox takes the overflow path and never uses this end kind to finish a line.
        if (*width > maxWidth && i > start) {
            *endKind = lineEndScanStopped;
            return i + 1;
        }
    }
    return i;
}

// Takes as many elements as fit from a piece too long for a line. The first is taken even if it is
// too wide, so the layout always moves on.
int CTextBlock::MeasureWord(int start, int* width, int* height, int* ascent, int* endKind,
                            int* otherCount, int* spaceCount, int maxWidth) {
    *otherCount = *spaceCount = 0;
    const CInlineElement* first = GetElement(start);
    *width = first->m_nWidth;
    *height = first->m_nHeight;
    *ascent = first->m_nAscent;
    ++*(first->GetKind() == kElemSpace ? spaceCount : otherCount);
    int i = start + 1;
    for (; i < GetCount(); ++i) {
        CInlineElement* element = GetElement(i);
        const WORD kind = element->GetKind();
        if (IsBreakMark(kind)) {
            *endKind = lineEndWrap;
            return i;
        }
        // The width stays below the limit: with room for 100 and elements of 30, three are taken
        // and the fourth is cut off. Its flag makes ScanLine see a break there.
        if (*width + element->m_nWidth >= maxWidth) {
            element->m_bBreakBefore = 1;
            *endKind = lineEndWrap;
            return i;
        }
        *width += element->m_nWidth;
        LineState::TakeIn(height, ascent, element->m_nHeight, element->m_nAscent);
        ++*(kind == kElemSpace ? spaceCount : otherCount);
    }
    return i;
}

// Gives the elements of one line their places, and returns 1 if it left them alone or 0 if it
// placed them. Widths must be measured before, as right and centred lines are shifted by the room
// left over.
int CTextBlock::PlaceLine(const LinePlacement& line, bool force, int stableFrom) {
    const int start = line.start;
    const int end = line.end;
    const int otherCount = line.metrics.others;
    const int spaceCount = line.metrics.spaces;
    int alignment = line.alignment;
    int x = line.x;
    const int y = line.y;
    int stretchable = line.metrics.width;
    int fill = line.availableWidth;
    if (alignment == CParaFormat::alignRight)
        x += fill - stretchable;
    else if (alignment == CParaFormat::alignCenter)
        x += (fill - stretchable) / 2;
    else if (alignment == CParaFormat::alignJustify && line.endKind != lineEndWrap)
        alignment = CParaFormat::alignLeft; // a paragraph's last line is not stretched

    // Only a paragraph's first line may be skipped, and only if its first element already stands
    // where it would be put. The test comes after the alignment shift because it compares the
    // final x.
    if (!force && line.firstLine && start >= stableFrom && start < end) {
        const CInlineElement* first = GetElement(start);
        if (first->m_x == x && first->GetLineTop() == y)
            return 1;
    }
    LinesMoved(start);
    ElementsTouchedBefore(end);

    if (alignment >= CParaFormat::alignRight && alignment <= CParaFormat::alignJustify) {
        int letters = 0;
        // The fixed widths of letters and digits are taken out of both sums later, leaving only
        // what can stretch.
        for (int i = start; i < end; ++i) {
            const CInlineElement* element = GetElement(i);
            if (IsLetterOrDigit(element->GetKind()) && element->m_nWidth != 0)
                letters += element->m_nWidth;
        }
        if (otherCount + spaceCount > 1) {
            // A line of spaces alone: the last one is left out of both sums, so the spaces before
            // it fill the room up to it.
            if (otherCount < 1) {
                const int last = GetElement(end - 1)->m_nWidth;
                stretchable -= last;
                fill -= last;
            } else {
                bool letterMet = false;
                // Walks back over the line's end: spaces there are collapsed, then the last word
                // is taken out of the sums, up to the space before it. A last element that is no
                // letter or digit is left out in the same way, so it keeps its own width and ends
                // at the right edge.
                for (int i = end - 1; i > start; --i) {
                    CInlineElement* element = GetElement(i);
                    const WORD kind = element->GetKind();
                    if (IsBreakMark(kind))
                        continue;
                    if (kind == kElemSpace) {
                        if (letterMet)
                            break;
                        // The room is not reduced with the width, so a justified line fills what
                        // the space held. The x computed above counted the space: with room 1000
                        // and a line of 600 including a final space of 100, x moves by 400 and
                        // then by 100, and the visible 500 end at 1000.
                        const int w = element->m_nWidth;
                        if (w != 0)
                            LooksChangedFrom(i);
                        element->m_nWidth = 0;
                        stretchable -= w;
                        if (alignment == CParaFormat::alignRight)
                            x += w;
                        else if (alignment == CParaFormat::alignCenter)
                            x += w / 2;
                    } else if (IsLetterOrDigit(kind)) {
                        stretchable -= element->m_nWidth;
                        fill -= element->m_nWidth;
                        // These letters have just left the sums, so they are also taken from the
                        // count, or they would be subtracted twice below.
                        letters -= element->m_nWidth;
                        letterMet = true;
                    } else {
                        if (!letterMet) {
                            stretchable -= element->m_nWidth;
                            fill -= element->m_nWidth;
                        }
                        break;
                    }
                }
            }
        }
        // With room 1000, width 900 and 600 of letters and digits, 400 is left for 300, a factor
        // of about 1.33.
        stretchable -= letters;
        fill -= letters;
    }

    // A continuation line of a left-aligned or justified paragraph starts at its first
    // non-space element. The line's own paragraph decides, not the paragraph at the caret:
    // a line must not look different for where the caret stood when it was placed.
    if (otherCount >= 1 && !line.firstLine &&
        (line.alignment == CParaFormat::alignLeft || line.alignment == CParaFormat::alignJustify)) {
        // Spaces carried over to the start of a continuation line collapse too, so the text begins
        // at the line's x. In a justified line their width goes to the other elements.
        for (int i = start; i < end && GetElement(i)->GetKind() == kElemSpace; ++i) {
            if (GetElement(i)->m_nWidth != 0)
                LooksChangedFrom(i);
            stretchable -= GetElement(i)->m_nWidth;
            GetElement(i)->m_nWidth = 0;
        }
    }

    double factor = StretchFactor(alignment, fill, stretchable);
    // Inlined: it runs for every element of every line placed.
    const auto place = [&](CInlineElement * element) __attribute__((always_inline)) {
        const WORD kind = element->GetKind();
        // Elements share a baseline: with a line ascent of 200, one with an ascent of 150 is put
        // 50 below the line's top.
        const int top = y + line.metrics.ascent - element->m_nAscent;
        element->SetLineTop(y);
        element->m_nLineHeight = static_cast<WORD>(line.metrics.height);
        // A mark takes its place without moving x on, so its width of 1 in ScanLine does not shift
        // anything.
        if (IsBreakMark(kind)) {
            element->m_x = x;
            element->SetY(top);
            element->m_nSelWidth = static_cast<WORD>(element->m_nWidth);
            return;
        }
        if (IsLetterOrDigit(kind)) {
            element->SetPosition(x, top);
            element->m_nSelWidth = static_cast<WORD>(element->m_nWidth);
            x += element->m_nWidth;
            return;
        }
        if (kind == kElemSpace) {
            element->m_x = x;
            element->SetY(top);
        } else {
            element->SetPosition(x, top);
        }
        // The width is cut to a whole number, so the factor is worked out again from what remains:
        // three elements of 30 in a room of 100 start with 33, and the next two share 67. The lost
        // fractions do not pile up at the line's end.
        const WORD occupied = static_cast<WORD>(static_cast<int>(element->m_nWidth * factor));
        element->m_nSelWidth = occupied;
        x += occupied;
        fill -= occupied;
        stretchable -= element->m_nWidth;
        factor = StretchFactor(alignment, fill, stretchable);
    };
    for (int i = start; i < end; ++i) {
        CInlineElement* element = GetElement(i);
        // Until one differs, each element's place and line are compared with those it had.
        if (i >= FirstLookChanged()) {
            place(element);
            continue;
        }
        const PlacedLook before = PlacedLook::Of(element);
        place(element);
        if (!(PlacedLook::Of(element) == before))
            LooksChangedFrom(i);
    }
    // Once set, the flag is not cleared here; it records that some element reaches above the top
    // of its line.
    for (int i = start; i < end && !m_bPlacedAboveALine; ++i)
        m_bPlacedAboveALine = GetElement(i)->GetY() < y;
    return 0;
}

// Adds a box standing on the same baseline. Ascent and the part below it grow separately: a line
// of 100 with ascent 80, joined by 120 with ascent 90, becomes 110 for the lower part and then 120
// with ascent 90. A height of 0 means nothing taken in yet.
void CTextBlock::LineState::TakeIn(int* height, int* ascent, int h, int a) {
    if (*height == 0) {
        *height = h;
        *ascent = a;
    }
    *height = std::max(*height, *ascent + (h - a));
    if (a > *ascent) {
        *height += a - *ascent;
        *ascent = a;
    }
}

// Adds a piece measured by ScanLine or MeasureWord to the pending line, treating it as one box for
// the height.
void CTextBlock::LineState::Join(int w, int h, int a, int o, int s) {
    width += w;
    TakeIn(&height, &ascent, h, a);
    others += o;
    spaces += s;
}

// Lays out the whole block for a width and returns the height used. Pieces from ScanLine are
// joined to a pending line until one does not fit or a break mark ends it; then the line is
// placed. An empty block has height 0.
int CTextBlock::LayoutBox(int boxWidth) {
    const int count = GetCount();
    if (count == 0)
        return 0;
    // Widths come first, then break flags, since ScanLine reads both.
    MeasureElements(0, count);
    ComputeBreakClasses(0, count);
    CParaFormat format = GetParagraphFormat(0);
    int gap = GetLineGap(format.m_nLineSpacing);
    // The pending line: its start, metrics, position and room; the rest is filled when it is
    // placed.
    LinePlacement line;
    line.y = gap / 2;
    line.firstLine = true;
    line.x = format.m_nFirstIndent;
    line.alignment = format.m_nAlign;
    line.availableWidth = boxWidth - format.m_nRightIndent - format.m_nFirstIndent;
    auto place = [&](int end, int endKind) {
        line.end = end;
        line.endKind = endKind;
        PlaceLine(line);
    };
    int i = 0;
    while (i < count) {
        int w = 0, h = 0, a = 0, endKind = lineEndText, others = 0, spaces = 0;
        int next = ScanLine(i, &w, &h, &a, &endKind, &others, &spaces, line.availableWidth);
        // The piece does not fit behind the pending one, so the line is placed without it, unless
        // it is still empty.
        if (line.metrics.width + w > line.availableWidth) {
            if (line.start < i) {
                place(i, lineEndWrap);
                line.y += line.metrics.height + gap;
                line.x = format.m_nLeftIndent;
                line.firstLine = false;
                line.availableWidth = boxWidth - format.m_nLeftIndent - format.m_nRightIndent;
            }
            line.start = i;
            line.metrics = LineState();
            // The piece fits an empty line, so it is scanned again with the new line's room, which
            // can differ from the first line's because of the indents.
            if (w < line.availableWidth)
                continue;
            // Too long for any line: the part that fits starts the line.
            next = MeasureWord(i, &w, &h, &a, &endKind, &others, &spaces, line.availableWidth);
            line.metrics.Join(w, h, a, others, spaces);
            i = next;
            continue;
        }
        line.metrics.Join(w, h, a, others, spaces);
        // A possible break, not the end of the line: the next piece may still fit.
        if (endKind == lineEndWrap) {
            i = next;
            continue;
        }
        place(next, endKind);
        // Elements behind the end-of-text mark are not placed. The height includes half a gap
        // below, to match the half above.
        if (endKind == lineEndText)
            return line.y + line.metrics.height + gap / 2;
        // Half the old paragraph's gap and half the new one's lie between them: gaps of 140 and
        // 280 give 70 plus 140. The format is looked up in between, so the order matters.
        line.y += line.metrics.height + gap / 2;
        format = GetParagraphFormat(next);
        gap = GetLineGap(format.m_nLineSpacing);
        line.y += gap / 2;
        line.x = format.m_nFirstIndent;
        line.alignment = format.m_nAlign;
        line.availableWidth = boxWidth - format.m_nRightIndent - format.m_nFirstIndent;
        line.firstLine = true;
        line.start = next;
        line.metrics = LineState();
        i = next;
    }
    // Only damaged or degenerate input gets here (a mark swallowed by a cut word, or no
    // end-of-text mark): the rest becomes the last line.
    if (line.start < count)
        place(count, lineEndText);
    return line.y + line.metrics.height + gap / 2;
}

// The first break mark at or after the index whose alignment is not 0, or the element count when
// there is none. Alignment 0 stands for a format not yet set.
int CTextBlock::FormattedMarkFrom(int index) const {
    for (int i = std::max(index, 0); i < GetCount(); ++i) {
        if (IsBreakMark(GetElement(i)->GetKind()) &&
            static_cast<const CParagraphMark*>(GetElement(i))->GetParaFormat().m_nAlign != 0)
            return i;
    }
    return GetCount();
}

CParaFormat CTextBlock::GetParagraphFormat(int index) {
    const int found = FormattedMarkFrom(index);
    // No mark with a format follows: the all-zero format, which the marks met keep.
    if (found == GetCount())
        return CParaFormat();
    // The marks before it have no format of their own (alignment 0): they take over its
    // format, so later lookups find them filled.
    const CParaFormat format = static_cast<CParagraphMark*>(GetElement(found))->GetParaFormat();
    // Only marks from the index on are filled. With empty marks at 3 and 8 and a format at 12, a
    // lookup from 5 fills the one at 8 and leaves the one at 3.
    for (int i = std::max(index, 0); i < found; ++i) {
        if (IsBreakMark(GetElement(i)->GetKind()))
            static_cast<CParagraphMark*>(GetElement(i))->SetParaFormat(format);
    }
    return format;
}

// The same answer as GetParagraphFormat without filling the marks on the way, so it can be used
// where the block must not change.
CParaFormat CTextBlock::FindParagraphFormat(int index) const {
    const int found = FormattedMarkFrom(index);
    return found == GetCount()
               ? CParaFormat()
               : static_cast<const CParagraphMark*>(GetElement(found))->GetParaFormat();
}

// Goes back over three paragraph ends: with ends at 4, 9 and 14, position 17 starts at 5. A
// position in a nested block counts as the place of its top-level element. Fewer ends lead to the
// block's start.
int CTextBlock::GetLayoutStart(const CTextPosition& position) {
    CTextPosition lifted = position;
    LiftToTopLevel(&lifted);
    int found = 0;
    for (int i = std::min(lifted.m_nIndex, GetCount()) - 1; i >= 0; --i) {
        if (IsParagraphEnd(GetElement(i)->GetKind()) && ++found == 3)
            return i + 1;
    }
    return 0;
}

// The end is exclusive and lies after the second paragraph end at or after the position: with ends
// at 19 and 24, position 17 gives 25. Fewer ends give the element count.
int CTextBlock::GetLayoutEnd(const CTextPosition& position) {
    CTextPosition lifted = position;
    LiftToTopLevel(&lifted);
    int found = 0;
    for (int i = std::max(lifted.m_nIndex, 0); i < GetCount(); ++i) {
        if (IsParagraphEnd(GetElement(i)->GetKind()) && ++found == 2)
            return i + 1;
    }
    return GetCount();
}
