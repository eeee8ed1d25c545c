// The custom toolbar buttons: split buttons whose drop-down part sends a command of its own
// (the colour buttons with a swatch, the insert-new-page button), the pen colour buttons and
// the pen width button with its width strip.
#pragma once

#include "platform/Types.h"

#include <QToolButton>

#include <functional>

class CIkoMain;
class CPenWidthStrip;

// A toolbar button with a drop-down part. A click on the main part is the button's own
// command; a click on the drop-down part sends the target command to the target window and
// never opens a menu.
class CToolbarMenuButton : public QToolButton {
public:
    using Target = std::function<void(UINT)>;

    CToolbarMenuButton(UINT id, UINT menuResource, const QString& text, Target target,
                       UINT targetCommand, QWidget* parent = nullptr);

    UINT GetCommandId() const { return m_nId; }
    UINT GetTargetCommand() const { return m_nTargetCommand; }
    // TRUE when the point lies on the drop-down part: the target command has been sent.
    BOOL OnClick(const QPoint& at);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    UINT m_nId;
    Target m_target;
    UINT m_nTargetCommand;
};

// The character, line and fill colour buttons: a colour swatch under the image.
class CDrawExtColorButton : public CToolbarMenuButton {
public:
    using CToolbarMenuButton::CToolbarMenuButton;

    // A new colour repaints the toolbar; the same colour changes nothing.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_crColor; }
    // Without it the swatch is grey.
    void SetColorEnabled(BOOL enabled);
    BOOL IsColorEnabled() const { return m_bColorEnabled; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    COLORREF m_crColor = 0;
    BOOL m_bColorEnabled = FALSE;
};

// The insert-new-page button: its drop-down part opens the control's page menu.
class CDrawExtMenuButton : public CToolbarMenuButton {
public:
    using CToolbarMenuButton::CToolbarMenuButton;
};

// A pen colour: the active pen's colour in a selected-colour cell, or a grey patch.
class CDrawExtPenColorButton : public QToolButton {
public:
    explicit CDrawExtPenColorButton(UINT id, QWidget* parent = nullptr);

    UINT GetCommandId() const { return m_nId; }
    // None of the three repaints; the caller redraws the button.
    void SetColor(COLORREF color) { m_crColor = color; }
    COLORREF GetColor() const { return m_crColor; }
    void SetSelected(BOOL shown) { m_bShown = shown; }
    BOOL IsSelected() const { return m_bShown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UINT m_nId;
    COLORREF m_crColor = 0;
    BOOL m_bShown = FALSE;
};

// The pen width: a strip with a handle for widths 1 to 20, or a grey wedge while the strip is
// hidden (eraser).
class CDrawExtPenWidthButton : public QToolButton {
public:
    static constexpr int kButtonWidth = 44;

    explicit CDrawExtPenWidthButton(UINT id, QWidget* parent = nullptr);

    UINT GetCommandId() const { return m_nId; }
    void SetWidth(int width);
    int GetWidth() const;
    void SetStripVisible(BOOL visible);
    BOOL IsStripVisible() const { return m_bStripShown; }
    CPenWidthStrip* GetStrip() const { return m_pStrip; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    UINT m_nId;
    BOOL m_bStripShown = FALSE;
    CPenWidthStrip* m_pStrip; // a child of the button
};

// The slider inside the pen width button: 44 by 16 pixels, two pixels per width step.
class CPenWidthStrip : public QWidget {
public:
    static constexpr int kStep = 2;
    static constexpr int kMaxX = 38;

    explicit CPenWidthStrip(CDrawExtPenWidthButton* owner);

    void SetWidth(int width);
    int GetWidth() const { return m_nValue; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static int Clamp(int x);
    // The frame that owns the pen panel or web toolbar holding the strip, or null.
    CIkoMain* GetOwnerFrame() const;
    void Report();

    CDrawExtPenWidthButton* m_pOwner;
    int m_nValue = 1;
    BOOL m_bDragging = FALSE;
    int m_nDragPos = 0;
};
