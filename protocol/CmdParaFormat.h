// The three paragraph commands with the same 1-byte payload: CCmdParaAlign (0x106, alignment
// 1 left, 2 right, 3 centre, 4 justify), CCmdVertAlign (0x107, text in boxes and cells: 16 top,
// 32 centre, 64 bottom) and CCmdLineSpacing (0x108, kinds 1 to 5). The receiver applies the
// code to the same paragraphs the sender changed; a code outside its set is refused.
#pragma once

#include "protocol/PeerCommand.h"

class CCmdByteCode : public CPeerCommand {
public:
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;

    BYTE m_nCode = 0;

protected:
    CCmdByteCode(WORD type, BYTE code);
    // Raises the archive exception for a code the command does not know.
    virtual void CheckCode(BYTE code) const = 0;
};

class CCmdParaAlign : public CCmdByteCode {
public:
    CCmdParaAlign() : CCmdParaAlign(0) {}
    explicit CCmdParaAlign(BYTE alignment);
    int Execute(CVornaZxCtrl* ctrl) override;

protected:
    void CheckCode(BYTE code) const override;
};

class CCmdVertAlign : public CCmdByteCode {
public:
    CCmdVertAlign() : CCmdVertAlign(0) {}
    explicit CCmdVertAlign(BYTE alignment);
    int Execute(CVornaZxCtrl* ctrl) override;

protected:
    void CheckCode(BYTE code) const override;
};

class CCmdLineSpacing : public CCmdByteCode {
public:
    CCmdLineSpacing() : CCmdLineSpacing(0) {}
    explicit CCmdLineSpacing(BYTE kind);
    int Execute(CVornaZxCtrl* ctrl) override;

protected:
    void CheckCode(BYTE code) const override;
};
