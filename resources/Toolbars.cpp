/*
 * Holds the toolbar, menu and accelerator tables as constant data and looks them up by resource
 * id. The tables are function-local statics, built on the first call and kept until the program
 * ends, so callers may hold on to the returned references.
 */
#include "resources/Toolbars.h"

#include <map>

const std::vector<UINT>& GetToolbarButtons(UINT resourceId) {
    // An id missing from kToolbarArtIds, such as 33013 or 57601, still makes a button here but
    // gets the plain page as its image.
    static const std::map<UINT, std::vector<UINT>> bars = {
        {IDR_IMAGES, {34031, 34032, 34033, 34060, 34061, 34062, 34063, 34050, 34051, 34052,
                      34053, 34054, 34070, 34071, 34072, 51010, 51011, 51012, 51013, 51014,
                      51015, 51100, 51101, 51102, 51006, 51007, 51008, 51009, 57601}},
        {IDR_PENBAR, {33010, 33011, 0, 33013, 33014, 33015, 33016, 0, 33012}},
        {IDR_BOARDBAR, {35000, 0,     35011, 35012, 0,     57643, 57644, 0,     57635, 57634, 57637,
                        0,     34020, 34021, 34030, 34041, 0,     51040, 51043, 51060, 0,     50505,
                        50509, 50501, 0,     32785, 35101, 35110, 35032, 0,     57664}},
        {IDR_HTMLBAR, {35000, 0, 35011, 35012, 0, 33020, 0, 33021, 33030, 33031, 33034, 33033, 0,
                       33022, 33023, 33024, 0, 35110, 35032, 0, 57664}},
    };
    // Static as well, because the function returns a reference and an unknown id needs an empty
    // list that outlives the call.
    static const std::vector<UINT> none;
    const auto found = bars.find(resourceId);
    return found == bars.end() ? none : found->second;
}

const std::vector<MenuResource>& GetMenuResource(UINT resourceId) {
    // In these texts an ampersand marks the mnemonic letter and a tab parts the item from its
    // shortcut label. The label binds no key; that is the business of GetAccelerators.
    static const std::map<UINT, std::vector<MenuResource>> menus = {
        {IDR_FRAME,
         {{u"帮助(&H)", {{57664, u"关于《Vorna远程电子白板控件》"}, {32772, u"使用帮助(&H)\tF1"}}}}},
        {IDR_COLORMENU, {{u"颜色", {{34041, u"字符颜色"}}}}},
    };
    static const std::vector<MenuResource> none;
    const auto found = menus.find(resourceId);
    return found == menus.end() ? none : found->second;
}

const std::vector<AcceleratorEntry>& GetAccelerators(UINT resourceId) {
    constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    constexpr Qt::KeyboardModifiers alt = Qt::AltModifier;
    // Several combinations may lead to one id, each with a row of its own: Ctrl+Z, Alt+Z and
    // Ctrl+Shift+Z all give 57643. Ctrl+Shift+Z is therefore not a second key for 57644, which has
    // the same three combinations with Y.
    static const std::vector<AcceleratorEntry> frame = {
        {Qt::Key_A, ctrl, 35031},         {Qt::Key_B, ctrl, 34020},
        {Qt::Key_C, ctrl, 57634},         {Qt::Key_E, ctrl, 34062},
        {Qt::Key_I, ctrl, 34021},         {Qt::Key_L, ctrl, 34061},
        {Qt::Key_R, ctrl, 34063},         {Qt::Key_U, ctrl, 34031},
        {Qt::Key_V, ctrl, 57637},         {Qt::Key_Insert, ctrl, 57634},
        {Qt::Key_Insert, shift, 57637},   {Qt::Key_X, ctrl, 57635},
        {Qt::Key_Y, ctrl, 57644},         {Qt::Key_Y, alt, 57644},
        {Qt::Key_Y, ctrl | shift, 57644}, {Qt::Key_Z, ctrl, 57643},
        {Qt::Key_Z, alt, 57643},          {Qt::Key_Z, ctrl | shift, 57643},
    };
    static const std::vector<AcceleratorEntry> none;
    return resourceId == IDR_FRAME ? frame : none;
}
