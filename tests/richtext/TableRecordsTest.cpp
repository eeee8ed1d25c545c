// Cell positions, border records and border sets: stored forms and comparisons.
#include "FailedLoad.h"
#include "TestSupport.h"

#include "richtext/tables/BorderSet.h"
#include "richtext/tables/CellPos.h"

#include <gtest/gtest.h>

using namespace vzxtest;

// Fixes the byte layout of the table records and the rule that a load which throws leaves its
// target as it was. Each test stores an object through an archive into bytes, compares them with
// hand-built little-endian values or loads them into a second object, and then compares the two.
// The set's records are 56 bytes long, and the later tests cut or patch such a record to provoke
// archive exceptions.
TEST(CellPos, StoresTwoIntsAndLoadsBackEqual) {
    const CCellPos pos(3, 5);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { pos.Store(ar); });
    EXPECT_EQ(Hex(bytes), Hex(Cat({Le32(3), Le32(5)})));
    CCellPos back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Load(ar); });
    EXPECT_TRUE(back == pos);
    EXPECT_FALSE(back != pos);
    EXPECT_TRUE(CCellPos(3, 4) != pos);
    EXPECT_TRUE(CCellPos(2, 5) != pos);

    // The row 1 is complete in these six bytes and only the column is short, so a load that
    // assigned the row before reading the column would leave (1, 7).
    CCellPos cut(7, 7);
    EXPECT_THROW(LoadBytes(Cat({Le32(1), Le16(0)}), [&](CArchive& ar) { cut.Load(ar); }),
                 CArchiveException);
    EXPECT_TRUE(cut == CCellPos(7, 7));
}

TEST(BorderSet, DefaultStoredFormGolden) {
    const CBorderSet set;
    Bytes want;
    // Six borders of style and colour, 8 bytes each, then two 4-byte flags: 6 * 8 + 2 * 4 = 56.
    for (int i = 0; i < 6; ++i)
        want = Cat({want, Le32(2), Le32(0)});
    want = Cat({want, Le32(1), Le32(1)});
    const Bytes got = StoreBytes([&](CArchive& ar) { set.Store(ar); });
    EXPECT_EQ(got.size(), 56u);
    EXPECT_EQ(Hex(got), Hex(want));
}

TEST(BorderSet, FailedLoadsOfTheGoldenRecordChangeNothing) {
    const Bytes golden = StoreBytes([](CArchive& ar) { CBorderSet().Store(ar); });
    // The target differs from the golden record, style 5 against 2 and flag 0 against 1, so a
    // partly applied load shows.
    StoredForm<CBorderSet> form{[] {
                                    auto set = std::make_unique<CBorderSet>();
                                    set->m_left.m_nStyle = 5;
                                    set->m_bHasInnerVert = 0;
                                    return set;
                                },
                                [](CBorderSet& s, CArchive& ar) { s.Load(ar); },
                                [](CBorderSet& s, CArchive& ar) { s.Store(ar); }};
    ExpectFailedLoadsChangeNothing(form, golden);
}

TEST(BorderSet, RoundTripKeepsOrderOfTheSixBorders) {
    CBorderSet set;
    CTableBorder* borders[] = {&set.m_top,  &set.m_innerHorz, &set.m_bottom,
                               &set.m_left, &set.m_innerVert, &set.m_right};
    // Every border gets its own style, 3 to 8, so two swapped borders can't pass. RGB keeps red in
    // the low byte, so border 1 is stored as 4, 1.
    for (int i = 0; i < 6; ++i)
        *borders[i] = CTableBorder(i + 3, RGB(i, 0, 0));
    set.m_bHasInnerHorz = 0;
    const Bytes bytes = StoreBytes([&](CArchive& ar) { set.Store(ar); });
    EXPECT_EQ(Hex(Bytes(bytes.begin(), bytes.begin() + 16)),
              Hex(Cat({Le32(3), Le32(0), Le32(4), Le32(1)})));
    CBorderSet back;
    LoadBytes(bytes, [&](CArchive& ar) { back.Load(ar); });
    EXPECT_FALSE(back != set);
    EXPECT_EQ(back.m_right, CTableBorder(8, RGB(5, 0, 0)));
    // The flags need their own checks because != doesn't compare them.
    EXPECT_EQ(back.m_bHasInnerHorz, 0);
    EXPECT_EQ(back.m_bHasInnerVert, 1);
}

TEST(BorderSet, InequalityIgnoresTheFlags) {
    CBorderSet a;
    CBorderSet b;
    b.m_bHasInnerHorz = 0;
    b.m_bHasInnerVert = 0;
    EXPECT_FALSE(a != b);
    for (CTableBorder CBorderSet::*member :
         {&CBorderSet::m_top, &CBorderSet::m_innerHorz, &CBorderSet::m_bottom, &CBorderSet::m_left,
          &CBorderSet::m_innerVert, &CBorderSet::m_right}) {
        // A fresh set per field, so exactly one field of one border differs from the default.
        CBorderSet c;
        (c.*member).m_crColor = 0xFF;
        EXPECT_TRUE(c != a);
        CBorderSet d;
        (d.*member).m_nStyle = CTableBorder::kStyleNone;
        EXPECT_TRUE(d != a);
    }
}

TEST(BorderSet, MalformedRecordsRaiseAndLeaveTheSetUnchanged) {
    const CBorderSet good;
    const Bytes full = StoreBytes([&](CArchive& ar) { good.Store(ar); });
    // Border k has its style at 8 * k and its colour at 8 * k + 4; the flags are at 48 and 52.
    // Offset 40 is thus the right border's style.
    auto patched = [&](size_t offset, unsigned long value) {
        return Patch(full, offset, Le32(value));
    };
    struct Case {
        const char* name;
        Bytes bytes;
        CArchiveException::Cause cause;
    };
    const std::vector<Case> cases = {
        {"style 14", patched(40, 14), CArchiveException::badClass},
        {"style -1", patched(0, 0xFFFFFFFF), CArchiveException::badClass},
        {"flag 2", patched(48, 2), CArchiveException::badClass},
        {"flag -1", patched(52, 0xFFFFFFFF), CArchiveException::badClass},
        {"cut", Bytes(full.begin(), full.end() - 1), CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CBorderSet set;
        // Every record here holds colour 0 for the top border, so this marker survives only if
        // nothing is assigned before the last field has been checked.
        set.m_top.m_crColor = 0x123456;
        EXPECT_EQ(LoadFailure(c.bytes, [&](CArchive& ar) { set.Load(ar); }), c.cause);
        EXPECT_EQ(set.m_top.m_crColor, 0x123456u);
        EXPECT_EQ(set.m_bHasInnerVert, 1);
    }
    // Style 0 (no line) is valid.
    CBorderSet zero;
    LoadBytes(patched(0, 0), [&](CArchive& ar) { zero.Load(ar); });
    EXPECT_EQ(zero.m_top.m_nStyle, 0);
}
