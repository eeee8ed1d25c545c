// CViewScrollBar: a scroll bar of the document views. Everything the user does to it reaches
// the view as an action of the bar, which the view turns into the scroll messages that tell the
// peer, but for two things a Qt bar does by itself. "Scroll here" of the bar's own menu moves
// the bar without an action: this bar reports it as scrolledHere, as a Windows scroll bar sends
// it as a thumb position followed by the end of the scroll. And a wheel over the bar scrolled
// it alone: this bar hands it to the view as wheeled, as a Windows view, whose scroll bars are
// part of its window, takes a wheel over them as its own.
#pragma once

#include <QScrollBar>

class CViewScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit CViewScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    // The bar's menu moved it to the position clicked; value() is the new position.
    void scrolledHere();
    // A wheel over the bar, for the view to take.
    void wheeled(QWheelEvent* event);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Whether an action of the bar ran while its menu was open.
    bool m_bActed = false;
};
