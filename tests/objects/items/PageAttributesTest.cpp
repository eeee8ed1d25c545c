// Page attributes: defaults, the schema-2 stored form and hostile records.
#include "FailedLoad.h"
#include "TestSupport.h"

#include "documents/document/IkoDoc.h"
#include "objects/items/PageAttributes.h"
#include "richtext/text/TextBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace vzxtest;

namespace {

// Copies the bytes in the machine's own order, which gives the little-endian form of the record on
// a little-endian platform.
Bytes Double(double v) {
    Bytes out(8);
    std::memcpy(out.data(), &v, 8);
    return out;
}

// The stored form of a default object, field by field. The values carry no tags, so order and
// width alone tell a reader what each one is; moving or resizing a field would make existing
// records unreadable.
Bytes DefaultSchema2() {
    return Cat({WideStr(u"Times New Roman"),
                Le16(210),
                {0, 0, 0, 0},
                Le32(0), // char format
                {0, 0},
                Le32(0),
                Le32(0),
                Le32(0), // para format
                Le32(0),
                Le32(0),
                Le32(0),
                Le32(0), // cells
                {32},    // v-align
                Double(1.0),
                Le32(0),
                Le32(0),
                Le32(1), // scale, scroll
                WideStr(u""),
                Le32(200),
                Le32(200)});
}

} // namespace

// These defaults reappear as bytes in DefaultSchema2: alignment 32, scale 1.0, divisor 1 and paste
// offset 200 x 200. Changing one here means changing the record as well.
TEST(PageAttributes, Defaults) {
    const CPageAttributes a;
    EXPECT_EQ(a.m_bMouseDown, 0);
    EXPECT_EQ(a.m_nHitCode, 0);
    EXPECT_EQ(a.m_pHitObject, nullptr);
    EXPECT_TRUE(a.m_charFormat == CCharFormat());
    EXPECT_EQ(a.m_strLatinFace, CString(u"Times New Roman"));
    EXPECT_EQ(a.m_strEastAsianFace, CString(u"SimSun"));
    EXPECT_EQ(a.m_nVAlign, 32);
    EXPECT_EQ(a.GetActiveText(), nullptr);
    EXPECT_EQ(a.m_pTracker, nullptr);
    EXPECT_EQ(a.m_dScale, 1.0);
    EXPECT_EQ(a.m_nScrollDivisor, 1);
    EXPECT_EQ(a.m_szPasteOffset, CSize(200, 200));
    EXPECT_FALSE(a.IsCreating(48));
}

TEST(PageAttributes, OnlySchemaTwoStores) {
    const CPageAttributes a;
    EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { a.Store(ar, 2); })), Hex(DefaultSchema2()));
    // The schemas on either side of 2 must write nothing and read nothing. Consuming even one byte
    // would shift whatever follows in the archive.
    for (int schema : {1, 3}) {
        EXPECT_TRUE(StoreBytes([&](CArchive& ar) { a.Store(ar, schema); }).empty());
        CPageAttributes b;
        // 16 differs from both the default and the record's 32, so the check after loading would
        // notice a reset as well as a read.
        b.m_nVAlign = 16;
        LoadBytes(DefaultSchema2(), [&](CArchive& ar) {
            b.Load(ar, schema);
            EXPECT_EQ(ar.RemainingBytes(), DefaultSchema2().size());
        });
        EXPECT_EQ(b.m_nVAlign, 16);
    }
}

TEST(PageAttributes, SchemaTwoRoundTripSkipsPressState) {
    CPageAttributes a;
    a.m_charFormat.m_bBold = 1;
    a.m_paraFormat.m_nAlign = CParaFormat::alignCenter;
    a.m_cellStart = CCellPos(1, 2);
    a.m_cellEnd = CCellPos(3, 4);
    a.m_nVAlign = 64;
    // 1.5 has an exact binary form, so the loaded value can be compared for equality.
    a.m_dScale = 1.5;
    a.m_ptScroll = CPoint(10, -20);
    a.m_nScrollDivisor = 3;
    a.m_strLastCopyId = u"copy";
    a.m_szPasteOffset = CSize(400, 600);
    // The hit code and the Latin face are set to values other than their defaults, yet the loaded
    // object must still show its own 0 and Times New Roman. Neither travels with the record.
    a.m_nHitCode = 0x2000001;
    a.m_strLatinFace = u"Arial";
    const Bytes bytes = StoreBytes([&](CArchive& ar) { a.Store(ar, 2); });
    CPageAttributes b;
    LoadBytes(bytes, [&](CArchive& ar) { b.Load(ar, 2); });
    EXPECT_TRUE(b.m_charFormat == a.m_charFormat);
    EXPECT_EQ(b.m_paraFormat.m_nAlign, CParaFormat::alignCenter);
    EXPECT_TRUE(b.m_cellStart == CCellPos(1, 2));
    EXPECT_TRUE(b.m_cellEnd == CCellPos(3, 4));
    EXPECT_EQ(b.m_nVAlign, 64);
    EXPECT_EQ(b.m_dScale, 1.5);
    EXPECT_EQ(b.m_ptScroll, CPoint(10, -20));
    EXPECT_EQ(b.m_nScrollDivisor, 3);
    EXPECT_EQ(b.m_strLastCopyId, CString(u"copy"));
    EXPECT_EQ(b.m_szPasteOffset, CSize(400, 600));
    EXPECT_EQ(b.m_nHitCode, 0);
    EXPECT_EQ(b.m_strLatinFace, CString(u"Times New Roman"));
}

