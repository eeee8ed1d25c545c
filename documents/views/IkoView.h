// CIkoView: the scroll view base of the document views. It sits in the right-hand pane of the
// inner frame's splitter and draws nothing itself but its grey background; the page windows
// lie over it. Positions are in scroll units: one pixel across, and down as many pixels as the
// board view's scroll divisor.
#pragma once

#include "platform/CmdTarget.h"
#include "platform/Point.h"
#include "platform/Size.h"

#include <QAbstractScrollArea>

class CIkoMain;
class CPageWnd;

// Scroll request codes of the scroll messages.
enum ScrollCode : UINT {
    SB_LINEUP = 0,
    SB_LINEDOWN = 1,
    SB_PAGEUP = 2,
    SB_PAGEDOWN = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};
inline constexpr UINT SB_LINELEFT = SB_LINEUP;
inline constexpr UINT SB_LINERIGHT = SB_LINEDOWN;
inline constexpr UINT SB_PAGELEFT = SB_PAGEUP;
inline constexpr UINT SB_PAGERIGHT = SB_PAGEDOWN;
inline constexpr UINT SB_LEFT = SB_TOP;
inline constexpr UINT SB_RIGHT = SB_BOTTOM;

// Key and button flags of mouse messages.
enum MouseFlags : UINT { MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8 };
// The flags of a Qt mouse or wheel event.
UINT MouseFlagsOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

class CIkoView : public QAbstractScrollArea, public CCmdTarget {
public:
    explicit CIkoView(CIkoMain* frame, QWidget* parent = nullptr);

    CIkoMain* GetMainFrame() const { return m_pMainFrame; }
    // The view's page window; the base has none.
    virtual CPageWnd* GetPageWnd() { return nullptr; }
    // The scroll position and the document size in document pixels; the base gives (0, 0) and
    // the total size in scroll units.
    virtual CPoint* GetScrollPos(CPoint* out);
    virtual CSize* GetDocSize(CSize* out);

    // The platform scroll view: total, page and line sizes in scroll units; the position in
    // scroll units.
    void SetScrollSizes(CSize total, CSize page, CSize line);
    CSize GetTotalSize() const { return m_totalSize; }
    CPoint GetScrollPosition() const;
    void ScrollToPosition(CPoint position);
    CSize GetClientSize() const;

    // The scroll messages: code and position as the scroll bars send them. The base moves the
    // scroll bar.
    virtual void OnHScroll(UINT code, int position);
    virtual void OnVScroll(UINT code, int position);
    // The wheel: flags, delta (120 a notch), point; TRUE when handled.
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    virtual void OnInitialUpdate();
    virtual void OnSize();
    // A command sent to the view's window goes the frame's way (frame, view, document).
    void SendCommand(UINT id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // A scroll bar moved by the user: the move as a scroll message, then its end.
    void OnBarAction(bool horizontal, int action);
    // A wheel at a point of the view.
    void TakeWheel(QWheelEvent* event, const QPoint& at);
    void Scroll(bool horizontal, UINT code, int position);

    CIkoMain* m_pMainFrame;
    CSize m_totalSize{100, 100};
    CSize m_pageSize;
    CSize m_lineSize{10, 10};
};
