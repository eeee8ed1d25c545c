// The 16-bit type codes of the commands the two controls exchange. The code is the first
// field of every archived command; the factory builds a received command from it. The high
// byte groups the commands: 0x0 nothing, 0x1 text, formats, menu commands and rich-text
// paste, 0x2 items, shapes and tables, 0x3 input replay, 0x4 ink, 0x5 paste, 0x6 documents,
// 0x7 handshake and full screen.
#pragma once

#include "platform/Types.h"

#include <array>

enum CommandType : WORD {
    cmdNull = 0x000,
    cmdTypeText = 0x101,
    cmdInsertChar = 0x102,
    cmdInsertWideChar = 0x103,
    cmdSetFont = 0x104,
    cmdCharFormat = 0x105,
    cmdParaAlign = 0x106,
    cmdVertAlign = 0x107,
    cmdLineSpacing = 0x108,
    cmdTextColor = 0x109,
    cmdMenuCommand = 0x110,
    cmdPasteStart = 0x120,
    cmdPastePicture = 0x121,
    cmdAddItem = 0x201,
    cmdInsertPicture = 0x202,
    cmdSelectRect = 0x203,
    cmdItemProperties = 0x204,
    cmdSelectItem = 0x205,
    cmdItemGeometry = 0x206,
    cmdItemLayout = 0x207,
    cmdLineColor = 0x210,
    cmdFillStyle = 0x211,
    cmdInsertVertex = 0x214,
    cmdDeleteVertex = 0x215,
    cmdToggleVertex = 0x216,
    cmdSplitCell = 0x220,
    cmdTableBorders = 0x221,
    cmdKeyDown = 0x301,
    cmdMouseDrag = 0x302,
    cmdVScroll = 0x303,
    cmdVScrollRatio = 0x304,
    cmdHScrollRatio = 0x305,
    cmdPointer = 0x306,
    cmdDoubleClick = 0x307,
    cmdWebMouseMove = 0x310,
    cmdWebClick = 0x311,
    cmdWebScroll = 0x312,
    cmdWebLoaded = 0x320,
    cmdInkStroke = 0x401,
    cmdInkErase = 0x402,
    cmdInkBegin = 0x403,
    cmdInkPoint = 0x404,
    cmdInkEnd = 0x405,
    cmdPaste = 0x511,
    cmdOpenFile = 0x601,
    cmdOpenWebPage = 0x602,
    cmdCloseDocument = 0x610,
    cmdHandshake = 0x701,
    cmdFullScreenOn = 0x710,
    cmdFullScreenOff = 0x711,
};

// Every code of the protocol, in ascending order.
inline constexpr std::array<CommandType, 50> kAllCommandTypes = {
    cmdNull,         cmdTypeText,       cmdInsertChar,   cmdInsertWideChar, cmdSetFont,
    cmdCharFormat,   cmdParaAlign,      cmdVertAlign,    cmdLineSpacing,    cmdTextColor,
    cmdMenuCommand,  cmdPasteStart,     cmdPastePicture, cmdAddItem,        cmdInsertPicture,
    cmdSelectRect,   cmdItemProperties, cmdSelectItem,   cmdItemGeometry,   cmdItemLayout,
    cmdLineColor,    cmdFillStyle,      cmdInsertVertex, cmdDeleteVertex,   cmdToggleVertex,
    cmdSplitCell,    cmdTableBorders,   cmdKeyDown,      cmdMouseDrag,      cmdVScroll,
    cmdVScrollRatio, cmdHScrollRatio,   cmdPointer,      cmdDoubleClick,    cmdWebMouseMove,
    cmdWebClick,     cmdWebScroll,      cmdWebLoaded,    cmdInkStroke,      cmdInkErase,
    cmdInkBegin,     cmdInkPoint,       cmdInkEnd,       cmdPaste,          cmdOpenFile,
    cmdOpenWebPage,  cmdCloseDocument,  cmdHandshake,    cmdFullScreenOn,   cmdFullScreenOff,
};
