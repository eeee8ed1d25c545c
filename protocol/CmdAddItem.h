// CCmdAddItem (0x201): an item the sender created on its board page (a shape, text box or
// table; pictures travel as CCmdInsertPicture). The receiver adds it as the only selected
// item, with the sender's id.
#pragma once

#include "protocol/PeerCommand.h"

#include <memory>
#include <vector>

class CBoardItem;
class CBoardObject;

class CCmdAddItem : public CPeerCommand {
public:
    CCmdAddItem();
    // Takes the item's stored record at once; the command never refers to the item later.
    explicit CCmdAddItem(CBoardItem* item);
    ~CCmdAddItem() override;
    // Checks the record by loading it into an item outside any page (so loading changes no
    // page state before the command's turn); an item type or shape kind the factories do not
    // know, or a damaged record, refuses the message.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    // Builds the item for the current board page from the record and adds it there.
    int Execute(CVornaZxCtrl* ctrl) override;

    WORD m_nItemType = 0;
    WORD m_nKind = 0;           // shapes only
    std::vector<BYTE> m_record; // the item's own record: schema 1 for shapes, else 2

private:
    std::unique_ptr<CBoardItem> BuildItem(CArchive& ar, CBoardObject* parent) const;
};
