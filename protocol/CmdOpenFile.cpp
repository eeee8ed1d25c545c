#include "protocol/CmdOpenFile.h"

#include "control/VornaZxCtrl.h"
#include "objects/gdi/FileUtils.h"
#include "objects/pictures/ImageStore.h"
#include "platform/Archive.h"
#include "protocol/CommandTypes.h"
#include "protocol/PackedFile.h"

CCmdOpenFile::CCmdOpenFile() {
    m_nType = cmdOpenFile;
}

CCmdOpenFile::CCmdOpenFile(const CString& path, const CString& name, const CString& title,
                           const CString& idPrefix)
    : m_strPath(path), m_strName(name), m_strTitle(title), m_strIdPrefix(idPrefix) {
    m_nType = cmdOpenFile;
}

CCmdOpenFile::~CCmdOpenFile() {
    if (m_bReceived)
        DeleteFileForce(m_strPath);
}

void CCmdOpenFile::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    CString name;
    CString title;
    CString prefix;
    ar >> name >> title >> prefix;
    if (prefix.GetLength() > kMaxPrefixLength || !CImageStoreEntry::IsSafeId(prefix))
        AfxThrowArchiveException(CArchiveException::badClass);
    const CString path = GetTempFolder() + NewGuidName() + u"-" + FileNameOf(name);
    // A file that does not unpack completely is left to the import to refuse.
    ReadPackedFile(ar, path);
    if (m_bReceived)
        DeleteFileForce(m_strPath);
    m_strPath = path;
    m_bReceived = TRUE;
    m_strName = name;
    m_strTitle = title;
    m_strIdPrefix = prefix;
}

void CCmdOpenFile::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar << m_strName << m_strTitle << m_strIdPrefix;
    WritePackedFile(ar, m_strPath);
}

int CCmdOpenFile::Execute(CVornaZxCtrl* ctrl) {
    if (!m_bReceived)
        return 1;
    ctrl->m_strIdPrefix = m_strIdPrefix;
    ctrl->m_nIdCounter = 0;
    // The page shown until now is hidden as on the sender, and comes back when the file gives
    // no page.
    ctrl->HideCurrentFrame();
    if (!ctrl->OpenBoardFile(m_strPath, m_strTitle))
        ctrl->ShowCurrentFrameAgain();
    DeleteFileForce(m_strPath);
    m_bReceived = FALSE;
    return 1;
}
