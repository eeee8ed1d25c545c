// The image store of a document: the picture files that its pictures show. Items and rich
// text hold only a picture id; the bytes live in a private copy of the file in the private
// temporary folder, named "Iko<id>-<guid><extension>". An entry writes itself with the bytes of
// its file where a command carries a picture to the peer; the receiving side writes them into
// a fresh private copy of its own.
#pragma once

#include "platform/Archive.h"
#include "platform/Size.h"
#include "platform/String.h"

#include <memory>
#include <vector>

class CPictureObject;

// What is known about one image file.
class CImageFileInfo {
public:
    CImageFileInfo();
    // Fills the fields from the file; a path that is no picture (or cannot be read) leaves
    // them empty (kind 0).
    explicit CImageFileInfo(const CString& path);
    virtual ~CImageFileInfo();
    CImageFileInfo(const CImageFileInfo&) = delete;
    CImageFileInfo& operator=(const CImageFileInfo&) = delete;

    // Stored form (the same in every schema): created, modified, size, kind, name, extension,
    // one byte 4, checksum.
    void Load(CArchive& ar);
    void Store(CArchive& ar) const;
    // Copies every field but the loaded picture, which stays with its owner.
    void Copy(const CImageFileInfo& other);

    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    const CString& GetExtension() const { return m_extension; }
    CString GetFileName() const { return m_name + m_extension; }
    int GetKind() const { return m_kind; }
    int GetSize() const { return m_size; }
    DWORD GetChecksum() const { return m_checksum; }
    // Full path of the private copy; empty while the info names none.
    CString GetTempFilePath() const;

    // Copies the source file to the private copy; FALSE when that fails (the target exists,
    // the source cannot be read...).
    BOOL CopyToTempFolder(const CString& sourcePath) const;
    void LoadPicture();
    // Takes a picture already decoded from a file with the private copy's bytes, which loading
    // would only decode again; ignored while a picture is held or without a private copy.
    void TakePicture(std::unique_ptr<CPictureObject> picture);
    // The loaded picture, loading it first when none is held.
    CPictureObject* GetPicture();
    CSize GetPictureSize() const { return m_pictureSize; }
    void FreePicture();

    static constexpr int kImageKind = 18;

private:
    DWORD m_created = 0;
    DWORD m_modified = 0;
    int m_size = 0;
    int m_kind = 0;
    CString m_name;
    CString m_extension;
    DWORD m_checksum = 0;
    std::unique_ptr<CPictureObject> m_picture;
    CSize m_pictureSize{1, 1};
};

// One stored picture: id, file info, private copy.
class CImageStoreEntry {
public:
    CImageStoreEntry();
    virtual ~CImageStoreEntry();
    CImageStoreEntry(const CImageStoreEntry&) = delete;
    CImageStoreEntry& operator=(const CImageStoreEntry&) = delete;

    // Takes the id (a fresh GUID text when empty) and a copy of the info, names the private
    // copy and copies the source file into it. A source that is no picture gets no copy.
    // FALSE when the copy failed: the entry then has no private copy (a missing picture).
    BOOL Init(const CImageFileInfo& info, const CString& sourcePath, const CString& id);
    // Stored form: id, info, length of the private copy, its bytes. Loading checks the id and
    // extension that come from outside (raising CArchiveException::badClass for an unsafe
    // one) and writes the bytes into a fresh private copy; on any failure the entry is left as
    // it was.
    void Load(CArchive& ar, int schema);
    // Throws CFileException when the private copy cannot be read.
    void Store(CArchive& ar, int schema) const;
    CString GetTempFilePath() const { return m_info.GetTempFilePath(); }
    void DeleteTempFile();
    // Takes other's id, info and private copy; other is left without a private copy.
    void TakeOver(CImageStoreEntry& other);

    const CString& GetId() const { return m_id; }
    void SetId(const CString& id) { m_id = id; }
    CImageFileInfo& GetInfo() { return m_info; }
    const CImageFileInfo& GetInfo() const { return m_info; }
    BOOL IsUsed() const { return m_used; }
    void SetUsed(BOOL used) { m_used = used; }

    // TRUE for an id that may become part of a file name: 1 to 64 letters, digits, '-', '_'.
    static bool IsSafeId(const CString& id);

private:
    CString m_id;
    CImageFileInfo m_info;
    BOOL m_used = FALSE;
};

// The document's list of entries, in the order they were added.
class CImageStore {
public:
    CImageStore() = default;
    virtual ~CImageStore();
    CImageStore(const CImageStore&) = delete;
    CImageStore& operator=(const CImageStore&) = delete;

    // Returns id when it is already stored; otherwise adds an entry for the file and returns
    // its id. *copied (when given) tells whether a private copy was made.
    CString AddImage(const CString& path, const CString& id, BOOL* copied = nullptr);
    // Appends an entry loaded elsewhere (a received picture) and returns it.
    CImageStoreEntry* AddEntry(std::unique_ptr<CImageStoreEntry> entry);
    // The first entry whose id equals the given one exactly; null when none.
    CImageStoreEntry* FindEntry(const CString& id) const;
    CImageFileInfo* FindInfo(const CString& id) const;
    // The entry's private copy; empty when no entry has the id.
    CString GetTempFilePath(const CString& id) const;
    void MarkUsed(const CString& id);
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    CImageStoreEntry* GetAt(int index) const {
        return m_entries.at(static_cast<size_t>(index)).get();
    }
    // Deletes every entry (and its private copy), last first.
    void RemoveAll();

private:
    std::vector<std::unique_ptr<CImageStoreEntry>> m_entries;
};
