// Text layout with the real metrics of the substitute fonts: break opportunities, line
// filling, cut words, alignment, justification, indents, line spacing and determinism.
#include "TextTestSupport.h"

#include "richtext/elements/InlineElement.h"
#include "richtext/elements/ParagraphMark.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vzxtest;

namespace {

// A text box sized block: a block laid out into a box of the given width.
struct Laid {
    // Declared before the block, which is built with its address.
    TestDoc doc;
    CTextBlock block{&doc, nullptr};
    int height = 0;

    Laid(std::u16string_view text, int width, const CParaFormat& para = Left(),
         const CCharFormat& format = {}, bool board = false) {
        // Set before the layout below, because it decides how wide the leading spaces of a
        // paragraph become.
        doc.m_board = board;
        AppendText(block, text, format);
        // The formats live on the marks, so the text must be appended first, and they must be in
        // place before LayoutBox reads them.
        SetParagraphs(para);
        height = block.LayoutBox(width);
    }

    // Names the alignment explicitly, since a mark without one is filled from another mark when
    // its format is looked up.
    static CParaFormat Left() {
        CParaFormat p;
        p.m_nAlign = CParaFormat::alignLeft;
        return p;
    }

    // Gives every break mark the same format, the end mark included, which is what formats a text
    // of a single paragraph. It does not lay the block out again: a caller that changes formats
    // later must call LayoutBox itself.
    void SetParagraphs(const CParaFormat& para) {
        for (int i = 0; i < block.GetCount(); ++i) {
            if (IsBreakMark(block.GetElement(i)->GetKind()))
                static_cast<CParagraphMark*>(block.GetElement(i))->SetParaFormat(para);
        }
    }

    CInlineElement* At(int i) const { return block.GetElement(i); }

    // The text of each line (elements grouped by line top; marks left out).
    std::vector<std::u16string> Lines() const {
        std::vector<std::u16string> lines;
        int top = -1;
        for (int i = 0; i < block.GetCount(); ++i) {
            const CInlineElement* e = At(i);
            if (IsBreakMark(e->GetKind()))
                continue;
            // The first element opens a line whatever its top is, so the starting value of top
            // does not matter. Later ones open a line when the top changes. As marks are skipped,
            // an empty paragraph adds no entry.
            if (lines.empty() || e->GetLineTop() != top) {
                lines.emplace_back();
                top = e->GetLineTop();
            }
            lines.back() += block.GetText(i, i + 1).Str();
        }
        return lines;
    }

