// Text editing: typed characters and their kinds and faces, insert, delete and replace of a
// selection, pasted ranges, and character and paragraph formats.
#include "TestSupport.h"
#include "TextTestSupport.h"

#include "objects/items/PageAttributes.h"
#include "richtext/elements/CharElement.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/text/BoxTextBlock.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// Fixture for one block and its document. The document is declared first because the block is
// built with its address, and it therefore also outlives the block. A block without text still
// holds its end-of-text mark, so GetCount() is one more than the number of typed elements.
struct Edit {
    TestDoc doc;
    // The 100000 is the width that the alignment test measures against: right-aligned text ends
    // there, less the right indent.
    CBoxTextBlock block{&doc, nullptr, CBoxTextBlock::typeTextBox, 100000, 1000, 1};

    explicit Edit(const char16_t* text = u"") { Type(text); }
    // Returns the number of elements inserted, which can differ from the number of characters
    // passed. The helper takes the Latin face first while InsertText takes the East Asian face
    // first, so the two arguments swap places in the call.
    int Type(const char16_t* text, const char16_t* latin = u"Times New Roman",
             const char16_t* eastAsian = u"SimSun") {
        const int n = block.InsertText(text, block.GetCharFormat(), eastAsian, latin);
        // Leaves the selection empty, so the next Type inserts at the caret instead of replacing a
        // range.
        block.SetAnchor(block.GetCaret());
        return n;
    }
    // Anchor comes first, and the caret may lie before it. The indices are passed on unchecked,
    // which the test of outside positions relies on.
    void Select(int anchor, int caret) {
        block.SetAnchor(CTextPosition(anchor, block.GetName()));
        block.ChangeCaret() = CTextPosition(caret, block.GetName());
    }
    // The range includes the end-of-text mark, which adds nothing to the string: a block of count
    // 1 gives empty text.
    std::u16string Text() const { return block.GetText(0, block.GetCount()).Str(); }
    // Unchecked cast, as in Mark below: the caller must know what kind of element the index holds.
    // The end-of-text mark counts as a paragraph mark for Mark.
    CCharElement* Char(int i) { return static_cast<CCharElement*>(block.GetElement(i)); }
    CParagraphMark* Mark(int i) { return static_cast<CParagraphMark*>(block.GetElement(i)); }
};

} // namespace

TEST(TextEditing, TypedCharacters) {
    Edit tab;
    // A tab is stored as four spaces, so the result and the caret index count elements, not
    // characters.
    EXPECT_EQ(tab.Type(u"\t"), 4);
    EXPECT_EQ(tab.block.GetCaret().m_nIndex, 4);
    EXPECT_EQ(Kinds(tab.block), "Space Space Space Space EndOfText");

    Edit lines;
    // Seven characters give five elements: \r\n becomes a single paragraph mark and the control
    // character \x01 is dropped.
    EXPECT_EQ(lines.Type(u"a\r\nb\nc\x01"), 5);
    EXPECT_EQ(Kinds(lines.block), "Letter Paragraph Letter Paragraph Letter EndOfText");
    // A typed break carries no paragraph format of its own until a lookup fills it.
    EXPECT_EQ(lines.Mark(3)->GetParaFormat().m_nAlign, CParaFormat::alignLeft);

    Edit wingdings;
    // The face is matched without regard to case and stored under its proper spelling. The code
    // keeps the 0x41 of 'A' and adds 0x300, giving 0x341.
    wingdings.Type(u"A", u"WINGDINGS");
    EXPECT_EQ(wingdings.block.GetElement(0)->GetKind(), kElemSymbol);
    EXPECT_EQ(wingdings.Char(0)->GetCode(), 0x341);
    EXPECT_EQ(wingdings.Char(0)->GetFormat().m_strFace.Str(), u"Wingdings");

    Edit faces;
    // Neither requested face is used as given: the unknown Latin face falls back to Times New
    // Roman, and the Latin face asked for the ideograph falls back to SimSun.
    faces.Type(u"中a", u"Courier Nonexistent", u"Times New Roman");
    EXPECT_EQ(faces.Char(0)->GetFormat().m_strFace.Str(), u"SimSun");
    EXPECT_EQ(faces.Char(1)->GetFormat().m_strFace.Str(), u"Times New Roman");
}

