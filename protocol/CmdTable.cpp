#include "protocol/CmdTable.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "platform/Archive.h"
#include "protocol/CommandChecks.h"
#include "protocol/CommandTypes.h"
#include "richtext/tables/TableModel.h"

CCmdSplitCell::CCmdSplitCell(int rows, int columns) : m_nRows(rows), m_nColumns(columns) {
    m_nType = cmdSplitCell;
}

void CCmdSplitCell::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    int rows = 0;
    int columns = 0;
    ar >> rows >> columns;
    if (rows < 1 || rows > CTableModel::kMaxRows || columns < 1 ||
        columns > CTableModel::kMaxColumns)
        AfxThrowArchiveException(CArchiveException::badClass);
    m_nRows = rows;
    m_nColumns = columns;
}

void CCmdSplitCell::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_nRows << m_nColumns;
}

int CCmdSplitCell::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->SplitTableCellBy(m_nRows, m_nColumns);
    return 1;
}

CCmdTableBorders::CCmdTableBorders(const CBorderSet& borders) : m_borders(borders) {
    m_nType = cmdTableBorders;
}

void CCmdTableBorders::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    CBorderSet read;
    read.Load(ar);
    for (const CTableBorder* border : {&read.m_top, &read.m_innerHorz, &read.m_bottom, &read.m_left,
                                       &read.m_innerVert, &read.m_right})
        commandchecks::CheckColor(border->m_crColor);
    m_borders = read;
}

void CCmdTableBorders::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    m_borders.Store(ar);
}

int CCmdTableBorders::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->SetTableBorders(m_borders);
    return 1;
}
