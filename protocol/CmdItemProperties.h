// CCmdItemProperties (0x204): the wrap mode and caption the sender gave the single selected item
// in its property dialog. A picture switched to wrap mode 4 on a board page becomes a picture
// in the page text.
#pragma once

#include "platform/String.h"
#include "protocol/PeerCommand.h"

class CCmdItemProperties : public CPeerCommand {
public:
    // Wrap mode 4: in line with the text (pictures only).
    static constexpr int kWrapInline = 4;
    // Longer captions refuse the message.
    static constexpr UINT kMaxCaptionLength = 4096;

    CCmdItemProperties() : CCmdItemProperties(0, CString()) {}
    CCmdItemProperties(int wrap, const CString& caption);
    // A wrap mode outside 0 to 4 refuses the message.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    int m_nWrap;
    CString m_strCaption;
};
