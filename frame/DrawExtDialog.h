// CDrawExtDialog: the base of the control's own dialogs, in the style's look: a vertical
// gradient from style blue at the top to style pale at the bottom, with labels and option
// buttons drawn straight on it. CDrawExtButton2 is the push button (OK, Cancel) of these
// dialogs, with a style-blue face.
#pragma once

#include "platform/Types.h"

#include <QDialog>
#include <QPushButton>

#include <functional>

class CDC;
class CRect;
class QPainter;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

class CDrawExtDialog : public QDialog {
public:
    CDrawExtDialog(UINT templateId, QWidget* parent = nullptr);

    UINT GetTemplateId() const { return m_nTemplateId; }
    // Runs the dialog modally: IDOK or IDCANCEL.
    virtual int DoModal();
    // Ends a modal run with the given result.
    void EndDialog(int result);
    // The gradient's colour behind a child whose top lies at y (client pixels): it blends
    // from style blue at the top to style pale at the bottom, each channel truncated.
    static COLORREF PositionColor(int y, int clientHeight);
    // The same gradient painted row by row over a drawing surface of the client's size.
    static void FillBackground(CDC* dc, int width, int height);
    // Dialog units to pixels for a dialog whose face is 10 points: 7 by 14 pixel cells per
    // 4 by 8 units at 96 dpi.
    static QRect Place10(int x, int y, int width, int height);
    // A titled group frame at its place, below the dialog's other children so that it never
    // takes their clicks.
    static void AddGroup(QDialog* dialog, const char* title, const QRect& place);
    // Owner drawing: draw paints into an image of the area's size (filled with background)
    // through a device context, and the image goes to the painter at the area's place.
    static void PaintThrough(QPainter* painter, const QRect& area, const QColor& background,
                             const std::function<void(CDC*, const CRect&)>& draw);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UINT m_nTemplateId;
};

class CDrawExtButton2 : public QPushButton {
public:
    explicit CDrawExtButton2(const QString& text = QString(), QWidget* parent = nullptr);
};
