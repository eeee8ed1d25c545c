// CPageWnd: the page window of a view, through which the user's mouse reaches the document.
// Items use it for device contexts and the text caret. This base keeps its inner frame and
// leaves scrolling and repainting to the page windows of the document kinds.
#pragma once

class CIkoMain;

class CPageWnd {
public:
    explicit CPageWnd(CIkoMain* frame = nullptr) : m_pMainFrame(frame) {}
    CPageWnd(const CPageWnd&) = delete;
    CPageWnd& operator=(const CPageWnd&) = delete;
    virtual ~CPageWnd() = default;

    CIkoMain* GetMainFrame() const { return m_pMainFrame; }
    void SetMainFrame(CIkoMain* frame) { m_pMainFrame = frame; }

    // Scrolls the view so that the caret of the active text is visible; the base does nothing.
    virtual void EnsureCaretVisible() {}
    // Asks for a repaint; the base only lets the frame give the control its focus back.
    virtual void Refresh();

private:
    CIkoMain* m_pMainFrame;
};
