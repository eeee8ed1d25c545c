// CCmdTypeText (0x101): text typed on the board. The receiver inserts it at its caret in its
// own current format and faces. Typing merges into the newest command while it waits in the
// queue, up to kMaxLength characters.
#pragma once

#include "platform/String.h"
#include "protocol/PeerCommand.h"

class CCmdTypeText : public CPeerCommand {
public:
    // The longest text one command carries; a longer received text is refused.
    static constexpr int kMaxLength = 4096;

    CCmdTypeText();
    explicit CCmdTypeText(const CString& text);
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;
    // FALSE, leaving the text as it is, when the merged text would be longer than kMaxLength.
    BOOL AppendTypedText(const CString& text) override;

    CString m_strText;
};
