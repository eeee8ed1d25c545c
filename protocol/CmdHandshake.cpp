#include "protocol/CmdHandshake.h"

#include "control/VornaZxCtrl.h"
#include "control/VornaZxModule.h"
#include "platform/Archive.h"
#include "protocol/CommandTypes.h"

#include <QtGlobal>

#include <cstdint>

// A grant's handshake, as the factory and tests make it.
CCmdHandshake::CCmdHandshake()
    : CCmdHandshake(CVornaZxCtrl::GetScreenSize(), CurrentTick() & ~1u) {}

CCmdHandshake::CCmdHandshake(CSize screen, DWORD tick)
    : m_strVersion(GetVersionString()), m_nScreenWidth(screen.cx), m_nScreenHeight(screen.cy) {
    m_nType = cmdHandshake;
    m_dwTick = tick;
}

DWORD CCmdHandshake::NextGrantTick(DWORD previous) {
    const DWORD now = CurrentTick() & ~1u;
    // Two grants within a millisecond, or a clock that wrapped: the next even tick after.
    return static_cast<int32_t>(now - previous) > 0 ? now : previous + 2;
}

BOOL CCmdHandshake::HasScreenSize() const {
    const auto side = [](int length) {
        return length >= kMinScreenSide && length <= kMaxScreenSide;
    };
    return side(m_nScreenWidth) && side(m_nScreenHeight);
}

void CCmdHandshake::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    CString version;
    ar.ReadString(version, kMaxVersionLength);
    int width = 0;
    int height = 0;
    ar >> width >> height;
    m_strVersion = version;
    m_nScreenWidth = width;
    m_nScreenHeight = height;
}

void CCmdHandshake::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_strVersion << m_nScreenWidth << m_nScreenHeight;
}

int CCmdHandshake::Execute(CVornaZxCtrl* ctrl) {
    if (HasScreenSize())
        ctrl->ClampScreenSize(m_nScreenWidth, m_nScreenHeight);
    else
        qWarning("VornaZx: a handshake carried a screen of %d x %d pixels; it is not used",
                 m_nScreenWidth, m_nScreenHeight);
    ctrl->OnPeerHandshake(*this);
    return 1;
}

CString CCmdHandshake::MismatchText(const CString& ownVersion, const CString& peerVersion) {
    CString text;
    text.Format(u"您的版本是%s，对方的版本是%s。\n双方版本不一致会导致异常错误！\n"
                u"请更新到最新版本后再使用本程序（%s），谢谢！",
                ownVersion.GetString(), peerVersion.GetString(), GetUpdateAddress().GetString());
    return text;
}
