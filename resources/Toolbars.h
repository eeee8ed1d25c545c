// The frame's toolbar, menu and accelerator resources: which buttons each toolbar holds, in
// order, the hidden menu bar and the accelerator table of the inner frame.
#pragma once

#include "platform/String.h"

#include <Qt>

#include <vector>

// Toolbar resources: 420 (images only), 421 pen panel, 422 board toolbar, 423 web toolbar.
inline constexpr UINT IDR_IMAGES = 420;
inline constexpr UINT IDR_PENBAR = 421;
inline constexpr UINT IDR_BOARDBAR = 422;
inline constexpr UINT IDR_HTMLBAR = 423;
// The inner frame's menu, accelerators and icon; the colour menu of the split buttons.
inline constexpr UINT IDR_FRAME = 613;
inline constexpr UINT IDR_COLORMENU = 601;

// The buttons of a toolbar resource in order, 0 standing for a separator; empty for an
// unknown resource.
const std::vector<UINT>& GetToolbarButtons(UINT resourceId);

struct MenuItemResource {
    UINT id;
    const char16_t* text;
};
struct MenuResource {
    const char16_t* popup;
    std::vector<MenuItemResource> items;
};
// The popups of a menu resource; empty for an unknown resource.
const std::vector<MenuResource>& GetMenuResource(UINT resourceId);

struct AcceleratorEntry {
    int key;
    Qt::KeyboardModifiers modifiers;
    UINT id;
};
const std::vector<AcceleratorEntry>& GetAccelerators(UINT resourceId);
