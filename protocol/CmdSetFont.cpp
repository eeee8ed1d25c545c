#include "protocol/CmdSetFont.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "platform/Archive.h"
#include "protocol/CommandChecks.h"
#include "protocol/CommandTypes.h"

CCmdSetFont::CCmdSetFont() : CCmdSetFont(u"SimSun", 210, 0, 0, 0) {}

CCmdSetFont::CCmdSetFont(const CString& face, WORD size, int bold, int italic, int underline)
    : m_strFace(face), m_nSize(size), m_bBold(bold), m_bItalic(italic), m_nUnderline(underline) {
    m_nType = cmdSetFont;
}

void CCmdSetFont::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    CString face;
    WORD size = 0;
    int bold = 0;
    int italic = 0;
    int underline = 0;
    ar >> face >> size >> bold >> italic >> underline;
    commandchecks::CheckFace(face);
    commandchecks::CheckUnderline(underline);
    m_strFace = face;
    m_nSize = size;
    m_bBold = bold;
    m_bItalic = italic;
    m_nUnderline = underline;
}

void CCmdSetFont::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_strFace << m_nSize << m_bBold << m_bItalic << m_nUnderline;
}

int CCmdSetFont::Execute(CVornaZxCtrl* ctrl) {
    if (CPageSet* pageSet = ctrl->GetBoardPageSet())
        pageSet->ApplyFontDialog(m_strFace, m_nSize, m_bBold, m_bItalic, m_nUnderline);
    return 1;
}
