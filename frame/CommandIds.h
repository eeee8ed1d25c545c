// Command ids the inner frame's handlers share. The ids are the numbers the toolbars, menus and
// the peer use, so they stay numeric; each is named once here.
#pragma once

#include "platform/Types.h"

// Commands of the frame itself.
inline constexpr UINT ID_VIEW_RESOURCEDIR = 35101;
inline constexpr UINT ID_VIEW_FULLSCREEN = 35110;
inline constexpr UINT ID_OBJECT_PROPERTIES = 51001;

// The split buttons' main commands and their drop-downs.
inline constexpr UINT ID_PAGE_MENU = 35001;
inline constexpr UINT ID_CHAR_COLOR_PICK = 34040;
inline constexpr UINT ID_LINE_COLOR = 51040;
inline constexpr UINT ID_LINE_COLOR_PICK = 51042;
inline constexpr UINT ID_FILL = 51043;
inline constexpr UINT ID_FILL_PICK = 51045;
inline constexpr UINT ID_LINE_STYLE_PICK = 51060;
inline constexpr UINT ID_FIRST_LINE_STYLE = 51062;
inline constexpr UINT ID_LAST_LINE_STYLE = 51075;
inline constexpr UINT ID_TEXT_BOX_STYLE_PICK = 51080;
inline constexpr UINT ID_FIRST_TEXT_BOX_STYLE = 51081;
inline constexpr UINT ID_LAST_TEXT_BOX_STYLE = 51098;

// Editing, pages, the control switch, the sync modes and the about box.
inline constexpr UINT ID_EDIT_DELETE = 35030;
inline constexpr UINT ID_EDIT_SELECT_ALL = 35031;
inline constexpr UINT ID_NEW_PAGE = 35000;
inline constexpr UINT ID_PREVIOUS_PAGE = 35011;
inline constexpr UINT ID_NEXT_PAGE = 35012;
inline constexpr UINT ID_CONTROL_SWITCH = 35032;
inline constexpr UINT ID_FULL_SYNC = 35130;
inline constexpr UINT ID_ASYNC_MODE = 35132;
inline constexpr UINT ID_APP_ABOUT = 57664;

// Character and paragraph formats.
inline constexpr UINT ID_FONT = 34000;
inline constexpr UINT ID_BOLD = 34020;
inline constexpr UINT ID_ITALIC = 34021;
inline constexpr UINT ID_UNDERLINE = 34030;
inline constexpr UINT ID_SINGLE_UNDERLINE = 34031;
inline constexpr UINT ID_DOTTED_UNDERLINE = 34033;
inline constexpr UINT ID_CHAR_COLOR = 34041;
inline constexpr UINT ID_FIRST_SPACING = 34050;
inline constexpr UINT ID_LAST_SPACING = 34054;
inline constexpr UINT ID_JUSTIFY = 34060;
inline constexpr UINT ID_ALIGN_RIGHT = 34063;
inline constexpr UINT ID_VALIGN_TOP = 34070;
inline constexpr UINT ID_VALIGN_BOTTOM = 34072;
inline constexpr UINT ID_FIRST_INDENT = 34080;
inline constexpr UINT ID_LAST_INDENT = 34089;

// The undo button, under which the colour popups open, and redo.
inline constexpr UINT ID_EDIT_UNDO = 57643;
inline constexpr UINT ID_EDIT_REDO = 57644;

// The clipboard.
inline constexpr UINT ID_EDIT_COPY = 57634;
inline constexpr UINT ID_EDIT_CUT = 57635;
inline constexpr UINT ID_EDIT_PASTE = 57637;

// The pen panel.
inline constexpr UINT ID_PEN_PENCIL = 33010;
inline constexpr UINT ID_PEN_TRANSPARENT = 33011;
inline constexpr UINT ID_PEN_ERASER = 33012;
inline constexpr UINT ID_PEN_COLOR1 = 33013;
inline constexpr UINT ID_PEN_COLOR2 = 33014;
inline constexpr UINT ID_PEN_WIDTH = 33015;
inline constexpr UINT ID_PEN_RECOGNIZE = 33016;

// The web toolbar's ink tools and page commands.
inline constexpr UINT ID_WEB_MOUSE = 33020;
inline constexpr UINT ID_WEB_PEN = 33021;
inline constexpr UINT ID_WEB_ERASER = 33022;
inline constexpr UINT ID_WEB_ERASE_ALL = 33023;
inline constexpr UINT ID_WEB_REFRESH = 33024;
inline constexpr UINT ID_WEB_COLOR1 = 33030;
inline constexpr UINT ID_WEB_COLOR2 = 33031;
inline constexpr UINT ID_WEB_RECOGNIZE = 33033;
inline constexpr UINT ID_WEB_WIDTH = 33034;

// Inserting items, and the context menu's point commands on a shape's point handle.
inline constexpr UINT ID_INSERT_PICTURE = 50501;
inline constexpr UINT ID_INSERT_TABLE = 50505;
inline constexpr UINT ID_INSERT_TEXTBOX = 50509;
inline constexpr UINT ID_INSERT_VERTEX = 51140;
inline constexpr UINT ID_DELETE_VERTEX = 51141;
inline constexpr UINT ID_TOGGLE_VERTEX = 51142;
