#include "documents/views/ViewScrollBar.h"

CViewScrollBar::CViewScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {
    connect(this, &QAbstractSlider::actionTriggered, this, [this] { m_bActed = true; });
}

// Every entry of the menu but "scroll here" triggers an action; that one only sets the value.
void CViewScrollBar::contextMenuEvent(QContextMenuEvent* event) {
    m_bActed = false;
    const int before = value();
    QScrollBar::contextMenuEvent(event);
    if (!m_bActed && value() != before)
        emit scrolledHere();
}

void CViewScrollBar::wheelEvent(QWheelEvent* event) {
    emit wheeled(event);
}
