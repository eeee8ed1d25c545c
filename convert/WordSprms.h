// Word's property modifiers (sprms) as far as the Word import reads them itself: paragraph
// indents and a run's exact colour. Word 97 wrote the indents as sprmPDxaLeft (0x840F),
// sprmPDxaLeft1 (0x8411) and sprmPDxaRight (0x840E); Word 2000 and LibreOffice write the newer
// forms 0x845E, 0x8460 and 0x845D, which libwv does not know. A property list (grpprl) is walked
// sprm by sprm, each operand's length taken from its sprm code; a list cut short ends the walk.
#pragma once

#include "platform/Types.h"

#include <cstddef>

// Little-endian fields of the file's records.
inline unsigned WordGet16(const BYTE* p) {
    return static_cast<unsigned>(p[0] | p[1] << 8);
}
inline DWORD WordGet32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 |
           static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[3]) << 24;
}

struct WordIndents {
    int left = 0;
    int firstLine = 0;
    int right = 0;
    // One of the newer forms was seen: these values, not libwv's, are the paragraph's.
    bool newForm = false;
};

// Word 2000 and LibreOffice give a run's colour exactly with sprmCCv (0x6870: red, green, blue
// and an automatic flag) beside the nearest of Word 97's 16 (sprmCIco), which libwv reads.
// The colour of the last sprmCCv of a character property list as a COLORREF, or -1 when there
// is none or it is automatic.
int TrueColourSprm(const BYTE* grpprl, size_t size);
// Applies the indent sprms of a property list in their order.
void ApplyIndentSprms(const BYTE* grpprl, size_t size, WordIndents* indents);
// The length in bytes of the operand of the sprm at p (its code in p[0..1]), given the bytes
// that follow the code; 0 when the operand does not fit.
size_t SprmOperandSize(const BYTE* p, size_t room);
