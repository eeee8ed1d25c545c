// CTableBorder: line style and colour of one segment of a table grid line.
#pragma once

#include "platform/Archive.h"

class CTableBorder {
public:
    // Line style codes: 0 and 1 draw nothing, 2 thin solid, 3 dashed, 4 dotted, 5 dash-dot,
    // 6 dash-dot-dot, 7..13 solid at 2, 4, 6, 8, 10, 12 and 16 times the thin width.
    static constexpr int kStyleNone = 1;
    static constexpr int kStyleThin = 2;
    static constexpr int kMaxStyle = 13;

    CTableBorder() = default;
    CTableBorder(int style, COLORREF color) : m_nStyle(style), m_crColor(color) {}
    CTableBorder(const CTableBorder& other) = default;
    CTableBorder& operator=(const CTableBorder& other) = default;
    virtual ~CTableBorder() = default;

    BOOL operator==(const CTableBorder& other) const {
        return m_nStyle == other.m_nStyle && m_crColor == other.m_crColor;
    }
    BOOL operator!=(const CTableBorder& other) const { return !(*this == other); }

    // Stored form: style, colour as two ints. Loading refuses a style outside 0..13
    // (badClass) and leaves the border unchanged when it fails.
    void Load(CArchive& ar);
    void Store(CArchive& ar) const;

    int m_nStyle = kStyleThin;
    COLORREF m_crColor = 0;
};
