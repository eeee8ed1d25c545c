// CPageWnd: the page window of a view, through which the user's mouse reaches the document.
// Items use it for device contexts and the text caret. This base keeps its inner frame and
// leaves scrolling and repainting to the page windows of the document kinds.
#pragma once

#include "documents/PageCaret.h"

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

    // The text caret, drawn by the window itself (DrawCaret at the end of a paint).
    void CreateCaret(int width, int height) { m_caret.Create(width, height); }
    void DestroyCaret() { m_caret.Destroy(); }
    void ShowCaret() { m_caret.Show(); }
    void HideCaret() { m_caret.Hide(); }
    void SetCaretPos(int x, int y) { m_caret.SetPos(x, y); }
    void DrawCaret(CDC* dc) const { m_caret.Draw(dc); }
    CPageCaret& GetCaret() { return m_caret; }

private:
    CIkoMain* m_pMainFrame;
    CPageCaret m_caret;
};
