// CCmdPaste (0x511): what the sender pasted, as the clipboard bytes themselves, so that the
// receiver pastes the same whatever its own clipboard holds. Sent as a package. A block of
// items also carries the sender's page-set name, last copy id and paste offset, so that the
// receiver places the block as the sender did.
#pragma once

#include "platform/Size.h"
#include "platform/String.h"
#include "protocol/PeerCommand.h"

#include <vector>

class CCmdPaste : public CPeerCommand {
public:
    // Format codes.
    enum Format : int {
        formatBlock = 0x521,
        formatUnit = 0x522,
        formatText = 0x523,
        formatRtf = 0x524,
        formatUnicodeText = 0x525,
        formatAnsiText = 0x526,
    };

    CCmdPaste();
    CCmdPaste(int format, const BYTE* data, int length);
    CCmdPaste(int format, const BYTE* data, int length, const CString& pageSetName,
              const CString& copyId, CSize offset);
    // Format, unpacked length, the packed bytes, name, copy id, offset. Data that do not
    // unpack to exactly the announced length are dropped (nothing is pasted); data larger
    // than a page takes in that format (ContentLimits.h) are not unpacked, and Execute tells
    // the user instead of pasting.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    int m_nFormat;
    std::vector<BYTE> m_data;
    CString m_strPageSetName;
    CString m_strCopyId;
    CSize m_szOffset;

    // The most bytes a paste of the format may bring.
    static DWORD MaxBytes(int format);

private:
    BOOL m_bTooLarge = FALSE;
};