TEST(TextEditing, InsertDeleteAndReplace) {
    Edit e(u"hello");
    EXPECT_EQ(e.block.GetCaret().m_nIndex, 5);
    // Selects "ell" in [1, 4). Typing replaces it, and the caret ends after the two new
    // characters, at 1 + 2 = 3.
    e.Select(1, 4);
    e.Type(u"EY");
    EXPECT_EQ(e.Text(), u"hEYo");
    EXPECT_EQ(e.block.GetCaret().m_nIndex, 3);

    // A backward selection deletes the same range as a forward one, and both ends collapse to its
    // lower index.
    e.Select(3, 0);
    e.block.DeleteSelection();
    EXPECT_EQ(e.Text(), u"o");
    EXPECT_EQ(e.block.GetCaret().m_nIndex, 0);
    EXPECT_EQ(e.block.GetAnchor().m_nIndex, 0);

    // Delete and Backspace never remove the end-of-text mark.
    e.block.Delete();
    EXPECT_EQ(e.Text(), u"");
    EXPECT_FALSE(e.block.CanDelete());
    e.block.Delete();
    EXPECT_EQ(e.block.GetCount(), 1);
    EXPECT_FALSE(e.block.CanBackspace());
    e.block.Backspace();
    EXPECT_EQ(e.block.GetCount(), 1);

    e.Type(u"xyz");
    e.block.Backspace();
    EXPECT_EQ(e.Text(), u"xy");
    EXPECT_EQ(e.block.GetCaret().m_nIndex, 2);
    // A selection reaching over the mark deletes everything but the mark.
    e.Select(0, 3);
    e.block.DeleteSelection();
    EXPECT_EQ(e.block.GetCount(), 1);
}

TEST(TextEditing, PositionsFromOutsideAreChecked) {
    Edit e(u"ab");
    // Writing through ChangeCaret and ChangeAnchor can store any index, so each editing call has
    // to check it. With an empty selection at 99 they change nothing, and the insertion reports 0.
    e.block.ChangeCaret().m_nIndex = 99;
    e.block.ChangeAnchor().m_nIndex = 99;
    EXPECT_EQ(e.Type(u"x"), 0);
    e.block.Delete();
    e.block.Backspace();
    EXPECT_FALSE(e.block.CanDelete());
    EXPECT_EQ(e.Text(), u"ab");
    // A selection that overshoots on both sides is clamped rather than refused: "ab" goes, the
    // mark stays and the caret lands on 0.
    e.Select(-5, 40);
    e.block.DeleteSelection();
    EXPECT_EQ(e.block.GetCount(), 1);
    EXPECT_EQ(e.block.GetCaret().m_nIndex, 0);
}

TEST(TextEditing, PasteInsertsACopiedRangeAtTheCaret) {
    Edit source(u"abcd");
    source.Select(1, 3);
    const std::vector<BYTE> copied = source.block.CopySelection();

    Edit e(u"XY");
    e.Select(1, 1);
    // "bc" goes in at index 1, and the caret moves past the two pasted elements to 3.
    e.block.PasteElements(copied.data(), static_cast<int>(copied.size()), 3);
    EXPECT_EQ(e.Text(), u"XbcY");
    EXPECT_EQ(e.block.GetCaret().m_nIndex, 3);

    // A damaged range inserts nothing and fails like a load.
    std::vector<BYTE> damaged = copied;
    damaged[4] = 0x99; // the first element's type code
    e.Select(3, 3);
    EXPECT_THROW(e.block.PasteElements(damaged.data(), static_cast<int>(damaged.size()), 3),
                 CArchiveException);
    EXPECT_EQ(e.Text(), u"XbcY");
}

