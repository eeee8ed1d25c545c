// CLineAndFill: the line and the fill that an outlined item stores (a shape, a text box's frame):
// line style, line colour, fill code and fill colour, with the defaults of a new item (a solid
// black line, no fill, white). The item class holds it as a base and names itself as Item; the
// setters count the item's revision when a value changes, as its own setters do. The item alone
// reads and sets the fields directly: its load and its passing changes count (or need not
// count) the change themselves.
#pragma once

#include "platform/Types.h"

template <class Item>
class CLineAndFill {
public:
    WORD GetLineStyle() const { return m_nLineStyle; }
    void SetLineStyle(WORD style) { SetField(m_nLineStyle, style); }
    COLORREF GetLineColor() const { return m_crLine; }
    void SetLineColor(COLORREF color) { SetField(m_crLine, color); }
    WORD GetFillStyle() const { return m_nFillStyle; }
    void SetFillStyle(WORD style) { SetField(m_nFillStyle, style); }
    COLORREF GetFillColor() const { return m_crFill; }
    void SetFillColor(COLORREF color) { SetField(m_crFill, color); }

private:
    friend Item;

    template <typename T>
    void SetField(T& field, T value) {
        if (field != value) {
            field = value;
            static_cast<Item*>(this)->CountStoredChange();
        }
    }

    WORD m_nLineStyle = 2;
    COLORREF m_crLine = 0;
    WORD m_nFillStyle = 1001;
    COLORREF m_crFill = 0xFFFFFF;
};
