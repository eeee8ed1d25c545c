/*
 * Serves the size list by index and snaps free sizes to it, all from one constant table.
 */
#include "richtext/elements/FontSize.h"

namespace {

struct FontSizeEntry {
    const char16_t* name;
    int twips;
};

// Snapping and the largest-size fallback rely on ascending order. A twip is a twentieth of a
// point, so 63 points are 1260.
constexpr FontSizeEntry kSizes[] = {
    {u"小七号", 105}, {u"七号", 120},   {u"小六号", 140},  {u"六号", 158},   {u"小五号", 180},
    {u"五号", 210},   {u"小四号", 240}, {u"四号", 280},    {u"三号", 315},   {u"小二号", 360},
    {u"二号", 420},   {u"小一号", 480}, {u"一号", 560},    {u"小初号", 630}, {u"初号", 720},
    {u"小特号", 840}, {u"特号", 960},   {u"特大号", 1120}, {u"63磅", 1260},  {u"72磅", 1440},
    {u"84磅", 1680},  {u"96磅", 1920},  {u"112磅", 2240},  {u"126磅", 2520}, {u"144磅", 2880},
    {u"168磅", 3360}, {u"192磅", 3840}, {u"224磅", 4480},  {u"252磅", 5040}, {u"288磅", 5760},
};

constexpr int kCount = static_cast<int>(sizeof kSizes / sizeof kSizes[0]);

} // namespace

int GetFontSizeCount() {
    return kCount;
}

CString GetFontSizeName(int index) {
    if (index < 0 || index >= kCount)
        return CString();
    return CString(kSizes[index].name);
}

int GetFontSizeValue(int index) {
    if (index < 0)
        index = 0;
    return kSizes[index < kCount ? index : kCount - 1].twips;
}

// Takes the first entry whose midpoint with the next lies above the size: 300 passes 297, stays
// below 337 and gives 315. Sizes under 105 give 105.
int SnapFontSize(int size) {
    for (const FontSizeEntry& entry : kSizes) {
        if (entry.twips == size)
            return size;
    }
    for (int j = 0; j + 1 < kCount; ++j) {
        if (size < (kSizes[j].twips + kSizes[j + 1].twips) / 2)
            return kSizes[j].twips;
    }
    return kSizes[kCount - 1].twips;
}
