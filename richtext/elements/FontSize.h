// The 30 font sizes the user can choose, with their Chinese names, and the snapping of any
// size to the nearest of them.
#pragma once

#include "platform/String.h"

int GetFontSizeCount();
// The display name of a size index 0..29.
CString GetFontSizeName(int index);
// The size in twips of an index; an index of 30 or more gives the largest size.
int GetFontSizeValue(int index);
// The size itself when it is one of the 30, else the nearest of them (ties go up).
int SnapFontSize(int size);
