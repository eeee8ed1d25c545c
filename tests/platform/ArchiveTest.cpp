// Golden bytes of every archive primitive and of counted strings in both forms.
#include "TestSupport.h"

#include "platform/Archive.h"

#include <gtest/gtest.h>

#include <climits>

using namespace vzxtest;

TEST(Archive, ScalarsAreLittleEndianGolden) {
    const Bytes got = StoreBytes([](CArchive& ar) {
        ar << BYTE(0xAB) << WORD(0x1234) << short(-2) << int(-0x12345678) << DWORD(0xCAFEBABE)
           << COLORREF(RGB(1, 2, 3)) << float(1.5f) << double(-2.0);
    });
    const Bytes want = Cat({{0xAB},
                            {0x34, 0x12},
                            {0xFE, 0xFF},
                            {0x88, 0xA9, 0xCB, 0xED},
                            {0xBE, 0xBA, 0xFE, 0xCA},
                            {0x01, 0x02, 0x03, 0x00},
                            {0x00, 0x00, 0xC0, 0x3F},
                            {0, 0, 0, 0, 0, 0, 0x00, 0xC0}});
    EXPECT_EQ(Hex(got), Hex(want));

    LoadBytes(want, [](CArchive& ar) {
        BYTE b;
        WORD w;
        short s;
        int i;
        DWORD d;
        COLORREF c;
        float f;
        double g;
        ar >> b >> w >> s >> i >> d >> c >> f >> g;
        EXPECT_EQ(b, 0xAB);
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(s, -2);
        EXPECT_EQ(i, -0x12345678);
        EXPECT_EQ(d, 0xCAFEBABEu);
        EXPECT_EQ(c, RGB(1, 2, 3));
        EXPECT_EQ(f, 1.5f);
        EXPECT_EQ(g, -2.0);
        EXPECT_EQ(ar.RemainingBytes(), 0u);
    });
}

namespace {

// The wide prefix for a string of the given length, as the stored layout defines it.
Bytes WidePrefix(unsigned long length) {
    const Bytes marker = {0xFF, 0xFE, 0xFF};
    if (length <= 254)
        return Cat({marker, {static_cast<unsigned char>(length)}});
    if (length <= 0xFFFD)
        return Cat({marker, {0xFF}, Le16(static_cast<unsigned>(length))});
    return Cat({marker, {0xFF, 0xFF, 0xFF}, Le32(length)});
}

} // namespace

TEST(Archive, WideStringLengthFormsRoundTrip) {
    for (unsigned long length : {0ul, 1ul, 254ul, 255ul, 0xFFFDul, 0xFFFEul, 0x10000ul}) {
        SCOPED_TRACE(length);
        CString text;
        char16_t* buf = text.GetBuffer(static_cast<int>(length));
        for (unsigned long i = 0; i < length; ++i)
            buf[i] = static_cast<char16_t>(u'a' + i % 26 + (i % 7 == 0 ? 0x4E00 - u'a' : 0));
        text.ReleaseBuffer(static_cast<int>(length));

        const Bytes got = StoreBytes([&](CArchive& ar) { ar << text; });
        const Bytes prefix = WidePrefix(length);
        ASSERT_EQ(got.size(), prefix.size() + 2 * length);
        EXPECT_EQ(Hex(Bytes(got.begin(), got.begin() + static_cast<long>(prefix.size()))),
                  Hex(prefix));
        if (length > 0) {
            // First unit is u'\x4E00' (index 0 hits the i % 7 case), little-endian.
            EXPECT_EQ(got[prefix.size()], 0x00);
            EXPECT_EQ(got[prefix.size() + 1], 0x4E);
        }
        LoadBytes(got, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_TRUE(back == text);
            EXPECT_EQ(ar.RemainingBytes(), 0u);
        });
    }
}

TEST(Archive, NarrowFormLoadsCodePage936) {
    // "中文 ok" in code page 936: D6 D0 CE C4 20 6F 6B, with a one-byte length.
    const Bytes shortForm = {7, 0xD6, 0xD0, 0xCE, 0xC4, 0x20, 0x6F, 0x6B};
    LoadBytes(shortForm, [](CArchive& ar) {
        CString s;
        ar >> s;
        EXPECT_TRUE(s == u"中文 ok");
    });
    // The same text with the 16-bit narrow length form (0xFF, then WORD).
    const Bytes longForm = Cat({{0xFF}, Le16(4), {0xD6, 0xD0, 0xCE, 0xC4}});
    LoadBytes(longForm, [](CArchive& ar) {
        CString s;
        ar >> s;
        EXPECT_TRUE(s == u"中文");
    });
}

