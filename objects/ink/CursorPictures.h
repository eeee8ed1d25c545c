// The cursor pictures of the page windows, drawn here: 32 x 32 monochrome pictures with a mask,
// identified by their resource ids.
#pragma once

#include "platform/Types.h"

#include <QCursor>

// Resource ids of the 22 cursor pictures.
enum : UINT {
    IDC_SHAPE_POINT = 0x130,
    IDC_SHAPE_MOVE = 0x131,
    IDC_SHAPE_ROTATE = 0x132,
    IDC_PICTURE_POINT = 0x134,
    IDC_PICTURE_MOVE = 0x135,
    IDC_PICTURE_ROTATE = 0x136,
    IDC_TABLE_SELECT_UP = 0x139,
    IDC_TABLE_SIZE_COLUMN = 0x13A,
    IDC_TABLE_SELECT_RIGHT = 0x13B,
    IDC_TABLE_MOVE = 0x13C,
    IDC_TABLE_SELECT_LEFT = 0x13D,
    IDC_TABLE_SIZE_ROW = 0x13E,
    IDC_TABLE_SELECT_DOWN = 0x13F,
    IDC_TEXT_POINT = 0x140,
    IDC_TEXT_MOVE = 0x141,
    IDC_TEXT_ROTATE = 0x142,
    IDC_ERASER_RECT = 0x146,
    IDC_ERASER_SMALL = 0x147,
    IDC_ERASER_LARGE = 0x148,
    IDC_ERASER_CROSS = 0x149,
    IDC_PEN = 0x14A,
    IDC_SELECT_BOX = 0x14B,
};

// Draws the cursor picture with that id, with its hot spot; an unknown id gives the standard
// arrow. Needs the Qt application.
QCursor LoadCursorPicture(UINT id);
