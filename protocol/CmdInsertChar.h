// The two commands that insert one character element at the receiver's caret, with the same
// 2-byte payload (the 16-bit code): CCmdInsertChar (0x102) a symbol character, and
// CCmdInsertWideChar (0x103) a character drawn in "SimSun". No local input sends them; they
// arrive only from a peer.
#pragma once

#include "protocol/PeerCommand.h"

class CCmdCharCode : public CPeerCommand {
public:
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;

    WORD m_nCode = 0;

protected:
    CCmdCharCode(WORD type, WORD code);
};

class CCmdInsertChar : public CCmdCharCode {
public:
    CCmdInsertChar() : CCmdInsertChar(0) {}
    explicit CCmdInsertChar(WORD code);
    int Execute(CVornaZxCtrl* ctrl) override;
};

class CCmdInsertWideChar : public CCmdCharCode {
public:
    CCmdInsertWideChar() : CCmdInsertWideChar(0) {}
    explicit CCmdInsertWideChar(WORD code);
    int Execute(CVornaZxCtrl* ctrl) override;
};
