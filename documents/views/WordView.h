// CWordView: the view of a board document. It owns the board page window, keeps it placed
// over its client area (centred where the pages are narrower or lower than the view), and maps
// the pages' pixel size, which can exceed what a scroll bar addresses, to scroll units: one
// vertical unit is as many pixels as the scroll divisor.
#pragma once

#include "documents/views/IkoView.h"

#include <QPointer>

class CIkoDoc;
class CPageSet;
class CWordPageSet;
class CWordPageWnd;

class CWordView : public CIkoView {
public:
    // The documents' pixel heights above this need a scroll divisor above 1.
    static constexpr int kScrollLimit = 30000;

    explicit CWordView(CIkoMain* frame, QWidget* parent = nullptr);
    ~CWordView() override;

    CPageWnd* GetPageWnd() override;
    CWordPageWnd* GetWordPageWnd() const { return m_pPageWnd; }
    CIkoDoc* GetDocument() const;
    CPageSet* GetPageSet() const;

    // (scroll x, scroll y x divisor) and (total width, total height x divisor).
    CPoint* GetScrollPos(CPoint* out) override;
    CSize* GetDocSize(CSize* out) override;
    // Document pixels per vertical scroll unit: 1 unless the pages are too long for the bar.
    int GetDivisor();
    // Scrolls to a position in document pixels.
    void ScrollTo(int x, int y);

    // Scroll ranges for the pages' size and the divisor they need.
    void SetScrollSizesScaled();
    // SetScrollSizesScaled, then the page window's place and size.
    void UpdateScrollSizes();
    // After a size change the view keeps its relative position.
    void KeepScrollPosition();

    // While a hold lasts, the scroll positions the view would send the peer wait, and the
    // view's position then goes out once per direction as the last hold ends. A frame command
    // holds them: its handler sends the command after the edit has run, and an edit that
    // moved the view (a cut that shortened the page) must reach the peer before the position,
    // which the peer scales by the range the edit leaves. A view gone meanwhile sends nothing.
    class RatioHold {
    public:
        explicit RatioHold(CWordView* view);
        ~RatioHold();
        RatioHold(const RatioHold&) = delete;
        RatioHold& operator=(const RatioHold&) = delete;

    private:
        QPointer<CWordView> m_pView;
    };

    void OnInitialUpdate() override;
    void OnSize() override;
    // Scrolls by the wheel's delta in scroll units, unless this side follows the peer in full
    // sync.
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point) override;
    void OnHScroll(UINT code, int position) override;
    void OnVScroll(UINT code, int position) override;

private:
    // At the end of a scroll bar move, with the operating right: the position and the range
    // go to the peer, which scales them to its own range.
    void SendScrollRatio(bool horizontal);
    // The pages' size in pixels at the page's zoom.
    CSize GetPagesPixelSize();

    CWordPageWnd* m_pPageWnd = nullptr; // a child of the viewport, deleted with it
    bool m_bSizing = false;
    int m_nRatioHolds = 0;
    // The directions whose position waits for the holds to end.
    bool m_bHRatioHeld = false;
    bool m_bVRatioHeld = false;
};
