// CRandomDraw: the random source of a random session and what the generator knows of the
// session while it draws operations (which side holds the operating right, whether a side shows
// its side pane). The numbers come from a 64-bit generator of our own (splitmix64), so a seed
// gives the same session with every compiler and library.
#pragma once

#include "host/TwinRelay.h"

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

class CRandomDraw {
public:
    explicit CRandomDraw(uint64_t seed) : m_state(seed) {}

    uint64_t Next();
    // 0 .. count - 1; 0 for a count below 1.
    int Below(int count);
    // first .. last, both included.
    int Between(int first, int last);
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T>
    T Pick(std::initializer_list<T> choices) {
        return choices.begin()[Below(static_cast<int>(choices.size()))];
    }

    // The side a person acts on: the holder of the operating right.
    CTwinRelay::Side Holder() const { return m_holder; }
    QString HolderName() const { return CTwinRelay::SideName(m_holder); }
    QString OtherName() const { return CTwinRelay::SideName(CTwinRelay::Other(m_holder)); }
    // A side that loses the right closes its side pane and its pen panel.
    void SetHolder(CTwinRelay::Side side);
    bool PaneShown(CTwinRelay::Side side) const { return m_paneShown[side]; }
    void TogglePane(CTwinRelay::Side side) { m_paneShown[side] = !m_paneShown[side]; }
    // Whether a side shows its pen panel (its page then takes strokes instead of drags).
    bool PenShown(CTwinRelay::Side side) const { return m_penShown[side]; }
    void TogglePen(CTwinRelay::Side side) { m_penShown[side] = !m_penShown[side]; }

    // Where the last table was dragged out, in page window pixels (empty before the first): the
    // table operations aim their clicks at it.
    const QRect& TableBox() const { return m_tableBox; }
    void SetTableBox(const QRect& box) { m_tableBox = box; }
    // A pixel inside the last table's box (a page pixel when there is none).
    QPoint TablePoint();
    // Where the last item other than a table was dragged out (empty before the first): the
    // item operations select it again by a rubber band around it.
    const QRect& ItemBox() const { return m_itemBox; }
    void SetItemBox(const QRect& box) { m_itemBox = box; }

    // A text to type: words, Chinese, punctuation, long runs; never empty, never ending in a
    // blank (a statement's line is trimmed) and never holding '#' (it starts a comment).
    QString Text();
    // A pixel of the page window, often on or beyond its borders.
    int X();
    int Y();

private:
    uint64_t m_state;
    CTwinRelay::Side m_holder = CTwinRelay::left;
    bool m_paneShown[2] = {false, false};
    QRect m_tableBox;
    QRect m_itemBox;
    bool m_penShown[2] = {false, false};
};