    // Sum of the measured widths of elements [from, to).
    int Width(int from, int to) const {
        int w = 0;
        for (int i = from; i < to; ++i)
            w += At(i)->m_nWidth;
        return w;
    }
};

using Lines = std::vector<std::u16string>;

// Lays the text out in a box far too wide to wrap and adds up the element widths, leaving out the
// end mark. Expected widths thus come from the fonts in use instead of fixed numbers. It relies on
// one element per UTF-16 unit, so a tab would not fit here.
int MeasuredWidth(std::u16string_view text) {
    Laid probe(text, 1000000);
    return probe.Width(0, static_cast<int>(text.size()));
}

// Width of one ideograph, the unit for the box widths and the halved punctuation below.
int CjkSize() {
    Laid probe(u"中", 1000000);
    return probe.At(0)->m_nWidth;
}

TEST(TextLayout, BreakOpportunities) {
    struct Case {
        std::u16string_view text;
        const char* flags; // one per element, the end mark included
    };
    // In "100100" for "ab cd" the ones stand for a and c: a line may start at either word, but not
    // at b, at the space or at the end mark. The first element of each text is a 1 and its end
    // mark a 0.
    const Case cases[] = {
        {u"ab cd", "100100"}, // a space stays with the word before it
        {u"12.5", "10000"},   // a full stop inside a number continues it
        {u"a.b", "1010"},     // after a letter and a full stop a line may break
        {u"a1b", "1110"},     // between letters and digits
        {u"中文", "110"},     // between ideographs
        {u"中，文", "1010"},  // never before closing punctuation
        {u"中「文", "1100"},  // never after opening punctuation
        {u"(a) b", "100010"}, // Latin brackets
        {u"a  b", "10110"},   // a space after a space
        {u"a\nb", "1010"},    // marks reset the state
    };
    for (const Case& c : cases) {
        TestDoc doc;
        CTextBlock block(&doc, nullptr);
        AppendText(block, c.text);
        // Sets only the break flags, over a half-open range. No box width is involved, so the
        // cases test the rules apart from line filling.
        block.ComputeBreakClasses(0, block.GetCount());
        std::string flags;
        for (int i = 0; i < block.GetCount(); ++i)
            flags += block.GetElement(i)->m_bBreakBefore ? '1' : '0';
        EXPECT_EQ(flags, c.flags) << CString(c.text).ToUtf8();
    }
}

TEST(TextLayout, LineBreaksLatinChineseAndMixed) {
    const int h = CjkSize();
    // The widths below are multiples of h, so a zero would make the ideograph cases meaningless.
    ASSERT_GT(h, 0);
    const int abc = MeasuredWidth(u"aaa bbb ");
    const int all = MeasuredWidth(u"aaa bbb ccc");
    struct Case {
        const char* what;
        std::u16string_view text;
        int width;
        Lines lines;
    };
    // A line takes elements only while their sum stays below the box width, so a text of width all
    // fits in all + 1 but wraps in all. A box of 3.5 h holds three ideographs. In the closing case
    // the comma would be the fourth and may not start a line, so the ideograph before it moves
    // down too. In the opening case the bracket would fit as the third, but may not end a line, so
    // it moves down with its ideograph.
    const Case cases[] = {
        {"exact fit stays", u"aaa bbb ccc", all + 1, {u"aaa bbb ccc"}},
        {"one over wraps", u"aaa bbb ccc", all, {u"aaa bbb ", u"ccc"}},
        {"two words", u"aaa bbb ccc", abc + 1, {u"aaa bbb ", u"ccc"}},
        {"ideographs", u"中文中文中文", h * 7 / 2, {u"中文中", u"文中文"}},
        {"closing punctuation stays", u"中文中，文", h * 7 / 2, {u"中文", u"中，文"}},
        {"opening punctuation leads", u"中中「文", h * 7 / 2, {u"中中", u"「文"}},
        {"mixed", u"ab中文cd", MeasuredWidth(u"ab中") + h / 2, {u"ab中", u"文cd"}},
        {"paragraphs", u"ab\ncd", 100000, {u"ab", u"cd"}},
        {"page break ends the paragraph", u"ab\fcd", 100000, {u"ab", u"cd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Laid laid(c.text, c.width);
        EXPECT_EQ(laid.Lines(), c.lines);
    }
}

TEST(TextLayout, OverLongWordsAreCut) {
    const int abc = MeasuredWidth(u"abc");
    // There is no break opportunity inside the word, so it is cut wherever the next letter no
    // longer fits.
    Laid laid(u"abcdefghij", abc + 1);
    EXPECT_EQ(laid.Lines(), (Lines{u"abc", u"def", u"ghi", u"j"}));
    // An element joins the cut part only while the sum stays below the width.
    Laid exact(u"abcdefghij", abc);
    EXPECT_EQ(exact.Lines().front(), u"ab");
    // At least one element per line, whatever the width.
    for (int width : {1, 0, -500}) {
        // Even the space gets a line of its own here, although it otherwise stays with the word
        // before it.
        Laid narrow(u"ab 中", width);
        EXPECT_EQ(narrow.Lines(), (Lines{u"a", u"b", u" ", u"中"})) << width;
        EXPECT_GT(narrow.height, 0);
    }
}

TEST(TextLayout, CjkPunctuationPairsAreHalved) {
    const int h = CjkSize();
    // Of two opening brackets the second is halved, of two closing ones the first. An opening
    // bracket has its blank half on the left and a closing one on the right, so in both cases the
    // blank between the pair goes.
    Laid open(u"「「中", 100000);
    EXPECT_EQ(open.At(0)->m_nWidth, h);
    EXPECT_EQ(open.At(1)->m_nWidth, h / 2);
    Laid close(u"中」」", 100000);
    EXPECT_EQ(close.At(1)->m_nWidth, h / 2);
    EXPECT_EQ(close.At(2)->m_nWidth, h);
}

TEST(TextLayout, Alignment) {
    const int word = MeasuredWidth(u"aa bb ");
    // Room for "aa bb " and half a c: the third word cannot start on the first line, which leaves
    // some free space to distribute.
    const int box = word + MeasuredWidth(u"c") / 2;
    CParaFormat para = Laid::Left();

    para.m_nAlign = CParaFormat::alignRight;
    Laid right(u"aa bb cc", box, para);
    ASSERT_EQ(right.Lines(), (Lines{u"aa bb ", u"cc"}));
    EXPECT_EQ(right.At(5)->m_nWidth, 0); // the trailing space
    // Element 4 is the last visible letter. With the trailing space at zero width it ends exactly
    // on the box edge; a space of normal width would push it left.
    EXPECT_EQ(right.At(4)->m_x + right.At(4)->m_nWidth, box);

    para.m_nAlign = CParaFormat::alignCenter;
    Laid centre(u"aa bb cc", box, para);
    // Stops before the trailing space at 5, so the free space is measured from the visible text.
    // Half of it goes on the left, and the tolerance of 1 covers integer division.
    const int text = centre.Width(0, 5);
    const int free = box - text;
    EXPECT_NEAR(centre.At(0)->m_x, free / 2, 1);

    para.m_nAlign = CParaFormat::alignJustify;
    Laid justified(u"ab cd ef", MeasuredWidth(u"ab cd ") + MeasuredWidth(u"e") / 2, para);
    ASSERT_EQ(justified.Lines(), (Lines{u"ab cd ", u"ef"}));
    // Justification stretches the inner space only: there m_nSelWidth exceeds m_nWidth, while the
    // letters keep the two equal. The trailing space is no stretch point, so the d ends at the box
    // edge.
    for (int i : {0, 1, 3, 4})
        EXPECT_EQ(justified.At(i)->m_nSelWidth, justified.At(i)->m_nWidth) << i;
    EXPECT_GT(justified.At(2)->m_nSelWidth, justified.At(2)->m_nWidth);
    const CInlineElement* d = justified.At(4);
    EXPECT_NEAR(d->m_x + d->m_nWidth, MeasuredWidth(u"ab cd ") + MeasuredWidth(u"e") / 2, 1);
    // The last line of a justified paragraph is left-aligned.
    EXPECT_EQ(justified.At(6)->m_x, 0);
}

TEST(TextLayout, IndentsAndLineSpacing) {
    CParaFormat para = Laid::Left();
    para.m_nFirstIndent = 300;
    para.m_nLeftIndent = 100;
    para.m_nRightIndent = 200;
    const int word = MeasuredWidth(u"aaa ");
    // After the first and right indents the first line has room for one word and 10 more. Later
    // lines start at 100 and gain 200, still too little for a second word.
    Laid indented(u"aaa bbb ccc", 300 + word + 200 + 10, para);
    ASSERT_EQ(indented.Lines(), (Lines{u"aaa ", u"bbb ", u"ccc"}));
    // The first indent replaces the left indent instead of adding to it: the line starts at 300,
    // not 400.
    EXPECT_EQ(indented.At(0)->m_x, 300);
    EXPECT_EQ(indented.At(4)->m_x, 100);
    EXPECT_EQ(indented.At(8)->m_x, 100);

    // Indexed by m_nLineSpacing. The value 0 and the out-of-range 6 give no gap. Half of a gap
    // lies above the line and half below: spacing 5 puts the line top at 210 and makes the box 420
    // higher than the line.
    const int gaps[] = {0, 70, 140, 210, 280, 420, 0};
    for (int kind = 0; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        para = Laid::Left();
        para.m_nLineSpacing = static_cast<BYTE>(kind);
        Laid one(u"ab", 100000);
        one.SetParagraphs(para);
        // The constructor has already laid the block out with plain left paragraphs, so the new
        // spacing shows only after another pass.
        one.height = one.block.LayoutBox(100000);
        const int line = one.At(0)->m_nLineHeight;
        EXPECT_EQ(one.At(0)->GetLineTop(), gaps[kind] / 2);
        EXPECT_EQ(one.height, line + gaps[kind] / 2 * 2);
    }

    para = Laid::Left();
    para.m_nLineSpacing = 2;
    Laid two(u"aaa bbb", MeasuredWidth(u"aaa ") + 10, para);
    ASSERT_EQ(two.Lines().size(), 2u);
    EXPECT_EQ(two.At(0)->GetLineTop(), 70);
    // Between two lines of the same paragraph the lower half of one gap and the upper half of the
    // next add up: 70 + 70 = 140.
    EXPECT_EQ(two.At(4)->GetLineTop(), 70 + two.At(0)->m_nLineHeight + 140);
}

TEST(TextLayout, LeadingSpacesOfBoardParagraphsAreSquare) {
    Laid board(u"  ab", 100000, Laid::Left(), {}, true);
    // On a board a leading space is as wide as it is high. In a text box the same space keeps its
    // measured width, which is smaller than its height.
    EXPECT_EQ(board.At(0)->m_nWidth, board.At(0)->m_nHeight);
    EXPECT_EQ(board.At(1)->m_nWidth, board.At(1)->m_nHeight);
    Laid box(u"  ab", 100000, Laid::Left(), {}, false);
    EXPECT_LT(box.At(0)->m_nWidth, box.At(0)->m_nHeight);
    EXPECT_EQ(box.At(0)->m_nWidth, MeasuredWidth(u" "));
}

// A word too long for its line is cut inside its spaces, so the next line starts with spaces.
// Those of a left-aligned or justified paragraph lose their width there, by the line's own
// paragraph, whatever the paragraph at the caret (the block's current format) is.
TEST(TextLayout, LeadingSpacesOfContinuationLinesFollowTheirOwnParagraph) {
    // Narrower than the x and all the spaces of the text together, so the edge falls inside the
    // run of spaces.
    const int width = MeasuredWidth(u"x      ");
    const BYTE aligns[] = {CParaFormat::alignLeft, CParaFormat::alignRight,
                           CParaFormat::alignCenter, CParaFormat::alignJustify};
    for (const BYTE paragraph : aligns) {
        for (const BYTE caret : aligns) {
            SCOPED_TRACE(testing::Message()
                         << "paragraph " << int(paragraph) << ", caret's " << int(caret));
            CParaFormat para = Laid::Left();
            para.m_nAlign = paragraph;
            Laid laid(u"x         yy", width, para);
            // Changes only the block's current format and leaves the marks as they are. The layout
            // is then run again, so a layout that consulted the current format would give a
            // different result in the mixed combinations.
            laid.block.ChangeParaFormat().m_nAlign = caret;
            laid.block.LayoutBox(width);
            const std::vector<std::u16string> lines = laid.Lines();
            ASSERT_EQ(lines.size(), 2u);
            ASSERT_EQ(lines[1].front(), u' ');
            // The length of the first line is also the index of the second line's first element,
            // because each character is one element and no mark comes before it.
            const int first = static_cast<int>(lines[0].size());
            const bool collapsed =
                paragraph == CParaFormat::alignLeft || paragraph == CParaFormat::alignJustify;
            EXPECT_EQ(laid.At(first)->m_nWidth == 0, collapsed);
        }
    }
}

TEST(TextLayout, BaselinesAlignAcrossSizes) {
    CCharFormat big;
    big.m_nSize = 480;
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    // Passing false adds no end mark, so the second call continues the same paragraph and the only
    // mark is at index 2.
    AppendText(block, u"a", {}, false);
    AppendText(block, u"b", big);
    static_cast<CParagraphMark*>(block.GetElement(2))->SetParaFormat(Laid::Left());
    block.LayoutBox(100000);
    const CInlineElement* a = block.GetElement(0);
    const CInlineElement* b = block.GetElement(1);
    // Top plus ascent is the baseline. The small letter is moved down to share it, and both
    // elements carry the height of the common line, which the larger letter sets.
    EXPECT_EQ(a->GetY() + a->m_nAscent, b->GetY() + b->m_nAscent);
    EXPECT_EQ(a->m_nLineHeight, b->m_nLineHeight);
    EXPECT_GE(a->m_nLineHeight, b->m_nHeight);
}

TEST(TextLayout, SameInputSameLines) {
    const std::u16string_view text = u"The quick 中文排版 brown fox，跳过 12.5 lazy dogs.\n第二段";
    // Builds a new document and block on each call, so equal snapshots show that the result
    // depends on the input alone and not on state left by an earlier layout.
    auto snapshot = [&](CParaFormat para) {
        Laid laid(text, 2500, para);
        std::vector<int> values;
        for (int i = 0; i < laid.block.GetCount(); ++i) {
            const CInlineElement* e = laid.At(i);
            values.insert(values.end(), {e->m_x, e->GetY(), e->m_nWidth, e->GetLineTop(),
                                         e->m_nLineHeight, e->m_nSelWidth});
        }
        values.push_back(laid.height);
        return values;
    };
    for (BYTE align = 1; align <= 4; ++align) {
        CParaFormat para = Laid::Left();
        para.m_nAlign = align;
        EXPECT_EQ(snapshot(para), snapshot(para)) << int(align);
    }
}

TEST(TextLayout, ParagraphFormatLookupFillsUnsetMarks) {
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    AppendText(block, u"a\nb\nc");
    auto* first = static_cast<CParagraphMark*>(block.GetElement(1));
    auto* second = static_cast<CParagraphMark*>(block.GetElement(3));
    auto* last = static_cast<CParagraphMark*>(block.GetElement(5));
    last->ChangeParaFormat().m_nAlign = CParaFormat::alignCenter;
    last->ChangeParaFormat().m_nLeftIndent = 55;
    // One lookup from the first paragraph fills the marks at 1 and 3 from the end mark, the only
    // one with a format. The lookup therefore writes to the block and is not a plain read.
    EXPECT_EQ(block.GetParagraphFormat(0).m_nLeftIndent, 55);
    EXPECT_EQ(first->GetParaFormat().m_nAlign, CParaFormat::alignCenter);
    EXPECT_EQ(second->GetParaFormat().m_nLeftIndent, 55);
    // An index past the end yields a format without alignment, not that of the last paragraph.
    EXPECT_EQ(block.GetParagraphFormat(99).m_nAlign, 0);
}

TEST(TextLayout, RelayoutRange) {
    TestDoc doc;
    CTextBlock block(&doc, nullptr);
    AppendText(block, u"a\nb\nc\nd\ne"); // marks at 1, 3, 5, 7; end mark at 9
    const CString name = block.GetName();
    // Pairs of position and expected start. Layout begins two paragraphs before the one holding
    // the position, or at 0 if there are fewer: 6 lies in the fourth paragraph, so it starts at 2,
    // the second one.
    const int starts[][2] = {{0, 0}, {2, 0}, {4, 0}, {5, 0}, {6, 2}, {7, 2}, {8, 4}, {9, 4}};
    for (const auto& c : starts)
        EXPECT_EQ(block.GetLayoutStart(CTextPosition(c[0], name)), c[1]) << c[0];
    // The end is exclusive and takes in one paragraph after the position's own: 2 lies in the
    // second paragraph, so it ends at 6, after the mark of the third. At the last paragraph it
    // stops at the count, 10.
    const int ends[][2] = {{0, 4}, {2, 6}, {5, 8}, {6, 10}, {8, 10}, {9, 10}};
    for (const auto& c : ends)
        EXPECT_EQ(block.GetLayoutEnd(CTextPosition(c[0], name)), c[1]) << c[0];
}

// The one-walk span of an insertion against the walks it stands for, for every insertion of a
// text with page breaks, empty paragraphs and (in the second round) an element that is neither
// a character nor a break mark.
TEST(TextLayout, InsertionSpanIsTheLayoutRangeFlowStartAndKindsOfItsWalks) {
    for (const int other : {-1, 7}) {
        TestDoc doc;
        CTextBlock block(&doc, nullptr);
        AppendText(block, u"ab\n中，\f\nc d\n\ne\nf");
        // Index 7 is the c that follows the page break and the empty paragraph; -1 leaves the text
        // as it is.
        if (other >= 0)
            block.GetElement(other)->SetKind(kElemPicture);
        const CString name = block.GetName();
        const int count = block.GetCount();
        for (int first = 0; first < count; ++first) {
            // Starts at first so that empty insertions are covered, and stays below the count
            // because the end mark is the last valid position.
            for (int end = first; end < count; ++end) {
                const auto span = block.InsertionSpanOf(first, end);
                const int rangeFirst = block.GetLayoutStart(CTextPosition(first, name));
                const int rangeEnd = block.GetLayoutEnd(CTextPosition(end, name));
                bool plain = true;
                // Looks at the whole layout range, not just the inserted elements, so a picture in
                // a neighbouring paragraph also makes the span not plain.
                for (int i = rangeFirst; i < rangeEnd; ++i) {
                    const WORD kind = block.GetElement(i)->GetKind();
                    plain = plain && (IsBreakMark(kind) || IsCharKind(kind));
                }
                const std::string at = std::to_string(first) + ".." + std::to_string(end) +
                                       " other " + std::to_string(other);
                EXPECT_EQ(span.rangeFirst, rangeFirst) << at;
                EXPECT_EQ(span.rangeEnd, rangeEnd) << at;
                EXPECT_EQ(span.flowStart, block.CTextBlock::InsertionFlowStart(first)) << at;
                EXPECT_EQ(span.plain, plain) << at;
            }
        }
    }
}

} // namespace

namespace {

// Random texts, formats and box widths (zero and negative included): layout ends, every line
// lies below the one before, and no element is left unplaced.
TEST(TextLayout, AnyInputTerminatesWithOrderedLines) {
    // The array includes its terminating null, which the - 1 in the pick below keeps out of the
    // texts.
    const char16_t alphabet[] = u"ab 中，「」1.\n\f";
    // A fixed seed makes each run produce the same rounds, so the round number in a failure
    // message is enough to reproduce it.
    unsigned seed = 12345;
    auto next = [&](unsigned range) {
        // Linear congruential step; unsigned arithmetic wraps by definition. The result uses the
        // upper bits because the low bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int round = 0; round < 300; ++round) {
        std::u16string text;
        // Between 0 and 39 characters. An empty text still has its end mark, so a positive height
        // is expected there too.
        const unsigned length = next(40);
        for (unsigned i = 0; i < length; ++i)
            text += alphabet[next(sizeof alphabet / sizeof alphabet[0] - 1)];
        CParaFormat para;
        para.m_nAlign = static_cast<BYTE>(next(5));
        para.m_nLineSpacing = static_cast<BYTE>(next(6));
        // Indents run from -500 to 2499 and widths from -1000 to 4999, so the indents often leave
        // no room at all.
        para.m_nFirstIndent = static_cast<int>(next(3000)) - 500;
        para.m_nLeftIndent = static_cast<int>(next(3000)) - 500;
        para.m_nRightIndent = static_cast<int>(next(3000)) - 500;
        const int width = static_cast<int>(next(6000)) - 1000;
        SCOPED_TRACE(round);
        Laid laid(text, width, para);
        EXPECT_GT(laid.height, 0);
        int top = -1;
        for (int i = 0; i < laid.block.GetCount(); ++i) {
            const CInlineElement* e = laid.At(i);
            // Elements of one line share a top, so equal values are allowed; only a step back up
            // fails.
            EXPECT_GE(e->GetLineTop(), top) << i;
            EXPECT_GT(e->m_nLineHeight, 0) << i;
            top = e->GetLineTop();
        }
    }
}

} // namespace
