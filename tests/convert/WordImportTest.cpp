// Word documents made by LibreOffice from the RTF fixtures, read through libwv: formatted
// Chinese and Latin paragraphs, a table with merged cells, an inline and a floating picture,
// footnotes, fields and lists; the labels and field keywords; damaged documents.
#include "ImportFixture.h"

#include "TableGrid.h"
#include "convert/WordImportText.h"
#include "convert/WordSprms.h"
#include "objects/pictures/ImageStore.h"
#include "richtext/elements/InlineGroup.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/elements/PictureElement.h"
#include "richtext/elements/TextFrameElement.h"
#include "richtext/text/TableCell.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using vzxtest::ImportBoard;

std::string FixtureBytes(const char* name) {
    QFile file(QString::fromStdString(vzxtest::TestDataPath(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

TEST(WordImport, FormattedParagraphsKeepTheirFormats) {
    ImportBoard b;
    ASSERT_TRUE(b.ReadWordFixture("import/formatted.doc"));
    EXPECT_EQ(b.Text(), u"Board Notes\nPlain Latin text with bold, italic, underlined and red "
                        u"words.\n中文段落 mixed 蓝色。\nRight aligned, smaller.\n");
    // The section's page setup: A4 with its margins.
    EXPECT_EQ(b.Doc().m_nPageWidth, 210);
    EXPECT_EQ(b.Doc().m_nPageHeight, 297);
    EXPECT_EQ(b.Doc().m_nLeftMargin, 20);
    const CCharFormat& title = b.At(b.Find(u"Board"))->GetFormat();
    EXPECT_EQ(title.m_bBold, 1);
    // 16 points, snapped to the nearest size of the font-size list.
    EXPECT_EQ(title.m_nSize, 315);
    EXPECT_EQ(title.m_strFace, CString(u"Arial"));
    EXPECT_EQ(b.At(b.Find(u"italic"))->GetFormat().m_bItalic, 1);
    EXPECT_EQ(b.At(b.Find(u"underlined"))->GetFormat().m_nUnderline, 1);
    EXPECT_EQ(b.At(b.Find(u"red"))->GetFormat().m_crColor, 0x0000FFu);
    EXPECT_EQ(b.At(b.Find(u"蓝"))->GetFormat().m_crColor, 0xFF0000u);
    const auto mark = [&b](std::u16string_view word) {
        return static_cast<CParagraphMark*>(b.At(b.Find(word) + static_cast<int>(word.size())))
            ->GetParaFormat();
    };
    EXPECT_EQ(mark(u"Notes").m_nAlign, CParaFormat::alignCenter);
    EXPECT_EQ(mark(u"words.").m_nAlign, CParaFormat::alignJustify);
    EXPECT_EQ(mark(u"smaller.").m_nAlign, CParaFormat::alignRight);
    EXPECT_EQ(b.At(b.Find(u"smaller"))->GetFormat().m_nSize, 210);
}

// colours.doc was made by LibreOffice from colours-source.rtf (soffice --headless --convert-to
// doc): runs in colours outside Word's 16, one of the 16 beside them, automatic text, and
// Chinese text in a colour of its own.
TEST(WordImport, RunsKeepTheirExactColours) {
    ImportBoard b;
    ASSERT_TRUE(b.ReadWordFixture("import/colours.doc"));
    const struct {
        std::u16string_view word;
        COLORREF colour;
    } cases[] = {
        {u"Plain", 0},        {u"deep", 0xA0501E}, {u"blue", 0xA0501E}, {u"red", 0x0000FF},
        {u"amber", 0x1E78C8}, {u"end", 0},         {u"中文", 0x1E78C8}, {u"back", 0},
    };
    for (const auto& c : cases) {
        const int at = b.Find(c.word);
        ASSERT_GE(at, 0) << CString(c.word).ToUtf8();
        for (int i = 0; i < static_cast<int>(c.word.size()); ++i)
            EXPECT_EQ(b.At(at + i)->GetFormat().m_crColor, c.colour) << CString(c.word).ToUtf8();
    }
}

// LibreOffice writes indents only with the newer sprms (left 0x845E, first line 0x8460, right
// 0x845D), which libwv leaves at zero; lists take theirs from the list level.
TEST(WordImport, IndentsOfNewerWritersArrive) {
    struct Case {
        const char* fixture;
        std::u16string_view word; // the paragraph's last word
        int first, left, right;
    } cases[] = {
        {"import/formatted.doc", u"words.", 420, 0, 0},
        {"import/formatted.doc", u"蓝色。", 720, 720, 0},
        {"import/formatted.doc", u"smaller.", 0, 0, 0},
        {"import/notes.doc", u"First item", 360, 720, 0},
        {"import/notes.doc", u"A bullet", 360, 720, 0},
        {"import/notes.doc", u"Done.", 0, 0, 0},
    };
    for (const Case& c : cases) {
        ImportBoard b;
        ASSERT_TRUE(b.ReadWordFixture(c.fixture));
        const int at = b.Find(c.word);
        ASSERT_GE(at, 0) << c.fixture;
        const CParaFormat& p =
            static_cast<CParagraphMark*>(b.At(at + static_cast<int>(c.word.size())))
                ->GetParaFormat();
        EXPECT_EQ(p.m_nFirstIndent, c.first) << c.fixture << " " << CString(c.word).ToUtf8();
        EXPECT_EQ(p.m_nLeftIndent, c.left) << c.fixture << " " << CString(c.word).ToUtf8();
        EXPECT_EQ(p.m_nRightIndent, c.right) << c.fixture << " " << CString(c.word).ToUtf8();
    }
}

// Property lists as the parser walks them: every operand skipped by its size, the newer indent
// forms and the Word 97 ones in their order, a list cut short ending the walk.
TEST(WordImport, IndentSprmsAreWalkedByTheirOperandSizes) {
    struct Case {
        std::vector<BYTE> grpprl;
        WordIndents expected;
    } cases[] = {
        {{0x5E, 0x84, 0xD0, 0x02, 0x60, 0x84, 0x98, 0xFE, 0x5D, 0x84, 0x2C, 0x01},
         {720, -360, 300, true}},
        // Word 97 forms only: libwv reads these itself.
        {{0x0F, 0x84, 0x68, 0x01, 0x11, 0x84, 0x10, 0x00}, {360, 16, 0, false}},
        // A later Word 97 form overrides an earlier newer one.
        {{0x5E, 0x84, 0xD0, 0x02, 0x0F, 0x84, 0x68, 0x01}, {360, 0, 0, true}},
        // Operands of 1, 3 and 4 bytes and a variable one (sprmPChgTabsPapx) before the indent.
        {{0x03, 0x24, 0x01, 0x2E, 0xC6, 0x02, 0x00, 0x00, 0x07, 0x64, 0x01, 0x02,
          0x03, 0x04, 0x0D, 0xE4, 0x01, 0x02, 0x03, 0x5E, 0x84, 0x64, 0x00},
         {100, 0, 0, true}},
        // Cut short: the last sprm's operand is missing.
        {{0x5E, 0x84, 0x64, 0x00, 0x60, 0x84, 0x10}, {100, 0, 0, true}},
        {{}, {0, 0, 0, false}},
    };
    for (const Case& c : cases) {
        WordIndents indents;
        ApplyIndentSprms(c.grpprl.data(), c.grpprl.size(), &indents);
        EXPECT_EQ(indents.left, c.expected.left);
        EXPECT_EQ(indents.firstLine, c.expected.firstLine);
        EXPECT_EQ(indents.right, c.expected.right);
        EXPECT_EQ(indents.newForm, c.expected.newForm);
    }
}

TEST(WordImport, TablesKeepTheirMergedCells) {
    ImportBoard b;
    ASSERT_TRUE(b.ReadWordFixture("import/table.doc"));
    ASSERT_EQ(b.ItemCount(), 1);
    CTableModel* model = b.Table(0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(vzxtest::Grid(*model), "ABC/DDE/FGE");
    const auto text = [model](int row, int column) {
        CTableCell* cell = model->GetCellAt(row, column);
        return cell->GetText(0, cell->GetCount() - 1).Str();
    };
    EXPECT_EQ(text(0, 0), u"A1");
    EXPECT_EQ(text(1, 0), u"AB2");
    EXPECT_EQ(text(1, 2), u"C2-3");
    EXPECT_EQ(text(2, 1), u"表格");
    EXPECT_NE(b.Text().find(u"Before the table."), std::u16string::npos);
    EXPECT_NE(b.Text().find(u"After the table."), std::u16string::npos);
}

TEST(WordImport, InlineAndFloatingPicturesArrive) {
    ImportBoard b;
    ASSERT_TRUE(b.ReadWordFixture("import/pictures.doc"));
    int pictures = 0;
    for (int i = 0; i < b.Count(); ++i) {
        if (b.At(i)->GetKind() != kElemPicture)
            continue;
        ++pictures;
        auto* picture = static_cast<CPictureElement*>(b.At(i));
        // The goal of 240 x 180 twips at 100 %, times 1.1.
        EXPECT_EQ(picture->m_nWidth, 264);
        EXPECT_EQ(picture->m_nHeight, 198);
        EXPECT_NE(b.Doc().GetImageStore()->FindEntry(picture->GetImageId()), nullptr);
    }
    EXPECT_EQ(pictures, 1);
    ASSERT_EQ(b.ItemCount(), 1);
    CBoardItem* floating = b.Item(0);
    EXPECT_TRUE(floating->IsImage());
    EXPECT_EQ(floating->GetWrap(), 1);
    EXPECT_EQ(floating->GetRect().Width(), 1439);
    EXPECT_EQ(floating->GetRect().Height(), 959);
}

TEST(WordImport, FootnotesFieldsAndListsBecomeText) {
    ImportBoard b;
    ASSERT_TRUE(b.ReadWordFixture("import/notes.doc"));
    const std::u16string text = b.Text();
    EXPECT_NE(text.find(u"footnote(1) and another(2)."), std::u16string::npos) << text.size();
    EXPECT_NE(text.find(u"(1) The first note."), std::u16string::npos);
    EXPECT_NE(text.find(u"(2) 第二 note."), std::u16string::npos);
    EXPECT_NE(text.find(u"1.  First item"), std::u16string::npos);
    EXPECT_NE(text.find(u"2.  Second item"), std::u16string::npos);
    EXPECT_NE(text.find(u"\u25CF  A bullet"), std::u16string::npos);
    // TIME became a date field and HYPERLINK a frame holding its text and target.
    int dates = 0;
    CTextFrameElement* link = nullptr;
    for (int i = 0; i < b.Count(); ++i) {
        dates += b.At(i)->GetKind() == kElemDateField;
        if (b.At(i)->GetKind() == kElemTextFrame)
            link = static_cast<CTextFrameElement*>(b.At(i));
    }
    EXPECT_EQ(dates, 1);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetLinkKind(), 2);
    EXPECT_EQ(link->GetLinkTarget(), CString(u"http://example.com/board"));
    CInlineGroup* group = link->GetGroup();
    EXPECT_EQ(group->GetText(0, group->GetCount()), CString(u"the site"));
}

TEST(WordImport, ListNumbersInEveryFormat) {
    struct Case {
        int format;
        int n;
        std::u16string label;
    } cases[] = {
        {0, 0, u"1"},      {0, 9, u"10"},     {1, 0, u"Ⅰ"},        {1, 11, u"Ⅻ"},
        {1, 12, u"ⅩⅢ"},    {2, 1, u"ⅱ"},      {2, 9, u"ⅹ"},        {2, 14, u"ⅹⅴ"},
        {3, 0, u"A"},      {4, 25, u"z"},     {11, 0, u"一"},      {11, 9, u"十"},
        {11, 10, u"十一"}, {39, 19, u"二十"}, {39, 20, u"二十一"}, {11, 500, u"九十九"},
        {35, 0, u"一"},    {35, 2, u"三"},    {35, 10, u"十一"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatListNumber(c.format, c.n).Str(), c.label) << c.format << " " << c.n;
    CString prefix;
    CString suffix;
    SplitListLevelText(CString(u"(\x01)"), &prefix, &suffix);
    EXPECT_EQ(prefix, CString(u"("));
    EXPECT_EQ(suffix, CString(u")"));
    SplitListLevelText(CString(u"\x01-\x02"), &prefix, &suffix);
    EXPECT_EQ(suffix, CString(u"."));
}

TEST(WordImport, FieldKeywordsAreWholeWords) {
    EXPECT_EQ(LookupFieldToken(u"TIME"), 1);
    EXPECT_EQ(LookupFieldToken(u"time"), 1);
    EXPECT_EQ(LookupFieldToken(u"TIMEX"), 0);
    EXPECT_EQ(LookupFieldToken(u"EDITTIME"), 4);
    EXPECT_EQ(LookupFieldToken(u"hyperlink"), 3);
}

TEST(WordImport, RtfUnderADocNameIsReadAsRtf) {
    ImportBoard b;
    const CString path = MakeTempPath() + u".doc";
    QFile file(path.ToQString());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray::fromStdString(FixtureBytes("import/formatted.rtf")));
    file.close();
    ASSERT_TRUE(b.Doc().ImportWordFile(path));
    DeleteFileForce(path);
    EXPECT_NE(b.Text().find(u"Board Notes"), std::u16string::npos);
}

TEST(WordImport, DamagedDocumentsAreRefusedOrReadWithoutHarm) {
    const std::string doc = FixtureBytes("import/table.doc");
    std::vector<std::string> inputs = {"", "not a document", std::string(4096, '\0')};
    // Truncations in the header, the allocation tables and the streams.
    for (size_t at : {512u, 2048u, 5000u, 9000u})
        inputs.push_back(doc.substr(0, at));
    // Sectors of the file strewn with a byte that makes counts and offsets huge (the parser
    // process dies on those at 4608 and 8704).
    for (size_t at : {512u, 1536u, 2560u, 4608u, 8704u}) {
        std::string damaged = doc;
        for (size_t i = at; i < at + 512 && i < damaged.size(); i += 7)
            damaged[i] = '\xFF';
        inputs.push_back(damaged);
    }
    for (const std::string& input : inputs) {
        ImportBoard b;
        b.ReadWordBytes(input);
        // Whatever was read, the page stores and loads again.
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            b.Page().Store(ar, 2);
            ar.Close();
        }
        file.SeekToBegin();
        ImportBoard copy;
        CArchive in(&file, CArchive::load);
        EXPECT_NO_THROW(copy.Page().Load(in, 2));
    }
}

} // namespace
