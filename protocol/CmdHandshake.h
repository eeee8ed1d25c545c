// CCmdHandshake (0x701): the version text and screen size of the side that sends it. The side
// that is granted the operating right sends one; the peer keeps the smaller screen size and
// answers once with its own; the side with the right reports differing versions.
//
// An answer names the grant it answers through the header's tick, which receivers otherwise
// leave unread: a grant's handshake carries an even tick, new for every grant of its side, and
// the answer that tick plus one. So a side waiting for the answer to its grant knows it from an
// answer to an earlier grant and from a grant of the peer, and an answer is never answered.
#pragma once

#include "platform/Size.h"
#include "platform/String.h"
#include "protocol/PeerCommand.h"

class CCmdHandshake : public CPeerCommand {
public:
    // A version text is a few dotted numbers; anything longer is damage.
    static constexpr UINT kMaxVersionLength = 64;

    // The smallest and largest screen sides a handshake may carry; a size outside them is no
    // screen, and the receiver keeps its full-screen size.
    static constexpr int kMinScreenSide = 200;
    static constexpr int kMaxScreenSide = 32767;

    // A grant's handshake: this side's version and the primary screen's size.
    CCmdHandshake();
    // Carries this side's version and the given screen size, with the tick of a grant's
    // handshake (see Grant) or of an answer (see AnswerTo).
    CCmdHandshake(CSize screen, DWORD tick);
    // The tick of this side's next grant: even, and after previous (modulo 2^32).
    static DWORD NextGrantTick(DWORD previous);
    // The tick of the answer to a grant's handshake with that tick.
    static DWORD AnswerTo(DWORD grantTick) { return grantTick | 1u; }
    BOOL IsAnswer() const { return (m_dwTick & 1u) != 0; }
    BOOL Answers(DWORD grantTick) const { return m_dwTick == AnswerTo(grantTick); }
    // The screen size carried is one a screen can have.
    BOOL HasScreenSize() const;
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    // The three-line warning shown when the versions differ (own version first).
    static CString MismatchText(const CString& ownVersion, const CString& peerVersion);

    CString m_strVersion;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    // Set by the receiver, never sent: this is the peer's answer to the handshake of this
    // side's current grant, and running it completes the hand-over of the right.
    BOOL m_bEndsHandover = FALSE;
};
