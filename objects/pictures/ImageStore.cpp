/*
 * Keeps private copies of picture files in the temporary folder and finds them by id. An info
 * describes one file and names its copy, an entry ties an info to an id and owns the copy on disk,
 * and the store owns the entries. A non-empty name in an entry's info stands for an existing copy:
 * the entry's destructor deletes the file of that name, so the steps that fail or hand the file on
 * clear the name. Pictures arrive from a path through AddImage and Init or from an archive through
 * Load, and GetPicture decodes them when first asked.
 */
#include "objects/pictures/ImageStore.h"

#include "objects/gdi/FileUtils.h"
#include "objects/pictures/PictureObject.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <climits>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kChecksumBytes = 8192;
constexpr int kMaxIdLength = 64;

// Exactly one of the picture extensions the system accepts (".png", ".JPG"...).
bool IsPictureExtension(const CString& extension) {
    // The last dot must also be the first character: ".png" can pass, while "x.png" and "..png"
    // cannot.
    return extension.ReverseFind(u'.') == 0 && IsImageFileName(extension);
}

// The text from the last dot of the file name; empty when it has none.
CString ExtensionOf(const CString& path) {
    const int dot = path.ReverseFind(u'.');
    const int slash = path.ReverseFind(u'/');
    // A dot in a folder name does not count: "/a.b/cat" has its dot before the last slash and
    // gives an empty text. With neither character both are -1, which is empty too.
    return dot > slash ? path.Mid(dot) : CString();
}

DWORD ToTime32(const QDateTime& time) {
    if (!time.isValid())
        return 0;
    return static_cast<DWORD>(time.toSecsSinceEpoch());
}

// Additive checksum of the first 8 KB: (size + 3) / 4 little-endian words, at most 2048,
// bytes past the end of the file counting as zero.
DWORD ChecksumOf(const CString& path, qint64 size) {
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const qint64 words = std::min<qint64>((size + 3) / 4, kChecksumBytes / 4);
    // A file of 5 bytes makes 2 words: 8 bytes are asked for, 5 arrive and the resize adds three
    // zeros. A short read is padded the same way, so the loop stays inside the buffer.
    QByteArray bytes = file.read(words * 4);
    bytes.resize(words * 4, '\0');
    DWORD sum = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qint64 i = 0; i < words; ++i, p += 4)
        sum += static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) |
               (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24);
    return sum;
}

// The fresh GUID keeps two copies of the same id apart. Without it the second copy would meet an
// existing file, and deleting one entry would take the other's file.
CString PrivateCopyName(const CString& id) {
    CString name;
    name.Format(u"Iko%s-%s", id.GetString(), NewGuidName().GetString());
    return name;
}

} // namespace

// ---- CImageFileInfo ----

CImageFileInfo::CImageFileInfo() = default;

// A path refused here keeps kind 0, which Init takes as no picture.
CImageFileInfo::CImageFileInfo(const CString& path) {
    const CString extension = ExtensionOf(path);
    const QFileInfo file(path.ToQString());
    if (!IsImageFile(path) || !file.isFile())
        return;
    m_kind = kImageKind;
    m_extension = extension;
    const int slash = path.ReverseFind(u'/');
    const CString fileName = path.Mid(slash + 1);
    // Only the last extension is cut: "cat.v2.png" gives the name "cat.v2" and the extension
    // ".png".
    m_name = fileName.Left(fileName.ReverseFind(u'.'));
    const QDateTime born = file.birthTime();
    // Not every file system records a birth time; the modification time then stands in for it.
    m_created = ToTime32(born.isValid() ? born : file.lastModified());
    m_modified = ToTime32(file.lastModified());
    m_size = static_cast<int>(std::min<qint64>(file.size(), INT_MAX));
    m_checksum = ChecksumOf(path, file.size());
}

CImageFileInfo::~CImageFileInfo() = default;

// Reads into a local info first, so an exception halfway leaves this one as it was. The copy also
// sets the picture size back to 1 x 1, since the local info has loaded no picture.
void CImageFileInfo::Load(CArchive& ar) {
    CImageFileInfo read;
    BYTE reserved = 0;
    ar >> read.m_created >> read.m_modified >> read.m_size >> read.m_kind >> read.m_name >>
        read.m_extension >> reserved >> read.m_checksum;
    Copy(read);
}

void CImageFileInfo::Store(CArchive& ar) const {
    ar << m_created << m_modified << m_size << m_kind << m_name << m_extension << BYTE(4)
       << m_checksum;
}

