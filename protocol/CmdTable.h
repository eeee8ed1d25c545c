// The table commands: a split of the current cell (CCmdSplitCell, 0x220) and a border set
// applied to the cell selection (CCmdTableBorders, 0x221). Both act on the receiver's single
// selected table; without one they change nothing.
#pragma once

#include "protocol/PeerCommand.h"
#include "richtext/tables/BorderSet.h"

class CCmdSplitCell : public CPeerCommand {
public:
    CCmdSplitCell() : CCmdSplitCell(1, 1) {}
    CCmdSplitCell(int rows, int columns);
    // Refuses part counts that no table could offer: below 1 or beyond the grid's limits.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    int m_nRows;
    int m_nColumns;
};

class CCmdTableBorders : public CPeerCommand {
public:
    CCmdTableBorders() : CCmdTableBorders(CBorderSet()) {}
    explicit CCmdTableBorders(const CBorderSet& borders);
    // The border set's own form (56 bytes); a bad style, flag or a colour that is not RGB
    // refuses the command.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    CBorderSet m_borders;
};
