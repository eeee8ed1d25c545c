// The import sink driven directly: tables, pictures, formats and the one-import-at-a-time rule.
#include "ImportFixture.h"

#include "objects/pictures/ImageFileWriter.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/elements/PictureElement.h"
#include "richtext/text/TableCell.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

using vzxtest::ImportBoard;

// A picture file of 20 x 10 pixels in the private folder; the sink deletes it.
CString PictureFile() {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    const CString path = MakeTempPath() + u".png";
    EXPECT_TRUE(CImageFileWriter::SaveImage(image, path));
    return path;
}

TEST(ImportSink, TablesNeedMoreThanOneCellAndFitTheGrid) {
    ImportBoard b;
    CImportSink::Session session(&b.Doc(), &b.Page(), CImportSink::modeFile);
    ASSERT_TRUE(session.IsOpen());
    EXPECT_FALSE(CImportSink::BeginTable(1, 1, nullptr));
    EXPECT_FALSE(CImportSink::BeginTable(60, 2, nullptr));
    EXPECT_FALSE(CImportSink::BeginTable(2, 40, nullptr));
    EXPECT_FALSE(CImportSink::BeginTable(0, 5, nullptr));
    EXPECT_TRUE(CImportSink::BeginTable(59, 39, nullptr));
    CImportSink::EndTable();
    ASSERT_EQ(b.ItemCount(), 1);
    EXPECT_EQ(b.Table(0)->GetRowCount(), 59);
    EXPECT_EQ(b.Table(0)->GetColumnCount(), 39);
}

TEST(ImportSink, ASecondTableDiscardsThePendingOneWithItsCell) {
    ImportBoard b;
    {
        CImportSink::Session session(&b.Doc(), &b.Page(), CImportSink::modeFile);
        const int widths[] = {1000, 1000};
        ASSERT_TRUE(CImportSink::BeginTable(2, 2, widths));
        CImportSink::SelectCell(0, 0, 1, 16, 0);
        CImportSink::AddText(u"SimSun", u"Arial", u"first");
        ASSERT_TRUE(CImportSink::BeginTable(2, 2, widths));
        // No cell of the new table is current yet: text goes to the page, not into the cell
        // of the discarded table.
        CImportSink::AddText(u"SimSun", u"Arial", u"page");
        CImportSink::SelectCell(5, 0, 1, 16, 0);
        CImportSink::AddText(u"SimSun", u"Arial", u"!");
        CImportSink::SelectCell(1, 1, 3, 64, 0);
        CImportSink::AddText(u"SimSun", u"Arial", u"cell");
        CImportSink::EndTable();
    }
    EXPECT_EQ(b.Text(), u"page!");
    ASSERT_EQ(b.ItemCount(), 1);
    CTableCell* cell = b.Table(0)->GetCell(CCellPos(1, 1));
    EXPECT_EQ(cell->GetText(0, cell->GetCount() - 1), CString(u"cell"));
    EXPECT_EQ(cell->m_nVAlign, 64);
}

TEST(ImportSink, PicturesInCellsTakeTheirGoalSize) {
    ImportBoard b;
    CImportSink::Session session(&b.Doc(), &b.Page(), CImportSink::modeFile);
    ASSERT_TRUE(CImportSink::BeginTable(2, 2, nullptr));
    CImportSink::SelectCell(0, 0, 1, 16, 0);
    const CString path = PictureFile();
    CImportSink::AddPicture(path, 0, 1000, 500, 1000, 1000);
    EXPECT_FALSE(FileExists(path));
    CImportSink::EndTable();
    CTableCell* first = b.Table(0)->GetCell(CCellPos(0, 0));
    ASSERT_EQ(first->GetElement(0)->GetKind(), kElemPicture);
    EXPECT_EQ(first->GetElement(0)->m_nWidth, 1100);
    EXPECT_EQ(first->GetElement(0)->m_nHeight, 550);
}

TEST(ImportSink, PicturesWithoutAReceivingBlockBecomeFreeItems) {
    ImportBoard b;
    {
        CImportSink::Session session(&b.Doc(), nullptr, CImportSink::modePaste);
        CImportSink::AddPicture(PictureFile(), 0, 0, 0, 1000, 1000);
        CImportSink::AddText(u"SimSun", u"Arial", u"nowhere");
    }
    EXPECT_EQ(b.ItemCount(), 1);
    EXPECT_TRUE(b.Item(0)->IsImage());
    EXPECT_EQ(b.Text(), u"");
}

TEST(ImportSink, ParagraphFormatsGoToTheNextMarkAndResetTheCharacterFormat) {
    ImportBoard b;
    {
        CImportSink::Session session(&b.Doc(), &b.Page(), CImportSink::modeFile);
        CImportSink::SetFont(u"Arial", 320, 1, 1, 2, 0xFF);
        CImportSink::AddText(u"SimSun", u"Arial", u"a");
        CImportSink::NewParagraph();
        CImportSink::AddText(u"SimSun", u"Arial", u"b");
        CImportSink::SetParagraphFormat(300, 200, 100, 3);
        CImportSink::AddText(u"SimSun", u"Arial", u"c");
        CImportSink::NewParagraph();
        // Values no stored format can hold are brought into its range.
        CImportSink::SetFont(u"Arial", 320, 7, 9, 200, 0);
        CImportSink::AddText(u"SimSun", u"Arial", u"d");
    }
    EXPECT_EQ(b.Text(), u"a\nbc\nd");
    const auto mark = [&b](int index) { return static_cast<CParagraphMark*>(b.At(index)); };
    EXPECT_EQ(mark(1)->GetParaFormat().m_nAlign, CParaFormat::alignUnset);
    EXPECT_EQ(mark(4)->GetParaFormat().m_nAlign, CParaFormat::alignCenter);
    EXPECT_EQ(mark(4)->GetParaFormat().m_nLeftIndent, 200);
    const CCharFormat& c = b.At(3)->GetFormat();
    EXPECT_EQ(c.m_nSize, 320);
    EXPECT_EQ(c.m_bBold, 0);
    EXPECT_EQ(c.m_crColor, 0u);
    const CCharFormat& d = b.At(5)->GetFormat();
    EXPECT_EQ(d.m_bBold, 1);
    EXPECT_EQ(d.m_bItalic, 1);
    EXPECT_EQ(d.m_nUnderline, 1);
}

TEST(ImportSink, APasteLeavesTheCaretAfterWhatItBrought) {
    ImportBoard b;
    b.Type(u"[]");
    b.Page().SetCaret(CTextPosition(1, b.Page().GetName()));
    ASSERT_TRUE(b.PasteRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 in\\par side}"));
    EXPECT_EQ(b.Text(), u"[in\nside]");
    EXPECT_EQ(b.Page().GetCaret().m_nIndex, 8);
    EXPECT_EQ(b.Page().GetAnchor().m_nIndex, 8);
}

TEST(ImportSink, OnlyOneImportRunsAtATime) {
    ImportBoard b;
    CImportSink::Session outer(&b.Doc(), &b.Page(), CImportSink::modePaste);
    ASSERT_TRUE(outer.IsOpen());
    ImportBoard other;
    EXPECT_FALSE(other.PasteRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 x}"));
    EXPECT_FALSE(other.ReadRtfFixture("import/formatted.rtf"));
    EXPECT_EQ(other.Text(), u"");
    CImportSink::Session inner(&other.Doc(), &other.Page(), CImportSink::modeFile);
    EXPECT_FALSE(inner.IsOpen());
}

} // namespace
