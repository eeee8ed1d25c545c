// Character and paragraph formats and the format table: stored forms, comparisons and the
// schema-1 indexes.
#include "FailedLoad.h"
#include "TestSupport.h"

#include "richtext/elements/FormatTable.h"
#include "richtext/elements/ParaFormat.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// The stored order is face name, 16-bit size, four single bytes for letter italic, bold, italic
// and underline, then the 32-bit colour.
const Bytes kDefaultCharFormat =
    Cat({WideStr(u"Times New Roman"), Le16(210), {0, 0, 0, 0}, Le32(0)});

CCharFormat Face(const char16_t* face) {
    CCharFormat f;
    f.m_strFace = face;
    return f;
}

} // namespace

TEST(CharFormat, DefaultStoredFormGoldenPerSchema) {
    const CCharFormat f;
    EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { f.Store(ar, 2); })), Hex(kDefaultCharFormat));
    EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { f.Store(ar, 3); })), Hex(kDefaultCharFormat));
    // Schema 1 ends the record with 32 reserved zero bytes, which schemas 2 and 3 leave out.
    const Bytes withReserved = Cat({kDefaultCharFormat, Bytes(32, 0)});
    EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { f.Store(ar, 1); })), Hex(withReserved));
}

// A stored form bundles how to make an object, load it and store it. The objects made here differ
// from the golden record in several fields, so a load that fails after assigning some of them
// shows up as a changed object.
TEST(Formats, FailedLoadsOfTheGoldenRecordsChangeNothing) {
    for (int schema : {1, 2}) {
        SCOPED_TRACE(schema);
        StoredForm<CCharFormat> charFormat{
            [] {
                auto f = std::make_unique<CCharFormat>(Face(u"Arial"));
                f->m_bBold = 1;
                f->m_crColor = 0x123456;
                return f;
            },
            [schema](CCharFormat& f, CArchive& ar) { f.Load(ar, schema); },
            [schema](CCharFormat& f, CArchive& ar) { f.Store(ar, schema); }};
        // The record has to match the schema under test: with schema 1 the reserved bytes belong
        // to it, and with schema 2 they would be left over.
        ExpectFailedLoadsChangeNothing(
            charFormat, schema == 1 ? Cat({kDefaultCharFormat, Bytes(32, 0)}) : kDefaultCharFormat);
    }
    StoredForm<CParaFormat> paraFormat{[] {
                                           auto f = std::make_unique<CParaFormat>();
                                           f->m_nAlign = CParaFormat::alignCenter;
                                           f->m_nLeftIndent = 77;
                                           return f;
                                       },
                                       [](CParaFormat& f, CArchive& ar) { f.Load(ar, 2); },
                                       [](CParaFormat& f, CArchive& ar) { f.Store(ar, 2); }};
    // Alignment 1, spacing 2, then first, left and right indents of 100, 200 and -256, since
    // 0xFFFFFF00 is -256 as a signed 32-bit number.
    ExpectFailedLoadsChangeNothing(paraFormat,
                                   Cat({{1, 2}, Le32(100), Le32(200), Le32(0xFFFFFF00)}));
}

TEST(CharFormat, RoundTripKeepsEveryFieldInEverySchema) {
    CCharFormat f;
    f.m_strFace = u"黑体";
    f.m_nSize = 0xFFFF; // unsigned: the largest size survives
    // This byte comes back as it was stored, even at 7, whereas bold, italic and underline are
    // checked against a range when loaded.
    f.m_bLetterItalic = 7;
    f.m_bBold = 1;
    f.m_bItalic = 1;
    f.m_nUnderline = CCharFormat::underlineDotted;
    f.m_crColor = RGB(10, 20, 30);
    for (int schema : {1, 2, 3}) {
        SCOPED_TRACE(schema);
        const Bytes bytes = StoreBytes([&](CArchive& ar) { f.Store(ar, schema); });
        CCharFormat back;
        LoadBytes(bytes, [&](CArchive& ar) {
            back.Load(ar, schema);
            // The load must use up the whole record. In schema 1 that includes the reserved bytes;
            // otherwise whatever follows in the archive would be read 32 bytes too early.
            EXPECT_EQ(ar.RemainingBytes(), 0u);
        });
        EXPECT_TRUE(back == f);
    }
}

