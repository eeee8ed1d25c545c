#include "protocol/CmdHandshake.h"

#include "control/VornaZxCtrl.h"
#include "control/VornaZxModule.h"
#include "platform/Archive.h"
#include "protocol/CommandQueue.h"
#include "protocol/CommandTypes.h"

CCmdHandshake::CCmdHandshake() : CCmdHandshake(CVornaZxCtrl::GetScreenSize()) {}

CCmdHandshake::CCmdHandshake(CSize screen)
    : m_strVersion(GetVersionString()), m_nScreenWidth(screen.cx), m_nScreenHeight(screen.cy) {
    m_nType = cmdHandshake;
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
    ctrl->ClampScreenSize(m_nScreenWidth, m_nScreenHeight);
    ctrl->OnPeerHandshake(m_bEndsHandover);
    if (!ctrl->IsEnableMode()) {
        // The answer bypasses the operating right: this side does not hold it.
        ctrl->GetCommandQueue()->Append(new CCmdHandshake(ctrl->GetScreenAreaSize()));
        ctrl->FireMessageAndActivate();
        return 1;
    }
    const CString own = GetVersionString();
    if (own != m_strVersion) {
        ctrl->ShowMessage(MismatchText(own, m_strVersion));
        ctrl->Activate();
    }
    return 1;
}

CString CCmdHandshake::MismatchText(const CString& ownVersion, const CString& peerVersion) {
    CString text;
    text.Format(u"您的版本是%s，对方的版本是%s。\n双方版本不一致会导致异常错误！\n"
                u"请更新到最新版本后再使用本程序（%s），谢谢！",
                ownVersion.GetString(), peerVersion.GetString(), GetUpdateAddress().GetString());
    return text;
}
