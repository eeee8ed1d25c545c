// Date fields: the nine styles for a fixed date, the page-number text, the stored record and
// loading through the element factory, measuring and drawing.
#include "TestCanvas.h"
#include "TestSupport.h"
#include "TextTestSupport.h"

#include "richtext/elements/DateField.h"
#include "richtext/text/BoxTextBlock.h"
#include "richtext/text/TextMeasure.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace vzxtest;

// Checks date fields from the bare text formatter up to a drawn block. FormatDateOf works on the
// date it is given, while FormatDate reads the clock, so fixed expectations use the first and the
// clock test compares the two. A field carries a style and a character format; it is inserted into
// a block, which then owns it, and is laid out before it is measured, stored or drawn. Loading a
// stored block must bring the field back with both values.
TEST(DateField, StylesForAFixedDate) {
    // Wednesday 7 September 2005.
    const struct {
        int style;
        const char16_t* text;
    } cases[] = {
        {1, u"2005/9/7"},          {2, u"Wednesday, September 7, 2005"},
        {3, u"September 7, 2005"}, {4, u"2005年9月"},
        {5, u"2005-9-7"},          {6, u"9月7日"},
        {7, u"2005.9.7"},          {8, u"2005年9月7日"},
        {9, u"7 September 2005"},  {0, u"2005-9-7"},
        {10, u"2005-9-7"},
    };
    // The last argument is the weekday counted from Sunday as 0, so 3 is Wednesday. Styles 0 and
    // 10 lie outside 1 to 9 and give the text of style 5.
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateOf(c.style, 2005, 9, 7, 3).Str(), c.text) << c.style;
    // 1 January 2006 was a Sunday.
    EXPECT_EQ(FormatDateOf(6, 2006, 1, 1, 0).Str(), u"1月1日");
    EXPECT_EQ(FormatDateOf(2, 2006, 1, 1, 0).Str(), u"Sunday, January 1, 2006");
}

TEST(DateField, TodayAndThePageNumber) {
    auto expected = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The tm fields count years from 1900 and months from 0, hence the two additions; its
        // weekday already starts at Sunday as 0.
        return FormatDateOf(2, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                            local.tm_wday);
    };
    const CString before = expected();
    const CString today(FormatDate(2));
    const CString after = expected();
    // The clock may pass midnight between the reads.
    EXPECT_TRUE(today == before || today == after) << today.ToUtf8();
    // The longest text of this style, such as "Wednesday, September 30, 2005", has 29 characters.
    EXPECT_LT(today.GetLength(), 32);
    // The page comes first in the call but the total comes first in the text.
    EXPECT_EQ(std::u16string(FormatPageNumber(3, 12)), u"共 12 页·第 3 页");
}

TEST(DateField, StoredRecordAndFactory) {
    TestDoc doc;
    CBoxTextBlock block(&doc, nullptr, CBoxTextBlock::typeTextBox, 100000, 1000, 1);
    auto field = std::make_unique<CDateField>(&doc, &block);
    field->SetStyle(7);
    field->ChangeFormat().m_nSize = 300;
    // Stored while the test still owns the field, to pin the record by itself: the character
    // format, then the style as 16 bits.
    const Bytes record = StoreBytes([&](CArchive& ar) { field->Store(ar, 3); });
    const Bytes format = StoreBytes([&](CArchive& ar) { field->GetFormat().Store(ar, 3); });
    EXPECT_EQ(record, Cat({format, Le16(7)}));
    block.InsertAt(0, std::move(field));
    block.Layout(0);

    const Bytes stored = StoreBytes([&](CArchive& ar) { block.Store(ar, 2); });
    CBoxTextBlock loaded(&doc, nullptr, CBoxTextBlock::typeTextBox, 0, 0, 1);
    LoadBytes(stored, [&](CArchive& ar) { loaded.Load(ar, 2); });
    // The cast below is unchecked, so the test stops here if the first element is not a date
    // field.
    ASSERT_EQ(Kinds(loaded), "DateField EndOfText");
    auto* copy = static_cast<CDateField*>(loaded.GetElement(0));
    EXPECT_EQ(copy->GetStyle(), 7);
    EXPECT_EQ(copy->GetFormat().m_nSize, 300);
    EXPECT_EQ(loaded.GetText(0, 2), copy->GetText());
}

TEST(DateField, MeasuresAndDrawsItsText) {
    TestDoc doc;
    CBoxTextBlock block(&doc, nullptr, CBoxTextBlock::typeTextBox, 100000, 1000, 1);
    auto field = std::make_unique<CDateField>(&doc, &block);
    field->ChangeFormat().m_nSize = 420;
    field->ChangeFormat().m_crColor = RGB(255, 0, 0);
    // The move empties the unique_ptr; this pointer stays good as long as the block keeps the
    // field.
    CDateField* f = field.get();
    block.InsertAt(0, std::move(field));
    block.Layout(0);
    // "yyyy/m/d" at 28 pixels is wider than four digits of that size.
    EXPECT_GT(f->m_nWidth, 4 * 210);
    EXPECT_GT(f->m_nHeight, 420);
    EXPECT_GT(f->m_nAscent, 0);
    EXPECT_LT(f->m_nAscent, f->m_nHeight);

    Canvas canvas(400, 100);
    CTextMeasure measure(&doc, &canvas.dc);
    block.Draw(&canvas.dc, 1.0, 0, 0, 0, &measure);
    measure.Restore(&canvas.dc);
    // The division drops a fraction of a pixel, so the first count takes in column right itself,
    // and column right + 1 is left unchecked as slack before the part that must hold no red.
    const int right = (f->m_x + f->m_nWidth) / 15;
    EXPECT_GT(canvas.Count(RGB(255, 0, 0), 0, 0, right + 1, 100), 30);
    EXPECT_EQ(canvas.Count(RGB(255, 0, 0), right + 2, 0, 400, 100), 0);
}