// A picture held here survives the copy, so a caller that switches to another file must free it
// first, as the entry's Load and TakeOver do.
void CImageFileInfo::Copy(const CImageFileInfo& other) {
    m_created = other.m_created;
    m_modified = other.m_modified;
    m_size = other.m_size;
    m_kind = other.m_kind;
    m_name = other.m_name;
    m_extension = other.m_extension;
    m_checksum = other.m_checksum;
    m_pictureSize = other.m_pictureSize;
}

CString CImageFileInfo::GetTempFilePath() const {
    if (m_name.IsEmpty())
        return CString();
    CString path;
    // The parts are joined without a separator, so the folder text has to end with one.
    path.Format(u"%s%s%s", GetTempFolder().GetString(), m_name.GetString(),
                m_extension.GetString());
    return path;
}

BOOL CImageFileInfo::CopyToTempFolder(const CString& sourcePath) const {
    const CString target = GetTempFilePath();
    if (target.IsEmpty() || sourcePath.IsEmpty())
        return FALSE;
    // The copy lives only as long as the store and is never the only copy, so it is not
    // synced to disk (QFile::copy syncs every copy, which made each picture cost a disk sync).
    namespace fs = std::filesystem;
    const fs::path from(QFile::encodeName(sourcePath.ToQString()).toStdString());
    const fs::path to(QFile::encodeName(target.ToQString()).toStdString());
    std::error_code error;
    // With no copy options an existing target is an error and is not overwritten.
    if (fs::copy_file(from, to, fs::copy_options::none, error))
        return TRUE;
    // A half-written copy goes; a file that was there before is not ours to remove.
    if (error != std::errc::file_exists)
        fs::remove(to, error);
    return FALSE;
}

void CImageFileInfo::LoadPicture() {
    m_kind = kImageKind;
    m_picture = std::make_unique<CPictureObject>();
    m_picture->Load(GetTempFilePath());
    m_pictureSize = m_picture->GetSize();
}

// The picture is passed by value, so a refused one is destroyed on return.
void CImageFileInfo::TakePicture(std::unique_ptr<CPictureObject> picture) {
    if (m_picture || !picture || !FileExists(GetTempFilePath()))
        return;
    m_kind = kImageKind;
    m_picture = std::move(picture);
    m_pictureSize = m_picture->GetSize();
}

// The info keeps ownership: the pointer is good only until the picture is freed or loaded again.
CPictureObject* CImageFileInfo::GetPicture() {
    if (!m_picture)
        LoadPicture();
    return m_picture.get();
}

// The picture size stays known after this; only the decoded picture goes.
void CImageFileInfo::FreePicture() {
    m_picture.reset();
}

// ---- CImageStoreEntry ----

CImageStoreEntry::CImageStoreEntry() = default;

CImageStoreEntry::~CImageStoreEntry() {
    DeleteTempFile();
}

bool CImageStoreEntry::IsSafeId(const CString& id) {
    if (id.IsEmpty() || id.GetLength() > kMaxIdLength)
        return false;
    for (char16_t c : id.Str()) {
        const bool ok = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
                        (c >= u'A' && c <= u'Z') || c == u'-' || c == u'_';
        if (!ok)
            return false;
    }
    return true;
}

// The id is set before anything can fail, so even an entry without a copy can be found by it. The
// copied info still carries the source file's own name, which both failure paths must clear:
// otherwise the destructor would delete a file of that name in the temporary folder.
BOOL CImageStoreEntry::Init(const CImageFileInfo& info, const CString& sourcePath,
                            const CString& id) {
    m_id = id.IsEmpty() ? NewGuidName() : id;
    m_info.Copy(info);
    if (m_info.GetKind() != CImageFileInfo::kImageKind || !IsSafeId(m_id)) {
        m_info.SetName(CString()); // no picture file: nothing is copied
        return FALSE;
    }
    m_info.SetName(PrivateCopyName(m_id));
    if (m_info.CopyToTempFolder(sourcePath))
        return TRUE;
    m_info.SetName(CString());
    return FALSE;
}

