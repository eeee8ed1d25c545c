// CPageWnd: the window in which a view's pages are drawn and through which the user's mouse
// reaches the document. The base keeps its inner frame, the off-screen back buffer the page
// windows paint through, and the text caret; the page windows of the document kinds add the
// mapping to the document, scrolling and painting. Mouse messages arrive at the handlers
// below through the window's Qt events; the base handlers leave them to default processing.
#pragma once

#include "documents/views/PageCaret.h"
#include "platform/Point.h"
#include "platform/Rect.h"

#include <QWidget>

#include <memory>

class CBoardItem;
class CDC;
class CIkoDoc;
class CIkoMain;
class CInkStroke;
class CMemoryDC;
class CPageAttributes;
class CPageSet;
class CPeerCommand;
class CVornaZxCtrl;
class CWordView;
class QMenu;

class CPageWnd : public QWidget {
public:
    explicit CPageWnd(CIkoMain* frame = nullptr, QWidget* parent = nullptr);
    CPageWnd(const CPageWnd&) = delete;
    CPageWnd& operator=(const CPageWnd&) = delete;
    ~CPageWnd() override;

    CIkoMain* GetMainFrame() const { return m_pMainFrame; }
    void SetMainFrame(CIkoMain* frame) { m_pMainFrame = frame; }
    CVornaZxCtrl* GetControl() const;
    CWordView* GetWordView() const;
    CIkoDoc* GetDocument() const;
    CPageSet* GetPageSet() const;
    CPageAttributes* GetPageAttributes() const;

    // The drawable page area in window pixels; the base gives (0, 0, 1, 1).
    virtual CRect* GetPageRect(CRect* out);
    // A window point in document pixels; the base leaves it unchanged.
    virtual CPoint* WindowToDoc(CPoint* out, int x, int y);
    // Scrolls so that a document-pixel point, or the caret, is visible; the base does nothing.
    virtual void EnsureVisible(int, int) {}
    virtual void EnsureCaretVisible() {}
    // After a text edit that changed only the area (page twips): the caret is made visible
    // and the area painted again, the whole view when that scrolled. The base makes the caret
    // visible.
    virtual void ShowEditedText(const CRect&) { EnsureCaretVisible(); }
    // Asks for a repaint; the base only lets the frame give the control its focus back.
    virtual void Refresh();
    // Asks for a repaint of what the area (page twips) covers; the base repaints everything.
    virtual void RefreshArea(const CRect& /*twips*/) { Refresh(); }
    // Refresh and then the caret made visible, for an edit that changed only the area (page
    // twips): only that area is painted again, unless the view scrolls or the peer's pointer
    // mark, which a refresh takes away, is shown.
    void RefreshEdited(const CRect& changed);
    // Whether the window has painted its pages once (the peer's pointer waits for that); it
    // stays so when a hidden window gives its back buffer up.
    BOOL HasBackBuffer() const { return m_bPainted; }
    // The peer's pointer as a red circle in the rectangle (window pixels), over the page
    // until the next refresh or the next mark; drawn on the window only, never into the page.
    void ShowPointerMark(const CRect& rect);
    const CRect& GetPointerMark() const { return m_rcPointerMark; }
    void DrawPointerMark(CDC* dc) const;
    // The window pixels the pointer mark and the caret may cover (empty when neither shows).
    CRect GetOverlayRect() const;
    // A stroke being drawn (the peer's live stroke): drawn straight onto what the window shows,
    // the whole stroke or its newest segment; EndLiveStroke shows the page without it again.
    // The base draws nothing.
    virtual void DrawLiveStroke(CInkStroke&, BOOL /*whole*/) {}
    virtual void EndLiveStroke(const CInkStroke&) {}
    // After a rubber-band selection and after item edits.
    virtual void OnSelectionChanged() {}
    // Draws the visible part of the pages into target; the base draws nothing.
    virtual void DrawPage(CDC* paintDC, CDC* target, int left, int top, int right, int bottom,
                          BOOL full);

    // Mouse messages (flags MK_..., point in window pixels), PageWndInput.cpp. Only the side
    // that holds the operating right edits: a press starts a creation, a pen stroke, the
    // eraser, a rubber band (Ctrl) or a drag of what it hit; moves drive it, the release ends
    // it, and each gesture sends its commands. Without the right every message goes on to
    // default processing.
    virtual void OnLButtonDown(UINT flags, CPoint point);
    virtual void OnMouseMove(UINT flags, CPoint point);
    virtual void OnLButtonUp(UINT flags, CPoint point);
    virtual void OnLButtonDblClk(UINT flags, CPoint point);
    // Cancels a creation in progress; else opens the context menu with the operating right or,
    // without it on a board page, the sync-mode menu. Eaten while the left button drags.
    virtual void OnRightButtonDown(UINT flags, CPoint point);
    // Eaten during a drag or a creation; else it goes on to the view, which scrolls.
    virtual BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    // Feeds the pending creation its first point (document pixels); an item placed by one
    // click is finished and added at once.
    void PlaceNewItem(int x, int y);

