#include "protocol/CmdOpenFile.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/ContentLimits.h"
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
    // The name part is cut to fit the file system's name limit beside the GUID.
    const CString path =
        GetTempFolder() + NewGuidName() + u"-" + BoundedFileName(FileNameOf(name), kMaxNameBytes);
    // An empty block (an empty file, or one the sender could not pack) opens as the sender's
    // empty page; a file that announces content but cannot be unpacked or written opens none.
    DWORD announced = 0;
    BOOL written = FALSE;
    // A file larger than a page holds is not unpacked at all.
    const DWORD limit = static_cast<DWORD>(MaxOpenFileBytes(name));
    try {
        written = ReadPackedFile(ar, path, &announced, limit);
    } catch (const CFileException&) {
        // No staging file could be written (a full disk): the block is the last field.
        announced = 1;
    }
    if (m_bReceived)
        DeleteFileForce(m_strPath);
    m_strPath = path;
    m_bReceived = TRUE;
    m_bTooLarge = announced > limit;
    m_bLost = !written && announced > 0 && !m_bTooLarge;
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
    if (m_bLost || m_bTooLarge) {
        CString text;
        text.Format(m_bTooLarge ? u"收到的文件<%s>超过一页能容纳的大小，没有打开。"
                                : u"收到的文件<%s>无法保存，没有打开。",
                    m_strTitle.GetString());
        ctrl->ShowMessage(text);
        return 1;
    }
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