// A bounded read refuses a longer announced string, in either form, before reading it.
TEST(Archive, BoundedStringReadRefusesLongerStrings) {
    const Bytes wide = WideStr(u"12345");
    const Bytes narrow = {5, '1', '2', '3', '4', '5'};
    for (const Bytes& bytes : {wide, narrow}) {
        LoadBytes(bytes, [](CArchive& ar) {
            CString s;
            ar.ReadString(s, 5);
            EXPECT_TRUE(s == u"12345");
        });
        EXPECT_EQ(LoadFailure(bytes,
                              [](CArchive& ar) {
                                  CString s;
                                  ar.ReadString(s, 4);
                              }),
                  CArchiveException::badIndex);
    }
    // A huge announced length is refused on the bound, whatever follows.
    EXPECT_EQ(LoadFailure(Cat({{0xFF}, Le16(0xFFFE), {0xFF}, Le16(0xFFFF), Le32(0x7FFFFFFF)}),
                          [](CArchive& ar) {
                              CString s;
                              ar.ReadString(s, 64);
                          }),
              CArchiveException::badIndex);
}

TEST(Archive, TruncatedDataRaisesEndOfFile) {
    struct Case {
        const char* name;
        bool readsInt;
        Bytes bytes;
    };
    const Case cases[] = {
        {"int missing bytes", true, {0x01, 0x02, 0x03}},
        {"wide marker cut", false, {0xFF, 0xFE}},
        {"wide text shorter than its length", false, Cat({WidePrefix(3), {'a', 0, 'b'}})},
        {"32-bit length far beyond the data", false,
         Cat({{0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}, Le32(0x7FFFFFFF)})},
        {"narrow text cut", false, {5, 'a', 'b'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadBytes(c.bytes, [&](CArchive& ar) {
            try {
                CString s;
                int i;
                if (c.readsInt)
                    ar >> i;
                else
                    ar >> s;
                FAIL() << "no exception";
            } catch (const CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            }
        });
    }
}

TEST(Archive, RawReadReturnsWhatIsThereAndDirectionIsEnforced) {
    const Bytes data = {1, 2, 3};
    LoadBytes(data, [](CArchive& ar) {
        unsigned char buf[8] = {};
        EXPECT_EQ(ar.Read(buf, 8), 3u);
        EXPECT_EQ(buf[2], 3);
        EXPECT_THROW(ar << 1, CArchiveException);
    });
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    int i;
    EXPECT_THROW(ar >> i, CArchiveException);
}

TEST(MemFile, GrowsAttachesAndDetaches) {
    CMemFile file(16);
    for (int i = 0; i < 100; ++i)
        file.Write(&i, sizeof i);
    EXPECT_EQ(file.GetLength(), 400u);
    file.SeekToBegin();
    int v = -1;
    file.Seek(396, CFile::begin);
    file.Read(&v, 4);
    EXPECT_EQ(v, 99);
    BYTE* owned = file.Detach();
    EXPECT_EQ(file.GetLength(), 0u);
    std::free(owned);

    BYTE fixed[4] = {};
    CMemFile attached(fixed, 4, 0);
    attached.Write("ab", 2);
    EXPECT_EQ(fixed[1], 'b');
    EXPECT_THROW(attached.Write("xyz", 3), CFileException);
}

namespace {

// A memory file the archive does not recognise as its own kind: every value goes through the
// file's virtual calls, the path any other file takes.
class CIndirectMemFile : public CMemFile {
public:
    using CMemFile::CMemFile;
};

void StoreMixed(CArchive& ar) {
    ar << BYTE(7) << WORD(0xFFFE) << short(-3) << int(INT_MIN) << DWORD(0x80000001) << LONGLONG(-1)
       << ULONGLONG(0x0102030405060708ull) << float(-0.25f) << double(1e300) << CString(u"文字")
       << CString(std::u16string(300, u'x'));
    const BYTE block[5] = {1, 2, 3, 4, 5};
    ar.Write(block, sizeof block);
}

// What store writes after one byte, into a memory file that must grow in the middle of it and
// into one that is not written through the direct path, is want.
template <typename Store>
void ExpectSameBytesAfterOneByte(const Store& store, const Bytes& want) {
    CMemFile small(UINT(8));
    CIndirectMemFile indirect;
    for (CMemFile* file : {&small, static_cast<CMemFile*>(&indirect)}) {
        {
            CArchive ar(file, CArchive::store);
            ar << BYTE(1);
            store(ar);
        }
        EXPECT_EQ(Hex(Bytes(file->GetBuffer() + 1, file->GetBuffer() + file->GetLength())),
                  Hex(want));
    }
}

} // namespace

// Values go straight into a memory file's bytes; the bytes are those of the per-call path, and
// the file's position and length are current after every value, without a flush.
TEST(Archive, DirectMemoryPathWritesTheSameBytesAndKeepsTheFileCurrent) {
    CMemFile direct;
    CIndirectMemFile indirect;
    {
        CArchive a(&direct, CArchive::store);
        CArchive b(&indirect, CArchive::store);
        StoreMixed(a);
        StoreMixed(b);
        EXPECT_EQ(direct.GetLength(), indirect.GetLength());
        a << int(42);
        EXPECT_EQ(direct.GetLength(), indirect.GetLength() + 4);
        EXPECT_EQ(direct.GetPosition(), direct.GetLength());
    }
    ASSERT_EQ(direct.GetLength(), indirect.GetLength() + 4);
    EXPECT_EQ(Hex(Bytes(direct.GetBuffer(), direct.GetBuffer() + indirect.GetLength())),
              Hex(Bytes(indirect.GetBuffer(), indirect.GetBuffer() + indirect.GetLength())));

    // Reading: the file's position follows every value, and a seek on the file is honoured.
    const Bytes bytes(direct.GetBuffer(), direct.GetBuffer() + direct.GetLength());
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    BYTE b = 0;
    WORD w = 0;
    ar >> b >> w;
    EXPECT_EQ(file.GetPosition(), 3u);
    file.Seek(0, CFile::begin);
    ar >> b;
    EXPECT_EQ(b, 7);
    EXPECT_EQ(ar.RemainingBytes(), bytes.size() - 1);
}

// A packed run of scalars is the bytes of the same run written one by one, over a memory file
// (also when it has to grow in the middle of the run) and over any other file.
TEST(Archive, PackedScalarsWriteTheBytesOfTheirRun) {
    const auto oneByOne = [](CArchive& ar) {
        ar << BYTE(7) << WORD(0xFFFE) << short(-3) << int(INT_MIN) << DWORD(0x80000001)
           << LONGLONG(-1) << ULONGLONG(0x0102030405060708ull) << float(-0.25f) << double(1e300)
           << char('z');
    };
    const auto packed = [](CArchive& ar) {
        ar.WritePacked(BYTE(7), WORD(0xFFFE), short(-3), int(INT_MIN), DWORD(0x80000001),
                       LONGLONG(-1), ULONGLONG(0x0102030405060708ull), float(-0.25f), double(1e300),
                       char('z'));
    };
    const Bytes want = StoreBytes(oneByOne);
    EXPECT_EQ(Hex(StoreBytes(packed)), Hex(want));
    ExpectSameBytesAfterOneByte(packed, want);
}

// A record of scalars and counted strings is the bytes of its values written one by one, as the
// layout defines them: with strings in each length form, over a memory file (also one that has
// to grow in the middle of the record) and over any other file.
TEST(Archive, RecordsWriteTheBytesOfTheirValues) {
    for (unsigned long length : {0ul, 1ul, 254ul, 255ul, 0xFFFDul, 0xFFFEul, 70000ul}) {
        SCOPED_TRACE(length);
        const std::u16string units(length, u'\x4E2D');
        const CString text(units);
        const CString face(u"Arial");
        const auto record = [&](CArchive& ar) {
            ar.WriteRecord(WORD(0xFF14), text, BYTE(7), int(-2), face, double(0.5), WORD(0x41));
        };
        Bytes chars;
        for (char16_t unit : units)
            chars.insert(chars.end(), {BYTE(unit & 0xFF), BYTE(unit >> 8)});
        const Bytes want = Cat({Le16(0xFF14),
                                WidePrefix(length),
                                chars,
                                {7},
                                Le32(0xFFFFFFFEul),
                                WideStr(u"Arial"),
                                LeDouble(0.5),
                                Le16(0x41)});
        EXPECT_EQ(Hex(StoreBytes(record)), Hex(want));
        EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) {
                      ar << WORD(0xFF14) << text << BYTE(7) << int(-2) << face << double(0.5)
                         << WORD(0x41);
                  })),
                  Hex(want));
        ExpectSameBytesAfterOneByte(record, want);
    }
}