// The whole file is read before the first write to the archive, so a file that cannot be read
// throws without leaving half an entry there. The length is stored as an int, hence the INT_MAX
// limit.
void CImageStoreEntry::Store(CArchive& ar, int /*schema*/) const {
    const CString path = GetTempFilePath();
    CFile file;
    CFileException error(CFileException::none, path);
    if (path.IsEmpty() ||
        !file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, &error))
        AfxThrowFileException(path.IsEmpty() ? CFileException::fileNotFound : error.m_cause, path);
    const ULONGLONG length = file.GetLength();
    if (length > static_cast<ULONGLONG>(INT_MAX))
        AfxThrowFileException(CFileException::invalidFile, path);
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    if (length > 0 && file.Read(bytes.data(), static_cast<UINT>(length)) != length)
        AfxThrowFileException(CFileException::endOfFile, path);
    ar << m_id;
    m_info.Store(ar);
    ar << static_cast<int>(length);
    if (length > 0)
        ar.Write(bytes.data(), static_cast<UINT>(length));
}

// Members change only after the new file is written and closed; an exception before that leaves
// the id, the info and the held picture alone.
void CImageStoreEntry::Load(CArchive& ar, int /*schema*/) {
    CString id;
    ar >> id;
    CImageFileInfo info;
    info.Load(ar);
    // The id and the extension become part of a file name: only safe ones are accepted.
    if (!IsSafeId(id) || !IsPictureExtension(info.GetExtension()))
        AfxThrowArchiveException(CArchiveException::badClass);
    int length = 0;
    ar >> length;
    if (length < 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    // Checked before the buffer is made, so a wrong length cannot cause a huge allocation.
    if (static_cast<ULONGLONG>(length) > ar.RemainingBytes())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    if (length > 0)
        ar.ReadExact(bytes.data(), static_cast<UINT>(length));

    // The name read from the archive is dropped; only its extension goes into the new path.
    info.SetName(PrivateCopyName(id));
    const CString path = info.GetTempFilePath();
    {
        CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        if (length > 0)
            file.Write(bytes.data(), static_cast<UINT>(length));
        file.Close();
    }
    m_id = id;
    m_info.FreePicture();
    m_info.Copy(info);
}

// Clearing the name makes a second call do nothing.
void CImageStoreEntry::DeleteTempFile() {
    if (m_info.GetName().IsEmpty())
        return;
    m_info.FreePicture();
    DeleteFileForce(GetTempFilePath());
    m_info.SetName(CString());
}

// Clearing other's name moves the ownership of the file: with the name left in both, other's
// destructor would delete the file this entry now uses. For the same reason other must not be this
// entry.
void CImageStoreEntry::TakeOver(CImageStoreEntry& other) {
    m_id = other.m_id;
    m_info.FreePicture();
    m_info.Copy(other.m_info);
    other.m_info.FreePicture();
    other.m_info.SetName(CString());
}

// ---- CImageStore ----

CImageStore::~CImageStore() {
    RemoveAll();
}

// An entry is added even when no copy could be made, so the returned id stays findable as a
// missing picture. A later call with that id returns early with *copied FALSE and does not look at
// the path.
CString CImageStore::AddImage(const CString& path, const CString& id, BOOL* copied) {
    if (!id.IsEmpty() && FindEntry(id)) {
        if (copied)
            *copied = FALSE;
        return id;
    }
    const CImageFileInfo info(path);
    auto entry = std::make_unique<CImageStoreEntry>();
    const BOOL ok = entry->Init(info, path, id);
    if (copied)
        *copied = ok;
    m_entries.push_back(std::move(entry));
    return m_entries.back()->GetId();
}

// The pointer stays valid while the list grows, because the vector moves only the owning pointers.
// Ids are not compared: a second entry with the same id is kept, but FindEntry keeps returning the
// first.
CImageStoreEntry* CImageStore::AddEntry(std::unique_ptr<CImageStoreEntry> entry) {
    m_entries.push_back(std::move(entry));
    return m_entries.back().get();
}

CImageStoreEntry* CImageStore::FindEntry(const CString& id) const {
    for (const auto& entry : m_entries)
        if (entry->GetId() == id)
            return entry.get();
    return nullptr;
}

CImageFileInfo* CImageStore::FindInfo(const CString& id) const {
    CImageStoreEntry* entry = FindEntry(id);
    return entry ? &entry->GetInfo() : nullptr;
}

CString CImageStore::GetTempFilePath(const CString& id) const {
    const CImageStoreEntry* entry = FindEntry(id);
    return entry ? entry->GetTempFilePath() : CString();
}

void CImageStore::MarkUsed(const CString& id) {
    if (CImageStoreEntry* entry = FindEntry(id))
        entry->SetUsed(TRUE);
}

void CImageStore::RemoveAll() {
    // Popping one at a time fixes the order; each pop runs the entry's destructor, which deletes
    // its file.
    while (!m_entries.empty())
        m_entries.pop_back();
}
