/*
 * Searches the format table by value to add, store and load formats. Formats have to be added
 * before StoreIndex runs, since one that is absent is written as index 0.
 */
#include "richtext/elements/FormatTable.h"

namespace {

constexpr int kNotFound = -1;

int FindEqual(const CFormatTable& table, const CCharFormat& format) {
    for (int i = 0; i < table.GetCount(); ++i) {
        if (*table.GetAt(i) == format)
            return i;
    }
    return kNotFound;
}

} // namespace

void CFormatTable::AddUnique(const CCharFormat& format) {
    if (FindEqual(*this, format) == kNotFound)
        Add(std::make_unique<CCharFormat>(format));
}

int CFormatTable::IndexOf(const CCharFormat& format) const {
    const int index = FindEqual(*this, format);
    return index == kNotFound ? 0 : index;
}

void CFormatTable::StoreIndex(CArchive& ar, const CCharFormat& format) const {
    ar << IndexOf(format);
}

void CFormatTable::LoadIndex(CArchive& ar, CCharFormat& format) const {
    int index = 0;
    // The index is read even when the table is empty, so the archive stands at the next field.
    ar >> index;
    if (GetCount() == 0)
        return;
    const CCharFormat* entry = GetAt(index);
    format = entry ? *entry : *GetAt(0);
}