TEST(CharFormat, EqualityIsCaseSensitiveAndCoversEveryField) {
    EXPECT_FALSE(Face(u"Arial") == Face(u"arial"));
    EXPECT_TRUE(Face(u"Arial") != Face(u"arial"));
    const CCharFormat base;
    // Each function changes one field of a copy, so a field left out of the comparison makes its
    // own case fail. The face is covered by the two lines above. A new field of the format needs
    // an entry here.
    const std::vector<void (*)(CCharFormat&)> changes = {
        [](CCharFormat& f) { f.m_nSize = 200; },    [](CCharFormat& f) { f.m_bLetterItalic = 1; },
        [](CCharFormat& f) { f.m_bBold = 1; },      [](CCharFormat& f) { f.m_bItalic = 1; },
        [](CCharFormat& f) { f.m_nUnderline = 2; }, [](CCharFormat& f) { f.m_crColor = 1; }};
    for (auto change : changes) {
        CCharFormat other = base;
        change(other);
        EXPECT_FALSE(other == base);
    }
    const CCharFormat copy(base);
    EXPECT_TRUE(copy == base);
}

TEST(ParaFormat, FourteenBytesInEverySchema) {
    CParaFormat p;
    p.m_nAlign = CParaFormat::alignJustify;
    p.m_nLineSpacing = 5;
    p.m_nFirstIndent = -240;
    p.m_nLeftIndent = 720;
    p.m_nRightIndent = 1;
    // Two single bytes and three 32-bit indents make 2 + 3 * 4 = 14 bytes. -240 is written as
    // 0xFFFFFF10; the mask drops the upper half where unsigned long has 64 bits.
    const Bytes want =
        Cat({{4, 5}, Le32(static_cast<unsigned long>(-240) & 0xFFFFFFFF), Le32(720), Le32(1)});
    for (int schema : {1, 2, 3}) {
        const Bytes got = StoreBytes([&](CArchive& ar) { p.Store(ar, schema); });
        EXPECT_EQ(Hex(got), Hex(want));
        CParaFormat back;
        LoadBytes(got, [&](CArchive& ar) { back.Load(ar, schema); });
        EXPECT_EQ(back.m_nAlign, CParaFormat::alignJustify);
        EXPECT_EQ(back.m_nLineSpacing, 5);
        EXPECT_EQ(back.m_nFirstIndent, -240);
        EXPECT_EQ(back.m_nLeftIndent, 720);
        EXPECT_EQ(back.m_nRightIndent, 1);
    }
}

