// Item selection on the receiver's board page: CCmdSelectRect (0x203), the sender's rubber
// band (twips), and CCmdSelectItem (0x205), one item named by its id (nothing in this system
// sends it; a receiver accepts it).
#pragma once

#include "platform/Rect.h"
#include "platform/String.h"
#include "protocol/PeerCommand.h"

class CCmdSelectRect : public CPeerCommand {
public:
    CCmdSelectRect() : CCmdSelectRect(CRect(0, 0, 0, 0)) {}
    explicit CCmdSelectRect(const CRect& rect);
    // Corners beyond the page items' bound refuse the message.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    CRect m_rect;
};

class CCmdSelectItem : public CPeerCommand {
public:
    // Longer ids than any this system gives refuse the message.
    static constexpr UINT kMaxIdLength = 260;

    CCmdSelectItem();
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    // The selection is cleared; the first item whose id equals the id exactly (letter case
    // too) becomes the only selected one.
    int Execute(CVornaZxCtrl* ctrl) override;

    CString m_strId;
};
