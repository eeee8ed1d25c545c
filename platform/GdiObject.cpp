/*
 * Keeps a registry of the address of each living drawing object and builds the shared stock
 * objects on demand. Construction adds an address and destruction removes it, so a stored pointer
 * can be checked without being dereferenced. Stock objects are made on the first request for their
 * index, marked, and returned by the same pointer afterwards; the mark makes DeleteObject refuse
 * them.
 */
#include "platform/GdiObject.h"

#include "platform/Brush.h"
#include "platform/Font.h"
#include "platform/Palette.h"
#include "platform/Pen.h"

#include <array>
#include <memory>
#include <unordered_set>

namespace {

std::unordered_set<const CGdiObject*>& LiveObjects() {
    // Allocated once and never freed, so objects destroyed during process exit can still erase
    // themselves from it.
    static auto* live = new std::unordered_set<const CGdiObject*>;
    return *live;
}

} // namespace

CGdiObject::CGdiObject() {
    LiveObjects().insert(this);
}

CGdiObject::~CGdiObject() {
    LiveObjects().erase(this);
}

bool CGdiObject::IsLive(const CGdiObject* object) {
    return object && LiveObjects().count(object) != 0;
}

BOOL CGdiObject::DeleteObject() {
    // Empty and stock objects both return FALSE untouched, so a second delete does nothing.
    if (!m_created || m_stock)
        return FALSE;
    Clear();
    m_created = false;
    return TRUE;
}

namespace {

std::unique_ptr<CGdiObject> MakeStockObject(int index) {
    switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH: {
        static constexpr BYTE levels[] = {255, 192, 128, 64, 0};
        // The index doubles as the array position because the five brush constants run from 0 to
        // 4: GRAY_BRUSH is 2, giving 128 and RGB(128, 128, 128).
        const BYTE v = levels[index];
        auto brush = std::make_unique<CBrush>();
        brush->CreateSolidBrush(RGB(v, v, v));
        return brush;
    }
    case NULL_BRUSH: {
        auto brush = std::make_unique<CBrush>();
        brush->CreateNullBrush();
        return brush;
    }
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN: {
        auto pen = std::make_unique<CPen>();
        pen->CreatePen(index == NULL_PEN ? PS_NULL : PS_SOLID, 1,
                       index == WHITE_PEN ? RGB(255, 255, 255) : RGB(0, 0, 0));
        return pen;
    }
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: {
        auto font = std::make_unique<CFont>();
        font->CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, FIXED_PITCH,
                         u"Courier New");
        return font;
    }
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT: {
        // The system face of a Chinese desktop: SimSun at 9 points.
        auto font = std::make_unique<CFont>();
        // A negative height asks for character height rather than cell height: 9 points at 96 dpi
        // is 9 * 96 / 72 = 12 pixels.
        font->CreateFont(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, VARIABLE_PITCH,
                         u"SimSun");
        return font;
    }
    case DEFAULT_PALETTE: {
        auto palette = std::make_unique<CPalette>();
        LOGPALETTE lp;
        lp.palVersion = 0x300;
        lp.palNumEntries = 1;
        palette->CreatePalette(&lp);
        return palette;
    }
    default:
        return nullptr;
    }
}

} // namespace

CGdiObject* GetStockGdiObject(int index) {
    // Never destroyed: fonts must not outlive the font database at process exit.
    static auto* stock = new std::array<std::unique_ptr<CGdiObject>, DEFAULT_GUI_FONT + 1>;
    if (index < 0 || index > DEFAULT_GUI_FONT)
        return nullptr;
    auto& slot = (*stock)[static_cast<size_t>(index)];
    // An index with no stock object leaves its slot null, so each later request tries again and
    // returns null.
    if (!slot) {
        slot = MakeStockObject(index);
        if (slot)
            slot->MarkStock();
    }
    return slot.get();
}
