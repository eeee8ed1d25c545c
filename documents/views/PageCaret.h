// CPageCaret: the text caret of a page window. The window draws it itself over its picture (an
// inverted bar) and a timer makes it blink; the text code creates, places, shows, hides and
// destroys it the way a system caret is driven.
#pragma once

#include "platform/Rect.h"

#include <functional>
#include <memory>

class CDC;
class QTimer;

class CPageCaret {
public:
    // Half a blink period: the caret is shown for this long, then hidden for this long.
    static constexpr int kBlinkMs = 530;

    CPageCaret();
    CPageCaret(const CPageCaret&) = delete;
    CPageCaret& operator=(const CPageCaret&) = delete;
    ~CPageCaret();

    // A new caret of the size (device pixels), hidden, at (0, 0); replaces any earlier one.
    void Create(int width, int height);
    void Destroy();
    void Show();
    void Hide();
    void SetPos(int x, int y);

    BOOL IsCreated() const { return m_bCreated; }
    // Created, shown, and in the visible half of its blink.
    BOOL IsVisible() const { return m_bCreated && m_bShown && m_bPhaseOn; }
    CRect GetRect() const { return CRect(m_pos, m_size); }
    // Inverts the caret's rectangle when it is visible.
    void Draw(CDC* dc) const;
    // Flips the blink phase (the timer's work; tests call it directly).
    void Blink();
    // Told the rectangle whose pixels change (blink, move, show, hide, destroy).
    void SetInvalidate(std::function<void(const CRect&)> invalidate);

private:
    void Changed();
    void StartBlinking();
    void StopBlinking();

    BOOL m_bCreated = FALSE;
    BOOL m_bShown = FALSE;
    BOOL m_bPhaseOn = TRUE;
    CPoint m_pos;
    CSize m_size;
    std::unique_ptr<QTimer> m_pTimer;
    std::function<void(const CRect&)> m_invalidate;
};
