// CCmdItemLayout (0x207): after the sender moved or resized items, the selected flag, origin
// and size of every item of its board page, in list order. The receiver gives them to its
// items by index, without an undo step.
#pragma once

#include "platform/Point.h"
#include "platform/Size.h"
#include "protocol/PeerCommand.h"

#include <vector>

class CItemList;

class CCmdItemLayout : public CPeerCommand {
public:
    struct Entry {
        BYTE selected = 0;
        CPoint origin;
        CSize size;
    };

    CCmdItemLayout();
    // Copies the items' places at once.
    explicit CCmdItemLayout(const CItemList* items);
    // A count the message cannot hold, a flag other than 0 or 1, or a coordinate beyond the
    // page items' bound refuses the message.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    // Entries beyond the receiver's items are skipped; items beyond the entries stay as they
    // are.
    int Execute(CVornaZxCtrl* ctrl) override;

    std::vector<Entry> m_entries;
};
