// CDrawExtButton: a bitmap button of the style (the side pane's close button). Its picture comes
// from bitmap resources (normal, hot, disabled); with border style 1 it shows a raised frame only
// while the mouse is over it, and a sunken one while it is pressed or checked. A click sends the
// button's id to the parent's command handler.
#pragma once

#include "platform/Rect.h"
#include "platform/Types.h"

#include <QAbstractButton>
#include <QImage>

#include <functional>

class CDC;

// The place of a button in its parent and its three bitmap resources (0 = none).
struct ButtonImageSpec {
    CRect rect;
    UINT normal = 0;
    UINT hot = 0;
    UINT disabled = 0;
};

class CDrawExtButton : public QAbstractButton {
public:
    using CommandHandler = std::function<void(UINT)>;

    explicit CDrawExtButton(QWidget* parent = nullptr);

    BOOL Create(const ButtonImageSpec& spec, QWidget* parent, UINT id, const QString& tooltip,
                int borderStyle);
    // New images and size for an existing button; position unchanged.
    void SetImageSized(const ButtonImageSpec& spec, int borderStyle);
    // Who receives the button's id when it is clicked.
    void SetCommandHandler(CommandHandler handler) { m_onCommand = std::move(handler); }

    UINT GetDlgCtrlID() const { return m_nId; }
    int GetBorderStyle() const { return m_nBorderStyle; }
    CRect GetWindowRect() const { return {x(), y(), x() + width(), y() + height()}; }
    // Whether the mouse is over the button (the twin host and tests set it).
    bool IsHighlighted() const { return m_bOver; }
    void SetHighlighted(bool over);

    // Draws the frame for the current state into rect and shrinks rect by the frame.
    void OnDrawBorder(CDC* dc, CRect* rect, bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void SetImages(const ButtonImageSpec& spec);
    // The whole button drawn as it shows now.
    QImage Render();

    QImage m_normal;
    QImage m_hot;
    QImage m_disabled;
    UINT m_nId = 0;
    int m_nBorderStyle = 0;
    bool m_bOver = false;
    CommandHandler m_onCommand;
};
