// CBorderSet: the six line settings that the table-border dialog edits and a table applies to
// a cell selection, with two flags telling whether the selection has inner lines.
#pragma once

#include "richtext/tables/TableBorder.h"

class CBorderSet {
public:
    CBorderSet() = default;
    CBorderSet(const CBorderSet& other) = default;
    CBorderSet& operator=(const CBorderSet& other) = default;
    virtual ~CBorderSet() = default;

    // Compares the six borders only; the two flags do not count.
    BOOL operator!=(const CBorderSet& other) const;

    // Stored form (56 bytes): the six borders in member order, each style then colour, then
    // the two flags as ints. Loading refuses a bad style or a flag other than 0 or 1
    // (badClass) and leaves the set unchanged when it fails.
    void Load(CArchive& ar);
    void Store(CArchive& ar) const;

    CTableBorder m_top;
    CTableBorder m_innerHorz;
    CTableBorder m_bottom;
    CTableBorder m_left;
    CTableBorder m_innerVert;
    CTableBorder m_right;
    int m_bHasInnerHorz = 1; // the selection has a cell starting below its first row
    int m_bHasInnerVert = 1; // the selection has a cell starting right of its first column
};