TEST(TextEditing, CharacterFormatOfPartOfARun) {
    Edit e(u"abcde");
    e.Select(1, 3);
    e.block.ApplyCharFormat(FALSE, 4, CString(), 0, 0, 1, 0, 0, 0);
    std::string bold;
    // Six elements are read, the end-of-text mark at 5 included, to show that formatting stops at
    // the selection's end.
    for (int i = 0; i < 6; ++i)
        bold += char('0' + e.block.GetElement(i)->GetFormat().m_bBold);
    EXPECT_EQ(bold, "011000");
    // The block's current format follows the change. Type hands that format to InsertText, which
    // is how the typing case below gets its bold character.
    EXPECT_EQ(e.block.GetCharFormat().m_bBold, 1);

    // Without a selection no element changes, but the next characters are bold.
    Edit typing(u"ab");
    typing.block.ApplyCharFormat(FALSE, 4, CString(), 0, 0, 1, 0, 0, 0);
    EXPECT_EQ(typing.block.GetElement(1)->GetFormat().m_bBold, 0);
    typing.Type(u"c");
    EXPECT_EQ(typing.block.GetElement(2)->GetFormat().m_bBold, 1);

    // A Latin face changes only Latin characters; all covers the whole block.
    Edit mixed(u"a中");
    mixed.block.ApplyCharFormat(TRUE, 1, u"Arial", 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(mixed.Char(0)->GetFormat().m_strFace.Str(), u"Arial");
    EXPECT_EQ(mixed.Char(1)->GetFormat().m_strFace.Str(), u"SimSun");
    const CPageAttributes* p = mixed.doc.GetPageAttributes();
    EXPECT_EQ(p->m_strLatinFace.Str(), u"Arial");
    // The page keeps a default format of its own. This call changes its colour and supplies no
    // face, so the Arial set before must survive.
    mixed.block.ApplyCharFormat(TRUE, 7, CString(), 0, 0, 0, 0, 0, RGB(1, 2, 3));
    EXPECT_EQ(p->m_charFormat.m_crColor, RGB(1, 2, 3));
    EXPECT_EQ(p->m_charFormat.m_strFace.Str(), u"Arial");
}

TEST(TextEditing, ParagraphAlignmentAndSpacing) {
    Edit e(u"aa\nbb\ncc");
    // Marks at 2, 5 and 8 (the end of text).
    e.block.ChangeCaret().m_nIndex = e.block.ChangeAnchor().m_nIndex = 4;
    // With no selection only the paragraph holding the caret changes, here the one ending at mark
    // 5, and the page default follows it.
    e.block.SetAlignment(FALSE, 3);
    EXPECT_EQ(e.Mark(2)->GetParaFormat().m_nAlign, CParaFormat::alignLeft);
    EXPECT_EQ(e.Mark(5)->GetParaFormat().m_nAlign, CParaFormat::alignCenter);
    EXPECT_EQ(e.Mark(8)->GetParaFormat().m_nAlign, CParaFormat::alignLeft);
    EXPECT_EQ(e.doc.GetPageAttributes()->m_paraFormat.m_nAlign, CParaFormat::alignCenter);

    e.Select(1, 7);
    // From 1 to 7 the selection touches all three paragraphs, so even the partly selected first
    // and last ones change as a whole.
    e.block.SetAlignment(FALSE, 2);
    for (int i : {2, 5, 8})
        EXPECT_EQ(e.Mark(i)->GetParaFormat().m_nAlign, CParaFormat::alignRight) << i;

    e.Select(6, 6);
    e.block.SetLineSpacing(FALSE, 5);
    e.block.SetIndents(300, 100, 50);
    e.block.Layout(0);
    EXPECT_EQ(e.Mark(5)->GetParaFormat().m_nLineSpacing, 1);
    EXPECT_EQ(e.Mark(8)->GetParaFormat().m_nLineSpacing, 5);
    EXPECT_EQ(e.Mark(8)->GetParaFormat().m_nFirstIndent, 300);
    // Right aligned against the right indent; the third line keeps a 420-twip gap.
    const CInlineElement* c = e.block.GetElement(7);
    EXPECT_NEAR(c->m_x + c->m_nWidth, 100000 - 50, 1);
    const CInlineElement* b = e.block.GetElement(3);
    // Half of each line's own gap lies on either side of it: 35 below the second line (spacing 1,
    // gap 70) and 210 above the third (spacing 5, gap 420).
    EXPECT_EQ(e.block.GetElement(6)->GetLineTop(), b->GetLineTop() + b->m_nLineHeight + 35 + 210);

    e.block.SetAlignment(TRUE, 4);
    for (int i : {2, 5, 8})
        EXPECT_EQ(e.Mark(i)->GetParaFormat().m_nAlign, CParaFormat::alignJustify) << i;
}

// The peer's indent steps run over widths read from stored pages; whatever they reach, the
// block keeps indents a stored paragraph format may hold, so its stored form loads back.
TEST(TextEditing, IndentsStayWithinWhatLoadsBack) {
    constexpr int kMax = CParaFormat::kMaxIndent;
    Edit e(u"ab\ncd");
    e.Select(1, 1);
    // One value is 420 over the limit, one is 1 below the negative limit and one is the largest
    // int. Each is clamped on its own, and the page default receives the clamped value too.
    e.block.SetIndents(kMax + 420, -kMax - 1, 0x7FFFFFFF);
    EXPECT_EQ(e.Mark(2)->GetParaFormat().m_nFirstIndent, kMax);
    EXPECT_EQ(e.Mark(2)->GetParaFormat().m_nLeftIndent, -kMax);
    EXPECT_EQ(e.Mark(2)->GetParaFormat().m_nRightIndent, kMax);
    EXPECT_EQ(e.doc.GetPageAttributes()->m_paraFormat.m_nRightIndent, kMax);

    const Bytes stored = StoreBytes([&](CArchive& ar) { e.block.Store(ar, 2); });
    Edit back;
    // Loading must end without an exception, and the indent comes back exactly at the limit, so
    // the limit itself is a loadable value.
    EXPECT_EQ(LoadFailure(stored, [&](CArchive& ar) { back.block.Load(ar, 2); }),
              CArchiveException::none);
    EXPECT_EQ(back.Mark(2)->GetParaFormat().m_nFirstIndent, kMax);
}
