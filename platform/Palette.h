// CPalette: a logical palette. The drawing surfaces are true colour, so selecting and realizing
// a palette changes no pixel; the entries are kept for callers that read them back.
#pragma once

#include "platform/GdiDefs.h"
#include "platform/GdiObject.h"

#include <vector>

class CPalette : public CGdiObject {
public:
    Kind GetKind() const override { return Kind::Palette; }

    // Copies palNumEntries entries from the record.
    BOOL CreatePalette(const LOGPALETTE* logPalette);
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;

protected:
    void Clear() override { m_entries.clear(); }

private:
    std::vector<PALETTEENTRY> m_entries;
};
