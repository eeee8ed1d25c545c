/*
 * Checks a list of points through its stored form, its handling of broken records and its editing
 * calls. Make builds a list through Add and Points reads it back through GetAt, so the tests
 * compare whole contents as plain vectors. The stored form is a 32-bit count followed by x and y
 * for each point. A load replaces the contents on success and must leave them untouched when it
 * raises.
 */
#include "FailedLoad.h"
#include "TestSupport.h"

#include "objects/items/PointList.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

CPointList Make(std::initializer_list<CPoint> points) {
    CPointList list;
    for (const auto& p : points)
        list.Add(p.x, p.y);
    return list;
}

std::vector<CPoint> Points(const CPointList& list) {
    std::vector<CPoint> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        CPoint p;
        list.GetAt(&p, i);
        out.push_back(p);
    }
    return out;
}

} // namespace

TEST(PointList, StoredFormGolden) {
    const CPointList list = Make({{1, 2}, {-3, 1440}});
    const Bytes got = StoreBytes([&](CArchive& ar) { list.Store(ar); });
    // Two points take 4 + 2 x 8 = 20 bytes, low byte first, and -3 is stored in two's complement
    // as 0xFFFFFFFD.
    const Bytes want = Cat({Le32(2), Le32(1), Le32(2), Le32(0xFFFFFFFD), Le32(1440)});
    EXPECT_EQ(Hex(got), Hex(want));

    const Bytes empty = StoreBytes([](CArchive& ar) { CPointList().Store(ar); });
    EXPECT_EQ(Hex(empty), Hex(Le32(0)));
}

TEST(PointList, LoadReplacesContents) {
    // Starting with three points shows that a load neither appends nor leaves old entries behind
    // when the record is shorter.
    CPointList list = Make({{9, 9}, {8, 8}, {7, 7}});
    LoadBytes(Cat({Le32(1), Le32(5), Le32(6)}), [&](CArchive& ar) { list.Load(ar); });
    EXPECT_EQ(Points(list), std::vector<CPoint>({{5, 6}}));
    LoadBytes(Le32(0), [&](CArchive& ar) { list.Load(ar); });
    EXPECT_EQ(list.GetCount(), 0);
    // A negative count reads no points.
    LoadBytes(Cat({Le32(0xFFFFFFFF), Le32(1)}), [&](CArchive& ar) { list.Load(ar); });
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(PointList, EveryTruncationRaisesEndOfFileAndKeepsTheList) {
    const CPointList list = Make({{1, 2}, {3, 4}, {5, 6}});
    const Bytes full = StoreBytes([&](CArchive& ar) { list.Store(ar); });
    // The full record has 4 + 3 x 8 = 28 bytes. Cuts 0 to 3 break the count itself, cut 4 leaves a
    // count of 3 with no points, and later cuts end between or inside points.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        const Bytes part(full.begin(), full.begin() + static_cast<long>(cut));
        CPointList loaded = Make({{9, 9}});
        EXPECT_EQ(LoadFailure(part, [&](CArchive& ar) { loaded.Load(ar); }),
                  CArchiveException::endOfFile);
        // Even when two whole points were readable, the old single point must remain, so a load
        // may not fill the live list as it reads.
        EXPECT_EQ(Points(loaded), std::vector<CPoint>({{9, 9}}));
    }
    StoredForm<CPointList> form{[] {
                                    return std::make_unique<CPointList>(Make({{9, 9}}));
                                },
                                [](CPointList& l, CArchive& ar) { l.Load(ar); },
                                [](CPointList& l, CArchive& ar) { l.Store(ar); }};
    ExpectFailedLoadsChangeNothing(form, full);
}

TEST(PointList, HostileCountFailsWithoutAllocating) {
    CPointList list = Make({{7, 7}});
    // The count would need about 16 GB at 8 bytes a point, while the record holds only one point.
    // A failed allocation would raise another exception type and so fail this check.
    EXPECT_THROW(
        LoadBytes(Cat({Le32(0x7FFFFFFF), Le32(1), Le32(2)}), [&](CArchive& ar) { list.Load(ar); }),
        CArchiveException);
    EXPECT_EQ(Points(list), std::vector<CPoint>({{7, 7}}));
}

TEST(PointList, InsertRemoveAndIndexChecks) {
    CPointList list = Make({{1, 1}, {2, 2}});
    list.InsertAt(2, 3, 3); // index == count appends
    list.InsertAt(0, 0, 0);
    EXPECT_EQ(Points(list), std::vector<CPoint>({{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    CPoint removed;
    list.RemoveAt(&removed, 3);
    EXPECT_EQ(removed, CPoint(3, 3));
    EXPECT_EQ(Points(list), std::vector<CPoint>({{0, 0}, {1, 1}, {2, 2}}));

    // The pointer addresses x and y as two consecutive ints inside the list, so writing through it
    // changes the stored point.
    int* p = list.GetPointPtr(1);
    ASSERT_NE(p, nullptr);
    p[0] = 10;
    p[1] = 11;
    EXPECT_EQ(list.GetEntry(1).y, 11);
    EXPECT_EQ(list.GetPointPtr(3), nullptr);
    EXPECT_EQ(list.GetPointPtr(-1), nullptr);
    // Bad indexes are reported in two ways: GetPointPtr returns null, while these calls throw.
    // With three points, inserting is valid from 0 to 3 and reading or removing from 0 to 2.
    EXPECT_THROW(list.GetAt(&removed, 3), CArchiveException);
    EXPECT_THROW(list.InsertAt(5, 0, 0), CArchiveException);
    EXPECT_THROW(list.RemoveAt(nullptr, -1), CArchiveException);

    const CPointList copy = list;
    EXPECT_EQ(Points(copy), Points(list));
}
