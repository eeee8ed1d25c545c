// The pre-drawn toolbar art the program shows is what the art's drawing code draws, pixel for
// pixel, for every image a toolbar or menu button can ask for, in both of its states.
#include "resources/art/ToolbarArt.h"
#include "resources/ToolbarImages.h"
#include "resources/Toolbars.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Every id with art of its own, every button of the toolbars (the underline button's other
// kinds are in the list), the menus' images and two ids without art.
std::set<UINT> IdsShown() {
    std::set<UINT> ids(std::begin(kToolbarArtIds), std::end(kToolbarArtIds));
    for (const UINT bar : {IDR_IMAGES, IDR_PENBAR, IDR_BOARDBAR, IDR_HTMLBAR})
        ids.insert(GetToolbarButtons(bar).begin(), GetToolbarButtons(bar).end());
    for (const UINT menu : {IDR_FRAME, IDR_COLORMENU}) {
        for (const MenuResource& popup : GetMenuResource(menu)) {
            for (const MenuItemResource& item : popup.items)
                ids.insert(item.id);
        }
    }
    ids.insert({1, 65535});
    return ids;
}

int DifferentPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    }
    return count;
}

TEST(ToolbarArt, PreDrawnImagesAreWhatTheDrawingCodeDraws) {
    for (const UINT id : IdsShown()) {
        for (const bool hot : {false, true}) {
            const QImage shown = GetToolbarImage(id, hot);
            const QImage drawn = DrawToolbarArt(id, hot);
            EXPECT_EQ(shown.format(), QImage::Format_ARGB32_Premultiplied);
            EXPECT_TRUE(shown == drawn)
                << "id " << id << (hot ? " hot" : " normal") << ": "
                << DifferentPixels(shown, drawn)
                << " pixels differ from the drawing code's (an id with art of its own needs its "
                   "slot in kToolbarArtIds; draw the art again with the target toolbar_art)";
        }
    }
}

} // namespace