    // The right button's menus (PageWndMenu.cpp), opened at a point in window pixels; the
    // chosen entry goes to the frame's command handlers. The context menu offers what can act
    // on the selection, greyed where it cannot act now, and is not shown when empty; over a
    // point handle of a selected curve, polygon or star it first makes that handle the page's
    // hit, which the point commands edit. The sync-mode menu marks the current mode; in full
    // sync a right click only switches to input sync.
    void ShowContextMenu(CPoint point);
    void ShowSyncMenu(CPoint point);

    // The pen's and the eraser's capture (PageWndCapture.cpp): from the press point (window
    // pixels) until the left button goes up, in a nested event loop that also ends when the
    // application quits. Moves come from the window's own mouse events; received commands and
    // the control's deletion wait until the loop has ended. A gesture that ends after this side
    // lost the operating right changes nothing.
    void CaptureInkStroke(const CPoint& start);
    void CaptureEraserRect(const CPoint& start);
    BOOL IsCapturing() const { return m_pCapture != nullptr; }
    // The last point the mouse was seen at, window pixels.
    CPoint GetLastMousePoint() const { return m_ptLastMouse; }

    // The text caret, drawn by the window itself (DrawCaret at the end of a paint).
    void CreateCaret(int width, int height) { m_caret.Create(width, height); }
    void DestroyCaret() { m_caret.Destroy(); }
    void ShowCaret() { m_caret.Show(); }
    void HideCaret() { m_caret.Hide(); }
    // Also tells the input method, whose composition window stays by the caret.
    void SetCaretPos(int x, int y);
    void DrawCaret(CDC* dc) const { m_caret.Draw(dc); }
    CPageCaret& GetCaret() { return m_caret; }

protected:
    // Default processing of the message being handled: the Qt event goes on to the parent.
    void Default();
    // The back buffer (null before the first paint and after a hide) and a new one of the given
    // size.
    CMemoryDC* GetBackBuffer() const { return m_pBackBuffer.get(); }
    CMemoryDC* CreateBackBuffer(int cx, int cy, COLORREF fill);
    // Frees the back buffer of a window that is not shown, so that only the pages on show hold
    // pictures of the window's size; the next paint or live drawing makes a new one. FALSE, and
    // the buffer kept, while a capture draws live into it.
    BOOL ReleaseBackBuffer();
    // Where live drawing (a stroke, the eraser's band) goes: what the window shows, brought up
    // to date; the next paint copies it to the screen. The base has none.
    virtual CDC* GetLiveDC() { return nullptr; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct CCaptureLoop;
    // The entry checks of the mouse handlers: the control when this side may edit now.
    CVornaZxCtrl* EditingControl() const;
    CPoint DocToTwips(const CPoint& doc) const;
    CPoint WindowToTwips(const CPoint& window);
    void SendCommand(CPeerCommand* command) const;
    void SendViewState() const;
    void SendPointer(const CPoint& window, const CPoint& twips) const;
    void SetCursorFor(UINT flags, const CPoint& twips);
    void BeginSelectBox(const CPoint& doc);
    void BeginDrag(const CPoint& twips);
    void EndDrag(const CPoint& twips);
    // The pending creation has all its points: the item is built and added (a select box
    // selects instead) and goes to the peer.
    void FinishCreation(BOOL resetGallery);
    void AddCreatedItem(std::unique_ptr<CBoardItem> item);
    void ResetGallerySelection() const;
    void RunCapture(CCaptureLoop& capture);
    // The context menu's groups (PageWndMenu.cpp).
    void AddTextFormatGroup(QMenu* menu);
    void AddVertexGroup(QMenu* menu, const CPoint& twips);
    void AddColourGroup(QMenu* menu);
    void AddObjectGroups(QMenu* menu);
    // Tracks the menu (which must have no parent: the window may go while it is shown) at the
    // window point; the chosen id goes to the frame.
    void TrackMenu(QMenu& menu, const CPoint& point);
    // A finished stroke's points become the recognised figure's, when recognition is on and
    // finds one.
    void RecognizeStroke(CInkStroke* stroke);

    CIkoMain* m_pMainFrame;
    std::unique_ptr<CMemoryDC> m_pBackBuffer;
    bool m_bPainted = false;
    CPageCaret m_caret;
    QEvent* m_pCurrentEvent = nullptr;
    CRect m_rcPointerMark; // empty: no mark
    CCaptureLoop* m_pCapture = nullptr;
    CPoint m_ptLastMouse;
};
