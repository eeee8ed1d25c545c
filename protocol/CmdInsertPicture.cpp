#include "protocol/CmdInsertPicture.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/gdi/FileUtils.h"
#include "objects/pictures/ImageItem.h"
#include "objects/pictures/ImageStore.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "platform/MemFile.h"
#include "protocol/CommandTypes.h"

#include <QFile>
#include <QtGlobal>

namespace {

constexpr int kSchema = 2;

std::vector<BYTE> ReadWholeFile(const CString& path) {
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

bool WriteWholeFile(const CString& path, const std::vector<BYTE>& bytes) {
    QFile file(path.ToQString());
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

} // namespace

CCmdInsertPicture::CCmdInsertPicture() {
    m_nType = cmdInsertPicture;
}

CCmdInsertPicture::CCmdInsertPicture(CImageItem* item, const CString& filePath)
    : m_strId(item->GetId()), m_strExtension(ExtensionOf(filePath)), m_strPath(filePath) {
    m_nType = cmdInsertPicture;
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    item->Store(ar, kSchema);
    ar.Close();
    m_record.assign(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

CString CCmdInsertPicture::ExtensionOf(const CString& path) {
    const int dot = path.ReverseFind(u'.');
    return dot < 0 ? path : path.Mid(dot);
}

CString CCmdInsertPicture::SafeExtension(const CString& extension) {
    if (extension.GetLength() > kMaxExtensionLength)
        return CString();
    for (int i = 0; i < extension.GetLength(); ++i) {
        const char16_t c = extension[i];
        const bool safe = c == u'.' || (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
                          (c >= u'A' && c <= u'Z');
        if (!safe)
            return CString();
    }
    return extension;
}

void CCmdInsertPicture::Load(CArchive& ar, CVornaZxCtrl* ctrl) {
    CPeerCommand::Load(ar, ctrl);
    CString id;
    CString extension;
    int length = 0;
    ar.ReadString(id, kMaxIdLength);
    ar.ReadString(extension, kMaxIdLength);
    ar >> length;
    if (!CImageStoreEntry::IsSafeId(id) || length < 0)
        AfxThrowArchiveException(CArchiveException::badClass);
    if (static_cast<ULONGLONG>(length) > ar.RemainingBytes())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    std::vector<BYTE> bytes(static_cast<size_t>(length));
    if (length > 0)
        ar.ReadExact(bytes.data(), static_cast<UINT>(length));
    WORD type = 0;
    ar >> type;
    if (type != CBoardItem::typePicture)
        AfxThrowArchiveException(CArchiveException::badClass);
    // The record is checked on an item outside any page; it must name the picture it carries.
    CImageItem checked(nullptr, nullptr, CString(), CString());
    checked.Load(ar, kSchema);
    if (checked.GetId() != id)
        AfxThrowArchiveException(CArchiveException::badClass);
    CMemFile record;
    CArchive out(&record, CArchive::store);
    checked.Store(out, kSchema);
    out.Close();
    m_strId = id;
    m_strExtension = SafeExtension(extension);
    m_file = std::move(bytes);
    m_record.assign(record.GetBuffer(), record.GetBuffer() + record.GetLength());
}

void CCmdInsertPicture::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    const std::vector<BYTE> bytes = m_strPath.IsEmpty() ? m_file : ReadWholeFile(m_strPath);
    ar << m_strId << m_strExtension << static_cast<int>(bytes.size());
    if (!bytes.empty())
        ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    ar << CBoardItem::typePicture;
    for (BYTE b : m_record)
        ar << b;
}

int CCmdInsertPicture::Execute(CVornaZxCtrl* ctrl) {
    auto* pageSet = dynamic_cast<CWordPageSet*>(ctrl->GetBoardPageSet());
    CIkoDoc* document = ctrl->GetActiveDocument();
    if (!pageSet || !document || m_record.empty())
        return 1;
    const CString path = GetTempFolder() + u"IkoImage-" + NewGuidName() + m_strExtension;
    if (!WriteWholeFile(path, m_file)) {
        DeleteFileForce(path);
        qWarning("VornaZx: a received picture cannot be written; it is dropped");
        return 1;
    }
    auto item = std::make_unique<CImageItem>(document, pageSet->GetItems(), path, m_strId);
    DeleteFileForce(path);
    try {
        CMemFile file(static_cast<const BYTE*>(m_record.data()), m_record.size());
        CArchive ar(&file, CArchive::load);
        item->Load(ar, kSchema);
    } catch (const CException&) {
        qWarning("VornaZx: a received picture item does not load on this page; it is dropped");
        return 1;
    }
    pageSet->AddCreatedItem(std::move(item));
    return 1;
}
