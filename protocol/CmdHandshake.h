// CCmdHandshake (0x701): the version text and screen size of the side that sends it. The side
// that is granted the operating right sends one; the peer keeps the smaller screen size and
// answers once with its own; the side with the right reports differing versions.
#pragma once

#include "platform/Size.h"
#include "platform/String.h"
#include "protocol/PeerCommand.h"

class CCmdHandshake : public CPeerCommand {
public:
    // A version text is a few dotted numbers; anything longer is damage.
    static constexpr UINT kMaxVersionLength = 64;

    // Carries this side's version and the primary screen's size.
    CCmdHandshake();
    // Carries this side's version and the given screen size.
    explicit CCmdHandshake(CSize screen);
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    // The three-line warning shown when the versions differ (own version first).
    static CString MismatchText(const CString& ownVersion, const CString& peerVersion);

    CString m_strVersion;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    // Set by the receiver, never sent: this is the peer's answer to the handshake of this
    // side's grant, and running it completes the hand-over of the right.
    BOOL m_bEndsHandover = FALSE;
};
