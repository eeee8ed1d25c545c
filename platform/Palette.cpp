/*
 * Copies a palette record's entries into the object and reads ranges of them back.
 */
#include "platform/Palette.h"

BOOL CPalette::CreatePalette(const LOGPALETTE* logPalette) {
    if (IsCreated() || !logPalette)
        return FALSE;
    m_entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
    SetCreated();
    return TRUE;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const {
    UINT copied = 0;
    // With 16 entries, start 14 and count 5 copy 2; a start past the end copies none.
    for (UINT i = start; i < m_entries.size() && copied < count; ++i, ++copied)
        entries[copied] = m_entries[i];
    return copied;
}
