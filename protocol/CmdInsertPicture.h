// CCmdInsertPicture (0x202): a picture item the sender inserted, with its picture file: the
// item's id, the file's extension and bytes, and the item's record. Sent as a package. The
// receiver writes the bytes to a private file, adds it to its image store under the id and
// adds the item as the only selected one.
#pragma once

#include "platform/String.h"
#include "protocol/PeerCommand.h"

#include <vector>

class CImageItem;

class CCmdInsertPicture : public CPeerCommand {
public:
    // Longer ids than any this system gives refuse the message.
    static constexpr UINT kMaxIdLength = 260;
    // A longer extension, or one with other characters than letters, digits and dots, is
    // dropped: the received file gets no extension.
    static constexpr int kMaxExtensionLength = 16;

    CCmdInsertPicture();
    // Takes the item's id and record at once; the file is read when the command is archived.
    CCmdInsertPicture(CImageItem* item, const CString& filePath);
    // An id that could not name a store entry, a file length the message cannot hold, an item
    // type other than a picture, or a damaged record refuses the message.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    // The part of a path from its last dot on; the whole path when it has no dot.
    static CString ExtensionOf(const CString& path);
    // The extension itself when it is safe in a file name of the private folder, else empty.
    static CString SafeExtension(const CString& extension);

    CString m_strId;
    CString m_strExtension;
    CString m_strPath;          // sender only
    std::vector<BYTE> m_file;   // receiver: the picture file's bytes
    std::vector<BYTE> m_record; // the item's record, schema 2
};
