// Checks of received command fields. A received command is hostile: a field outside what the
// sender can produce refuses the whole message (CArchiveException::badClass), so nothing that
// the page could not store and load again ever reaches it.
#pragma once

#include "platform/Rect.h"
#include "platform/String.h"
#include "platform/Types.h"

class CArchive;

namespace commandchecks {

// A face name of a font: at most 31 characters, as a font description holds.
void CheckFace(const CString& face);
// Underline kinds 0 none, 1 single, 2 double, 3 dotted.
void CheckUnderline(int kind);
// A font size (twips) that the font dialog's size list offers.
void CheckFontSize(int size);
// An RGB value (0x00BBGGRR).
void CheckColor(COLORREF color);
// Paragraph alignment 1 left, 2 right, 3 centre, 4 justify.
void CheckAlignment(int alignment);
// Line spacing kinds 1 to 5.
void CheckLineSpacing(int kind);
// Vertical alignment 16 top, 32 centre, 64 bottom.
void CheckVerticalAlignment(int alignment);
// A coordinate in twips within the page items' bound, so that sums of two never overflow.
void CheckCoordinate(int value);
inline void CheckPoint(int x, int y) {
    CheckCoordinate(x);
    CheckCoordinate(y);
}
// A rectangle as four ints (left, top, right, bottom), each corner within the bound.
CRect ReadRect(CArchive& ar);
void WriteRect(CArchive& ar, const CRect& rect);
// A flag sent as 0 or 1.
void CheckFlag(int value);
// A style flag as the page stores it: any value other than 0 is on.
inline BYTE OnOff(int value) {
    return value ? 1 : 0;
}

} // namespace commandchecks