TEST(Formats, MalformedRecordsRaiseAndLeaveTheFormatUnchanged) {
    struct Case {
        const char* name;
        Bytes bytes;
        int schema;
        CArchiveException::Cause cause;
        bool para;
    };
    // A valid name and size come first, so the failures happen after these were read. A load that
    // assigned fields as it went would leave the face "A" behind.
    const Bytes head = Cat({WideStr(u"A"), Le16(200)});
    // Values out of range raise badClass and short data raises endOfFile. The cut records stop
    // just before the end: 2 of 4 colour bytes, 31 of 32 reserved bytes, and 10 of the 14
    // paragraph bytes.
    const std::vector<Case> cases = {
        {"char: bold 2", Cat({head, {0, 2, 0, 0}, Le32(0)}), 2, CArchiveException::badClass, false},
        {"char: italic 9", Cat({head, {0, 0, 9, 0}, Le32(0)}), 2, CArchiveException::badClass,
         false},
        {"char: underline 4", Cat({head, {0, 0, 0, 4}, Le32(0)}), 3, CArchiveException::badClass,
         false},
        {"char: no colour", Cat({head, {0, 0, 0, 0}, Le16(0)}), 2, CArchiveException::endOfFile,
         false},
        {"char: reserved words cut", Cat({head, {0, 0, 0, 0}, Le32(0), Bytes(31, 0)}), 1,
         CArchiveException::endOfFile, false},
        {"para: alignment 5", Cat({{5, 0}, Le32(0), Le32(0), Le32(0)}), 2,
         CArchiveException::badClass, true},
        {"para: spacing 6", Cat({{1, 6}, Le32(0), Le32(0), Le32(0)}), 2,
         CArchiveException::badClass, true},
        {"para: cut", Cat({{1, 1}, Le32(0), Le32(0)}), 2, CArchiveException::endOfFile, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCharFormat charFormat;
        CParaFormat paraFormat;
        EXPECT_EQ(LoadFailure(c.bytes,
                              [&](CArchive& ar) {
                                  if (c.para)
                                      paraFormat.Load(ar, c.schema);
                                  else
                                      charFormat.Load(ar, c.schema);
                              }),
                  c.cause);
        // Both formats are new in each round, so comparing with the default values shows that
        // nothing was assigned, whichever of the two was loaded.
        EXPECT_TRUE(charFormat == CCharFormat());
        EXPECT_EQ(paraFormat.m_nAlign, CParaFormat::alignUnset);
        EXPECT_EQ(paraFormat.m_nLineSpacing, 0);
    }
}

TEST(FormatTable, AddUniqueAndIndexOf) {
    CFormatTable table;
    // Zero stands for a missing format as well as for the first entry, so the result cannot tell a
    // caller whether the format is in the table.
    EXPECT_EQ(table.IndexOf(Face(u"Arial")), 0); // empty table
    table.AddUnique(Face(u"Arial"));
    table.AddUnique(Face(u"arial"));
    table.AddUnique(Face(u"Arial"));
    table.AddUnique(CCharFormat());
    // Four additions leave three entries: the second Arial equals the first, while arial in lower
    // case counts as another face. The order of first insertion is the index order.
    ASSERT_EQ(table.GetCount(), 3);
    EXPECT_EQ(table.GetAt(0)->m_strFace, CString(u"Arial"));
    EXPECT_EQ(table.GetAt(1)->m_strFace, CString(u"arial"));
    EXPECT_EQ(table.IndexOf(Face(u"arial")), 1);
    EXPECT_EQ(table.IndexOf(CCharFormat()), 2);
    EXPECT_EQ(table.IndexOf(Face(u"Courier")), 0); // missing: the same as the first entry
    EXPECT_EQ(table.GetAt(3), nullptr);
    EXPECT_EQ(table.GetAt(-1), nullptr);
    table.DeleteAll();
    EXPECT_EQ(table.GetCount(), 0);
}

// In schema 1 a format can be stored as its 32-bit index in this table, so reading it back depends
// on the table holding the same entries in the same order.
TEST(FormatTable, SchemaOneIndexesWriteAndReadBack) {
    CFormatTable table;
    CCharFormat bold;
    bold.m_bBold = 1;
    table.AddUnique(CCharFormat());
    table.AddUnique(bold);
    EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { table.StoreIndex(ar, bold); })), Hex(Le32(1)));

    struct Case {
        unsigned long index;
        bool expectBold;
    };
    // Indexes outside the table read as entry 0.
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{0xFFFFFFFF, false},
                          Case{0x7FFFFFFF, false}}) {
        SCOPED_TRACE(c.index);
        CCharFormat read;
        // Size 99 occurs in no table entry. Finding 210 afterwards shows that the whole entry was
        // copied, also for indexes that fell back to entry 0.
        read.m_nSize = 99;
        LoadBytes(Le32(c.index), [&](CArchive& ar) { table.LoadIndex(ar, read); });
        EXPECT_EQ(read.m_bBold, c.expectBold ? 1 : 0);
        EXPECT_EQ(read.m_nSize, 210);
    }

    // Against an empty table the format keeps what it had.
    CFormatTable empty;
    CCharFormat kept = bold;
    LoadBytes(Le32(3), [&](CArchive& ar) { empty.LoadIndex(ar, kept); });
    EXPECT_TRUE(kept == bold);
    // Two bytes are too few for a 32-bit index, so the read raises before the table is consulted.
    EXPECT_THROW(LoadBytes(Le16(1), [&](CArchive& ar) { table.LoadIndex(ar, kept); }),
                 CArchiveException);
}

// A hostile indent would overflow the layout's sums of box width and indents: each indent is
// refused beyond 0x3FFFFF twips either way and kept at the bound.
TEST(ParaFormat, IndentsBeyondTheirBoundAreRefused) {
    struct Case {
        int first, left, right;
        bool loads;
    };
    // 0x3FFFFF is the last value accepted and 0x400000 the first one refused, tried on each
    // indent. 0x80000000 is the lowest int and has no positive counterpart, so a check that merely
    // negates the value would miss it.
    const Case cases[] = {
        {0x3FFFFF, -0x3FFFFF, 0x3FFFFF, true},
        {-0x400000, 0, 0, false},
        {0, 0x400000, 0, false},
        {0, 0, -0x400000, false},
        {0, static_cast<int>(0x80000000u), 0, false},
        {0x7FFFFFFF, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.left << " " << c.right);
        const Bytes bytes = Cat({{1, 0},
                                 Le32(static_cast<unsigned>(c.first)),
                                 Le32(static_cast<unsigned>(c.left)),
                                 Le32(static_cast<unsigned>(c.right))});
        CParaFormat f;
        // A mark that no record contains. Where the left indent itself is valid but another one is
        // refused, as in the case with -0x400000 on the right, 77 must still be there.
        f.m_nLeftIndent = 77;
        bool loaded = true;
        try {
            LoadBytes(bytes, [&](CArchive& ar) { f.Load(ar, 2); });
        } catch (const CArchiveException&) {
            loaded = false;
        }
        EXPECT_EQ(loaded, c.loads);
        EXPECT_EQ(f.m_nLeftIndent, c.loads ? c.left : 77);
    }
}
