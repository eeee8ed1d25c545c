#include "protocol/CmdCharFormat.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "platform/Archive.h"
#include "protocol/CommandChecks.h"
#include "protocol/CommandTypes.h"

CCmdCharFormat::CCmdCharFormat() {
    m_nType = cmdCharFormat;
}

CCmdCharFormat::CCmdCharFormat(const CCharFormatChange& change) : m_change(change) {
    m_nType = cmdCharFormat;
}

void CCmdCharFormat::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    WORD kind = 0;
    WORD size = 0;
    CCharFormatChange read;
    ar >> kind >> read.m_strFace >> size >> read.m_bLetterItalic >> read.m_bBold >>
        read.m_bItalic >> read.m_nUnderline >> read.m_crColor;
    read.m_nKind = kind;
    read.m_nSize = size;
    using namespace commandchecks;
    switch (kind) {
    case CCharFormatChange::kindFace:
        CheckFace(read.m_strFace);
        break;
    case CCharFormatChange::kindUnderline:
        CheckUnderline(read.m_nUnderline);
        break;
    case CCharFormatChange::kindColor:
        CheckColor(read.m_crColor);
        break;
    case CCharFormatChange::kindSize:
        CheckFontSize(read.m_nSize);
        break;
    case CCharFormatChange::kindLetterItalic:
    case CCharFormatChange::kindBold:
    case CCharFormatChange::kindItalic:
        break;
    default:
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    m_change = read;
}

void CCmdCharFormat::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << static_cast<WORD>(m_change.m_nKind) << m_change.m_strFace
       << static_cast<WORD>(m_change.m_nSize) << m_change.m_bLetterItalic << m_change.m_bBold
       << m_change.m_bItalic << m_change.m_nUnderline << m_change.m_crColor;
}

int CCmdCharFormat::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->ApplyCharFormat(m_change);
    return 1;
}
