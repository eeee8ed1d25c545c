// CViewScrollBar: a scroll bar of the document views. Everything the user does to it reaches
// the view as an action of the bar, which the view turns into the scroll messages that tell the
// peer, but for one entry of the bar's own menu: "scroll here" moves the bar without an action.
// This bar reports that move as scrolledHere, as a Windows scroll bar sends it as a thumb
// position followed by the end of the scroll.
#pragma once

#include <QScrollBar>

class CViewScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit CViewScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

signals:
    // The bar's menu moved it to the position clicked; value() is the new position.
    void scrolledHere();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // Whether an action of the bar ran while its menu was open.
    bool m_bActed = false;
};
