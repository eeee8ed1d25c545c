// CCmdCharFormat (0x105): one character attribute (kind 1 face, 2 size, 3 letter-italic,
// 4 bold, 5 italic, 6 underline kind, 7 colour) applied on the receiver to the same text the
// sender changed. Only the field the kind names carries a value.
#pragma once

#include "documents/pageset/CharFormatChange.h"
#include "protocol/PeerCommand.h"

class CCmdCharFormat : public CPeerCommand {
public:
    CCmdCharFormat();
    explicit CCmdCharFormat(const CCharFormatChange& change);
    // Refuses an unknown kind and a bad value in the field the kind names.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    CCharFormatChange m_change;
};
