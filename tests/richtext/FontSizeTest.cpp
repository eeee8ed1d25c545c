// The font size table and size snapping.
#include "richtext/elements/FontSize.h"

#include <gtest/gtest.h>

namespace {

TEST(FontSize, Table) {
    EXPECT_EQ(GetFontSizeCount(), 30);
    EXPECT_EQ(GetFontSizeName(0), CString(u"小七号"));
    EXPECT_EQ(GetFontSizeName(5), CString(u"五号"));
    EXPECT_EQ(GetFontSizeName(29), CString(u"288磅"));
    // Sizes are in twips, twenty to the point, so the last entry, 288 points, is 288 * 20 = 5760.
    EXPECT_EQ(GetFontSizeValue(0), 105);
    EXPECT_EQ(GetFontSizeValue(5), 210);
    EXPECT_EQ(GetFontSizeValue(29), 5760);
    // Index 30 is one past the end; indexes beyond the table read as the last size.
    EXPECT_EQ(GetFontSizeValue(30), 5760);
    EXPECT_EQ(GetFontSizeValue(1000), 5760);
    for (int i = 0; i + 1 < GetFontSizeCount(); ++i)
        EXPECT_LT(GetFontSizeValue(i), GetFontSizeValue(i + 1));
}

TEST(FontSize, Snaps) {
    // Pairs of input and snapped size. The halfway point, rounded down, goes to the larger
    // neighbour: between 105 and 120 it is 225 / 2 = 112, so 112 gives 120.
    const int cases[][2] = {
        {100, 105},   {112, 120},   {211, 210}, {6000, 5760}, {157, 158},
        {148, 140},   {149, 158},   {0, 105},   {-50, 105},   {315, 315},
        {5399, 5040}, {5400, 5760}, {225, 240}, {224, 210},   {5760, 5760},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SnapFontSize(c[0]), c[1]) << c[0];
}

} // namespace