// Where the direct path cannot go on (the end of the data, a fixed buffer that is full, a
// position past the end, a read-only file), the file's own rules apply.
TEST(Archive, DirectMemoryPathStopsWhereTheFileWould) {
    const Bytes three = {1, 2, 3};
    EXPECT_EQ(LoadFailure(three,
                          [](CArchive& ar) {
                              int v = 0;
                              ar >> v;
                          }),
              CArchiveException::endOfFile);

    BYTE fixed[6] = {};
    CMemFile attached(fixed, sizeof fixed, 0);
    {
        CArchive ar(&attached, CArchive::store);
        ar << int(0x01020304);
        EXPECT_THROW(ar << int(5), CFileException);
    }
    EXPECT_EQ(fixed[0], 4);

    CMemFile gap;
    {
        CArchive ar(&gap, CArchive::store);
        gap.Seek(3, CFile::begin);
        ar << BYTE(9);
    }
    EXPECT_EQ(Bytes(gap.GetBuffer(), gap.GetBuffer() + gap.GetLength()), (Bytes{0, 0, 0, 9}));

    CMemFile past;
    past.Write(three.data(), 3);
    past.Seek(8, CFile::begin);
    CArchive load(&past, CArchive::load);
    BYTE b = 0;
    EXPECT_THROW(load >> b, CArchiveException);

    CMemFile readOnly(three.data(), three.size());
    CArchive store(&readOnly, CArchive::store);
    EXPECT_THROW(store << BYTE(1), CFileException);
}
