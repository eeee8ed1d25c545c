// One render table over every shape kind: each kind made by a drag at two sizes, turned and
// drawn from a reversed drag, compared with a golden sheet per family.
#include "GoldenImage.h"
#include "ShapeKinds.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

constexpr int kCellW = 100;
constexpr int kCellH = 96;
constexpr int kKindsPerRow = 2;

struct Variant {
    const char* name;
    CPoint from; // drag in pixels
    CPoint to;
    double angle;
    CPoint origin; // where the item's origin is placed in its cell, in twips
};

// Origins are in twips, 15 to the pixel, so 90 is a margin of 6 pixels. Turned by 0.5236, about 30
// degrees, the 64 pixel side spans 32 pixels in height, which is why that origin sits 40 pixels
// down.
const Variant kVariants[] = {
    {"small", {0, 0}, {36, 24}, 0.0, {90, 90}},
    {"large", {0, 0}, {64, 44}, 0.0, {90, 90}},
    {"turned", {0, 0}, {64, 44}, 0.5236, {90, 600}},
    {"reversed", {64, 44}, {0, 0}, 0.0, {90, 90}},
};
constexpr int kVariantCount = static_cast<int>(std::size(kVariants));

QImage RenderFamily(const std::vector<KindRow>& kinds) {
    // Rounds up, so seven kinds take four rows and the last half row stays white.
    const int rows = (static_cast<int>(kinds.size()) + kKindsPerRow - 1) / kKindsPerRow;
    QImage image(kCellW * kVariantCount * kKindsPerRow, kCellH * rows, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    for (size_t k = 0; k < kinds.size(); ++k) {
        for (int v = 0; v < kVariantCount; ++v) {
            const Variant& variant = kVariants[v];
            // Declared before the shape, so the document is destroyed after the shape that refers
            // to it.
            TestDoc doc;
            auto shape = CreateKind(doc, kinds[k].kind, variant.from, variant.to);
            shape->SetOrigin(variant.origin);
            shape->SetAngle(variant.angle);
            const int column = static_cast<int>(k % kKindsPerRow) * kVariantCount + v;
            const int row = static_cast<int>(k / kKindsPerRow);
            shape->Draw(&dc, 1.0, column * kCellW, row * kCellH, 0, nullptr);
        }
    }
    // The context was given the address of the local image, so it lets go before the image is
    // returned.
    dc.DetachImage();
    return image;
}

class ShapeRender : public testing::TestWithParam<const char*> {};

TEST_P(ShapeRender, FamilyMatchesItsGoldenSheet) {
    const std::vector<KindRow> kinds = KindsOf(GetParam());
    ASSERT_FALSE(kinds.empty());
    const QImage sheet = RenderFamily(kinds);
    ExpectGoldenImage(sheet, std::string("shapes/") + GetParam() + ".png", kCellW, kCellH,
                      [&](int column, int row) {
                          // Reverses the layout in RenderFamily: column 6 of row 1 is kind 1 * 2 +
                          // 6 / 4 = 3, variant 6 % 4 = 2. An odd family has no kind for its last
                          // cells.
                          const size_t k =
                              static_cast<size_t>(row * kKindsPerRow + column / kVariantCount);
                          const std::string kind = k < kinds.size() ? kinds[k].name : "none";
                          return kind + " " + kVariants[column % kVariantCount].name;
                      });
}

// A family that is missing from this list is not rendered.
INSTANTIATE_TEST_SUITE_P(AllFamilies, ShapeRender,
                         testing::Values("lines", "basic", "brackets", "polygons", "line_arrows",
                                         "block_arrows", "flowchart", "outlines"));

} // namespace
