// CRtfFontTable: the font table of an RTF file. Text blocks and tables register the faces they
// use before the body is written; an entry's position is its "\f" number, so the body refers
// to a face by looking it up here. CRtfFontEntry is one face with its Western flag.
#pragma once

#include "platform/String.h"

#include <cstdio>
#include <vector>

class CRtfFontEntry {
public:
    CRtfFontEntry(const CString& face, int western) : m_strFace(face), m_bWestern(western) {}
    virtual ~CRtfFontEntry() = default;

    // One line of the font table: the face in code page 936 with the family, pitch and
    // character set that suit it (Arial faces swiss, Courier faces modern, other Western faces
    // roman, Chinese faces charset 134).
    void WriteEntry(FILE* file, int index) const;

    CString m_strFace;
    int m_bWestern;
};

class CRtfFontTable {
public:
    CRtfFontTable() = default;
    virtual ~CRtfFontTable() = default;

    // Appends the face unless an equal face (exact comparison) is present; a face already in
    // the table keeps its first flag.
    void AddFont(const CString& face, int western);
    // The position of the face, or -1.
    int Find(const CString& face) const;
    // "\f<n>" with the face's position; "\f0" for a face the table does not hold.
    void WriteFontRef(FILE* file, const CString& face) const;
    // "{\fonttbl", one line per entry, "}".
    void Write(FILE* file) const;

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    const CRtfFontEntry& GetAt(int index) const { return m_entries.at(static_cast<size_t>(index)); }

private:
    std::vector<CRtfFontEntry> m_entries;
};
