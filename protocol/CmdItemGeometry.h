// CCmdItemGeometry (0x206): after a block paste, the ids and places the pasted items got on
// the sender, so that the receiver's pasted items (which got fresh ids and may lie elsewhere)
// take the same. The geometry block travels packed: an item count, then per item of the
// sender's page a selected flag and, for a selected item, its geometry record. Sent as a
// package.
#pragma once

#include "protocol/PeerCommand.h"

#include <vector>

class CItemList;

class CCmdItemGeometry : public CPeerCommand {
public:
    CCmdItemGeometry();
    // Takes the geometry block at once.
    explicit CCmdItemGeometry(CItemList* items);
    // A packed block that does not unpack to its announced length leaves the command empty.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    // The records are read against the receiver's items by index (entries beyond its items
    // are skipped) and applied only when every one has been read; a damaged block changes
    // nothing.
    int Execute(CVornaZxCtrl* ctrl) override;

    std::vector<BYTE> m_block; // unpacked
};
