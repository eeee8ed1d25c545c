// The mouse gestures on a board page that the receiver replays through its own page's mouse
// handling: CCmdMouseDrag (0x302), the press, move and release points of a drag on an item or
// the text, and CCmdDoubleClick (0x307). Points are document twips.
#pragma once

#include "objects/items/PointList.h"
#include "protocol/CmdPoint.h"

class CCmdMouseDrag : public CPeerCommand {
public:
    CCmdMouseDrag();
    explicit CCmdMouseDrag(const CPointList& points);
    // A negative count or a point beyond the page items' bound refuses the message.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    // Press at the first point, moves through the inner ones, release at the last; nothing
    // for an empty list or on a page other than a board page.
    int Execute(CVornaZxCtrl* ctrl) override;

    CPointList m_points;
};

class CCmdDoubleClick : public CCmdPoint {
public:
    CCmdDoubleClick() : CCmdDoubleClick(0, 0) {}
    CCmdDoubleClick(int x, int y);
    int Execute(CVornaZxCtrl* ctrl) override;
};
