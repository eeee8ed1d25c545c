// CCmdOpenFile (0x601): a file the sender opened as a new board page, carried with its bytes
// (as a package) together with the page's title and the prefix of the names the import gives
// its items, so that both sides name them alike. The receiver writes the file into the
// private temporary folder under a fresh name, opens it as a new page and deletes it.
#pragma once

#include "platform/String.h"
#include "protocol/PeerCommand.h"

class CCmdOpenFile : public CPeerCommand {
public:
    CCmdOpenFile();
    CCmdOpenFile(const CString& path, const CString& name, const CString& title,
                 const CString& idPrefix);
    // Deletes a received file that was never opened.
    ~CCmdOpenFile() override;
    // Refuses an id prefix that could not name a picture of the image store. The received
    // file goes under a fresh name that keeps its last name part (cut to kMaxNameBytes), so it
    // can neither leave the private folder nor replace a file in it.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    // Opens the received file as a new page; a file that could not be written, or one larger
    // than a page holds (never unpacked), opens none and the user is told.
    int Execute(CVornaZxCtrl* ctrl) override;

    // The longest prefix that still leaves room for "-<number>" in a picture id.
    static constexpr int kMaxPrefixLength = 52;
    // The most UTF-8 bytes of the received name kept in the file's name: with the GUID in
    // front it stays well inside a file system's 255.
    static constexpr int kMaxNameBytes = 120;

    CString m_strPath; // the local file; not sent
    CString m_strName;
    CString m_strTitle;
    CString m_strIdPrefix;

private:
    BOOL m_bReceived = FALSE; // m_strPath is a received file this command owns
    BOOL m_bLost = FALSE;     // the received file announced content that was not written
    BOOL m_bTooLarge = FALSE; // it announced more than a page holds (ContentLimits.h)
};