TEST(PageAttributes, FailedLoadsOfTheGoldenRecordChangeNothing) {
    StoredForm<CPageAttributes> form{[] {
                                         // Scale 2.0, the id "mine" and end cell (4, 5) all differ
                                         // from the record's 1.0, empty id and (0, 0). A load that
                                         // assigned fields before it failed would therefore show.
                                         auto a = std::make_unique<CPageAttributes>();
                                         a->m_dScale = 2.0;
                                         a->m_strLastCopyId = u"mine";
                                         a->m_cellEnd = CCellPos(4, 5);
                                         return a;
                                     },
                                     [](CPageAttributes& a, CArchive& ar) { a.Load(ar, 2); },
                                     [](CPageAttributes& a, CArchive& ar) { a.Store(ar, 2); }};
    ExpectFailedLoadsChangeNothing(form, DefaultSchema2());
}

TEST(PageAttributes, HostileRecordsRaiseAndChangeNothing) {
    const Bytes good = DefaultSchema2();
    // The v-align byte is followed by the scale, scroll, divisor, empty id and paste offset.
    const size_t valign = good.size() - (1 + 8 + 8 + 4 + 4 + 8);
    // Guards the offset arithmetic: if the tail of the record changes length, this stops the test
    // before the patches hit the wrong fields.
    ASSERT_EQ(good[valign], 32);
    // Offsets count from the start of the record. From the alignment byte, the scale is at +1 and
    // the divisor at +17, after 1 + 8 + 8 bytes.
    auto with = [&](size_t offset, const Bytes& value) { return Patch(good, offset, value); };
    struct Case {
        const char* name;
        Bytes bytes;
        CArchiveException::Cause cause;
    };
    // Each case spoils one value of a good record. NaN needs its own case because every ordered
    // comparison with it is false, so a plain "scale <= 0" check would let it through. The
    // shortened record must report the end of the file instead of a bad value.
    const std::vector<Case> cases = {
        {"v-align 33", with(valign, {33}), CArchiveException::badClass},
        {"scale 0", with(valign + 1, Double(0)), CArchiveException::badClass},
        {"scale -1", with(valign + 1, Double(-1)), CArchiveException::badClass},
        {"scale NaN", with(valign + 1, Double(std::numeric_limits<double>::quiet_NaN())),
         CArchiveException::badClass},
        {"scale inf", with(valign + 1, Double(std::numeric_limits<double>::infinity())),
         CArchiveException::badClass},
        {"divisor 0", with(valign + 17, Le32(0)), CArchiveException::badClass},
        {"bad underline", with(WideStr(u"Times New Roman").size() + 5, {9}),
         CArchiveException::badClass},
        {"cut", Bytes(good.begin(), good.end() - 1), CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPageAttributes a;
        a.m_nVAlign = 16;
        a.m_dScale = 2.0;
        // In the divisor case the bad value comes after a valid alignment of 32 and a valid scale
        // of 1.0. Keeping 16 and 2.0 therefore requires the load to check the whole record before
        // it assigns these fields.
        EXPECT_EQ(LoadFailure(c.bytes, [&](CArchive& ar) { a.Load(ar, 2); }), c.cause);
        EXPECT_EQ(a.m_nVAlign, 16);
        EXPECT_EQ(a.m_dScale, 2.0);
    }
}

// No creation has been started, so even the first call finds a null tracker and must cope with it.
TEST(PageAttributes, CancelCreateTwiceIsHarmless) {
    CPageAttributes a;
    a.CancelCreate();
    a.CancelCreate();
    EXPECT_EQ(a.m_pTracker, nullptr);
    EXPECT_FALSE(a.IsCreating(48));
}

TEST(PageAttributes, ActiveTextBringsItsFormats) {
    CIkoDoc doc;
    // The attributes hold a pointer to this block. It is declared before them and so outlives
    // them.
    CTextBlock block(&doc, nullptr);
    block.ChangeCharFormat().m_bBold = 1;
    block.ChangeParaFormat().m_nAlign = CParaFormat::alignRight;
    CPageAttributes a;
    a.SetActiveText(&block);
    EXPECT_EQ(a.GetActiveText(), &block);
    EXPECT_EQ(a.m_charFormat.m_bBold, 1);
    EXPECT_EQ(a.m_paraFormat.m_nAlign, CParaFormat::alignRight);
    EXPECT_EQ(a.m_nVAlign, 32); // a plain text leaves the vertical alignment alone

    // The block is still bold, so a 0 that survives the next call shows that clearing the active
    // text neither reloads the old block's formats nor resets the current ones.
    a.m_charFormat.m_bBold = 0;
    a.SetActiveText(nullptr);
    EXPECT_EQ(a.GetActiveText(), nullptr);
    EXPECT_EQ(a.m_charFormat.m_bBold, 0);
}
