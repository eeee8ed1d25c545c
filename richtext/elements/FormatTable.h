// CFormatTable: the document's table of distinct character formats. In the full stored form
// (schema 1) text writes the index of its format in this table instead of the format.
#pragma once

#include "richtext/elements/CharFormat.h"
#include "richtext/elements/PtrCollection.h"

class CFormatTable : public CPtrCollection<CCharFormat> {
public:
    CFormatTable() = default;
    ~CFormatTable() override = default;

    // Appends a copy of the format unless an equal one is present.
    void AddUnique(const CCharFormat& format);
    // Index of the first equal entry; 0 when none is equal (also when the table is empty).
    int IndexOf(const CCharFormat& format) const;

    // The schema-1 form of a format: its index in this table as an int. Loading copies the
    // entry at the index; an index outside the table reads as entry 0, and an empty table
    // leaves the format as it was.
    void StoreIndex(CArchive& ar, const CCharFormat& format) const;
    void LoadIndex(CArchive& ar, CCharFormat& format) const;
};
