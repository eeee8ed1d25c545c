// Stored forms of one shape of every family inside an item list: round trips in the three
// schemas, every truncation refused, damaged fields refused.
#include "FailedLoad.h"
#include "ShapeKinds.h"
#include "TestSupport.h"

#include "objects/shapes/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vzxtest;

namespace {

// One kind of each family, made by a drag and turned, so that every stored field is set.
const WORD kOnePerFamily[] = {0x1103, 0x1204, 0x3007, 0x3011, 0x131B,
                              0x1305, 0x1514, 0x1702, 0x1706};

void Fill(TestDoc& doc, WORD kind) {
    auto shape = CreateKind(doc, kind, {10, 10}, {74, 54});
    shape->SetId(u"s");
    shape->SetAngle(0.3);
    shape->SetOrigin(CPoint(1000, 2000));
    doc.List().Add(std::move(shape));
}

Bytes StoreList(TestDoc& doc, int schema) {
    return StoreBytes([&](CArchive& ar) { doc.List().Store(ar, schema); });
}

} // namespace

TEST(ShapeStore, OneShapeOfEachFamilyRoundTrips) {
    for (WORD kind : kOnePerFamily) {
        for (int schema : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message()
                         << std::hex << kind << std::dec << " schema " << schema);
            TestDoc doc;
            Fill(doc, kind);
            const Bytes bytes = StoreList(doc, schema);
            // Type 22 and the kind come before the shape's own record.
            EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 8), Cat({Le16(22), Le16(kind)}));
            TestDoc other;
            LoadBytes(bytes, [&](CArchive& ar) {
                other.List().Load(ar, schema);
                EXPECT_EQ(ar.RemainingBytes(), 0u);
            });
            ASSERT_EQ(other.List().GetCount(), 1);
            auto* loaded = static_cast<CShapeItem*>(other.List().GetAt(0));
            auto* source = static_cast<CShapeItem*>(doc.List().GetAt(0));
            EXPECT_EQ(loaded->m_nKind, kind);
            EXPECT_EQ(loaded->GetAngle(), 0.3);
            EXPECT_EQ(PointsOf(loaded->GetPoints()), PointsOf(source->GetPoints()));
            if (schema == 3)
                loaded->SetId(u"s"); // pasted items get fresh ids
            EXPECT_EQ(Hex(StoreList(other, schema)), Hex(bytes));
        }
    }
}

TEST(ShapeStore, FailedLoadsChangeNothing) {
    for (WORD kind : kOnePerFamily) {
        SCOPED_TRACE(testing::Message() << std::hex << kind);
        TestDoc doc;
        Fill(doc, kind);
        auto* shape = static_cast<CShapeItem*>(doc.List().GetAt(0));
        const Bytes golden = StoreBytes([&](CArchive& ar) { shape->Store(ar, 2); });
        StoredForm<CShapeItem> form{[&] {
                                        auto other = CreateKind(doc, kind, {0, 0}, {30, 80});
                                        other->SetId(u"other");
                                        return other;
                                    },
                                    [](CShapeItem& s, CArchive& ar) { s.Load(ar, 2); },
                                    [](CShapeItem& s, CArchive& ar) { s.Store(ar, 2); }};
        ExpectFailedLoadsChangeNothing(form, golden);
    }
}

TEST(ShapeStore, DamagedFieldsAreRefused) {
    TestDoc doc;
    Fill(doc, 0x1305);
    const Bytes bytes = StoreList(doc, 2);
    auto* shape = static_cast<CShapeItem*>(doc.List().GetAt(0));
    // Record: count, type, kind, item base, kind again, points, two arrow bytes, line style,
    // line colour, fill code, fill colour, angle.
    const size_t angle = bytes.size() - 8;
    const size_t points = angle - (2 + 2 + 4 + 2 + 4) - (4 + 8 * shape->GetPoints().GetCount());
    const struct {
        const char* what;
        Bytes bytes;
    } damaged[] = {
        {"unknown kind", Patch(bytes, 6, Le16(0x1321))},
        {"kind of the list and of the record differ", Patch(bytes, 6, Le16(0x1306))},
        {"angle not a number", Patch(bytes, angle, LeDouble(std::nan("")))},
        {"adjust point beyond the bound", Patch(bytes, points + 4 + 16, Le32(0x40000000))},
        {"more points than the record holds", Patch(bytes, points, Le32(1000))},
    };
    for (const auto& d : damaged) {
        TestDoc other;
        EXPECT_NE(LoadFailure(d.bytes, [&](CArchive& ar) { other.List().Load(ar, 2); }),
                  CArchiveException::none)
            << d.what;
    }
}
