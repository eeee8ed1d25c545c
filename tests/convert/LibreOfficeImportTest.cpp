// Documents as LibreOffice writes them open as LibreOffice shows them: the fixtures
// import/libreoffice.rtf and import/libreoffice.doc were made by LibreOffice 7.4 from
// import/libreoffice-source.rtf (soffice --headless --convert-to rtf, and --convert-to doc): a
// centred Chinese title in bold 18 points, a plain paragraph with a footnote, an indented
// paragraph with a bold 18-point Chinese run, a right-aligned Chinese line and a plain one.
#include "ImportFixture.h"

#include "richtext/elements/ParagraphMark.h"

#include <gtest/gtest.h>

namespace {

using vzxtest::ImportBoard;

struct ParagraphCase {
    std::u16string_view lastWord;
    BYTE align;
    int first, left, right;
};

constexpr ParagraphCase kParagraphs[] = {
    {u"会议纪要", CParaFormat::alignCenter, 0, 0, 0},
    {u"in it.", CParaFormat::alignLeft, 0, 0, 0},
    {u"and Latin.", CParaFormat::alignLeft, 360, 720, 360},
    {u"右对齐", CParaFormat::alignRight, 0, 0, 0},
    {u"Plain again.", CParaFormat::alignLeft, 0, 0, 0},
};

void ExpectAsLibreOfficeShowsIt(ImportBoard& b, const char* fixture) {
    const std::u16string text = b.Text();
    EXPECT_NE(text.find(u"会议纪要\nA plain paragraph with a footnote(1) in it.\nIndented text, "
                        u"加粗大字 and Latin.\n右对齐\nPlain again.\n"),
              std::u16string::npos)
        << fixture << ": " << CString(text).ToUtf8();
    EXPECT_NE(text.find(u"(1) The note 注释."), std::u16string::npos)
        << fixture << ": " << CString(text).ToUtf8();
    for (const ParagraphCase& c : kParagraphs) {
        const int at = b.Find(c.lastWord);
        ASSERT_GE(at, 0) << fixture;
        const CParaFormat& p =
            static_cast<CParagraphMark*>(b.At(at + static_cast<int>(c.lastWord.size())))
                ->GetParaFormat();
        const std::string word = CString(c.lastWord).ToUtf8();
        EXPECT_EQ(p.m_nAlign, c.align) << fixture << " " << word;
        EXPECT_EQ(p.m_nFirstIndent, c.first) << fixture << " " << word;
        EXPECT_EQ(p.m_nLeftIndent, c.left) << fixture << " " << word;
        EXPECT_EQ(p.m_nRightIndent, c.right) << fixture << " " << word;
    }
    for (std::u16string_view chinese : {u"会", u"加粗"}) {
        const CCharFormat& format = b.At(b.Find(chinese))->GetFormat();
        EXPECT_EQ(format.m_nSize, 360) << fixture << " " << CString(chinese).ToUtf8();
        EXPECT_EQ(format.m_bBold, 1) << fixture << " " << CString(chinese).ToUtf8();
    }
    const CCharFormat& latin = b.At(b.Find(u"Latin"))->GetFormat();
    EXPECT_EQ(latin.m_nSize, 240) << fixture;
    EXPECT_EQ(latin.m_bBold, 0) << fixture;
}

TEST(LibreOfficeImport, RtfOpensAsLibreOfficeShowsIt) {
    ImportBoard b;
    ASSERT_TRUE(b.ReadRtfFixture("import/libreoffice.rtf"));
    ExpectAsLibreOfficeShowsIt(b, "libreoffice.rtf");
}

TEST(LibreOfficeImport, WordOpensAsLibreOfficeShowsIt) {
    ImportBoard b;
    ASSERT_TRUE(b.ReadWordFixture("import/libreoffice.doc"));
    ExpectAsLibreOfficeShowsIt(b, "libreoffice.doc");
}

} // namespace
