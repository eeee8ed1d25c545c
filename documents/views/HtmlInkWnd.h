// CHtmlInkWnd: the control's single ink overlay over the shown web page: a transparent child
// window above the web view that shows the page's ink at a quarter of full opacity. The side
// with the operating right draws and erases on it, and its clicks, mouse moves, wheel and
// keys reach the browser through it and go to the peer as web commands. The overlay is
// re-targeted to whichever web frame is shown.
#pragma once

#include "documents/views/PageWnd.h"
#include "platform/Types.h"

#include <memory>

class CHtmlViewExt;
class QKeyEvent;
class QWidget;

// Mouse messages forwarded to the browser: the message, its wParam (key flags) and its lParam
// (x in the low word and y in the high word of the point).
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;

// The cursor kinds of a web mouse move: the pointer, the pen and the eraser.
inline constexpr DWORD kWebCursorPointer = 0;
inline constexpr DWORD kWebCursorPen = 0xB000001;
inline constexpr DWORD kWebCursorEraser = 0xC000001;

class CHtmlInkWnd : public CPageWnd {
public:
    // The opacity of the overlay (of 255): its white wash and its ink.
    static constexpr int kAlpha = 64;
    // Clicks and moves in this strip at the right and bottom edges are not passed on: the
    // browser's scroll bars lie there.
    static constexpr int kEdgeStrip = 30;

    explicit CHtmlInkWnd(CIkoMain* frame, QWidget* parent = nullptr);
    ~CHtmlInkWnd() override;

    // The web view of the overlay's frame, or null.
    CHtmlViewExt* GetHtmlView() const;
    // The page point under a window point: the window point moved down by the scroll position.
    CPoint* WindowToDoc(CPoint* out, int x, int y) override;
    void Refresh() override;

    // Sends a window message to the browser of the current frame's web view; nothing without
    // one. Mouse points are in the overlay's (and the view's) client pixels.
    void ForwardToBrowser(UINT message, DWORD wParam, DWORD lParam);
    // The peer's web mouse move: the cursor shape of the kind, the cursor moved to the point,
    // and with the pointer kind the move passed to the browser.
    void ShowPeerMouse(DWORD kind, DWORD keyFlags, CPoint point);
    // The peer's web click: passed to the browser as a press and a release; afterwards, when
    // the same frame is still shown, the overlay is repainted and raised again.
    void ReplayClick(CPoint point);
    // Whether a point lies where clicks and moves are passed on (outside the edge strip).
    BOOL IsPassThroughPoint(const CPoint& point) const;

    // The peer's stroke while it is being drawn, over the page at the scroll position.
    void DrawLiveStroke(CInkStroke& stroke, BOOL whole) override;
    void EndLiveStroke(const CInkStroke& stroke) override;

    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT, CPoint) override {}
    void OnRightButtonDown(UINT, CPoint) override {}
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    // A key (press or release) for the page: passed to the browser, the overlay raised again.
    // Keys act locally only.
    void ForwardKey(QKeyEvent* event);

protected:
    CDC* GetLiveDC() override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // Fills the back buffer with white and draws the page's ink at the scroll position.
    void DrawInk();
    void QueueCommand(class CPeerCommand* command) const;

    std::unique_ptr<CPoint> m_pKeptPoint;
};
