// CCmdSetFont (0x104): the font dialog's choice (face, size, bold, italic, underline kind),
// applied on the receiver to the same text the sender's dialog changed.
#pragma once

#include "platform/String.h"
#include "protocol/PeerCommand.h"

class CCmdSetFont : public CPeerCommand {
public:
    CCmdSetFont();
    CCmdSetFont(const CString& face, WORD size, int bold, int italic, int underline);
    // Refuses a face longer than a font description holds and an unknown underline kind.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    CString m_strFace;
    WORD m_nSize;
    int m_bBold;
    int m_bItalic;
    int m_nUnderline;
};
