/*
 * Exchanges bytes, text and pictures with the desktop's clipboard through Qt MIME data. Writing
 * goes Empty, then SetData or SetPicture into a pending object, then Close, which hands over the
 * lot at once. Reading bypasses that object and asks the desktop's clipboard directly, so pending
 * content is not visible to GetData. Format numbers become MIME types through MimeTypeOf, which
 * relies on the process-wide list of registered names.
 */
#include "platform/Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>

namespace {

constexpr UINT kFirstRegisteredFormat = 0xC000;

// A name's position in this list is its number less 0xC000, so entries must never be removed or
// reordered.
std::vector<CString>& Names() {
    static std::vector<CString> names;
    return names;
}

QClipboard* SystemClipboard() {
    // The cast yields null when there is no application object or it has no GUI, and every caller
    // has to handle that.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    return app ? QGuiApplication::clipboard() : nullptr;
}

const QMimeData* CurrentData() {
    QClipboard* clipboard = SystemClipboard();
    return clipboard ? clipboard->mimeData() : nullptr;
}

// Other programs offer metafiles under these names.
const char* const kMetafileTypes[] = {"image/x-emf", "image/emf"};
const char* const kAnsiType = "text/plain;charset=GBK";

std::vector<BYTE> Utf16Bytes(const QString& text) {
    // The extra unit stays zero as the terminator: "ab" gives 6 bytes.
    std::vector<BYTE> bytes(static_cast<size_t>(text.size() + 1) * 2, 0);
    std::memcpy(bytes.data(), text.utf16(), static_cast<size_t>(text.size()) * 2);
    return bytes;
}

QString TextOfUtf16(const std::vector<BYTE>& bytes) {
    QString text;
    // Low byte first, up to the first zero unit; an odd last byte is ignored. The bytes 41 00 00
    // 00 give "A".
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8);
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return text;
}

} // namespace

UINT RegisterClipboardFormat(const CString& name) {
    std::vector<CString>& names = Names();
    for (size_t i = 0; i < names.size(); ++i) {
        // Names match without regard to case, so a second spelling gets the number of the first.
        if (names[i].CompareNoCase(name) == 0)
            return kFirstRegisteredFormat + static_cast<UINT>(i);
    }
    names.push_back(name);
    return kFirstRegisteredFormat + static_cast<UINT>(names.size() - 1);
}

QString ClipboardMimeType(UINT format) {
    const std::vector<CString>& names = Names();
    // Standard formats fall below the range and get an empty string, which callers take as no such
    // type.
    if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= names.size())
        return QString();
    const CString& name = names[format - kFirstRegisteredFormat];
    if (name.CompareNoCase(u"Rich Text Format") == 0)
        return QStringLiteral("text/rtf");
    // Case and spaces are evened out: "My Data" ends the type as my-data.
    return QStringLiteral("application/x-vornazx-") +
           name.ToQString().toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}

QString CClipboard::MimeTypeOf(UINT format) {
    switch (format) {
    case CF_UNICODETEXT:
        return QStringLiteral("text/plain");
    case CF_TEXT:
        return QString::fromLatin1(kAnsiType);
    case CF_ENHMETAFILE:
        return QString::fromLatin1(kMetafileTypes[0]);
    default:
        return ClipboardMimeType(format);
    }
}

CClipboard::CClipboard() : m_bOpen(SystemClipboard() ? TRUE : FALSE) {}

CClipboard::~CClipboard() {
    Close();
}

void CClipboard::Empty() {
    // A new object replaces the pending one, dropping what was set before.
    if (m_bOpen)
        m_pPending = std::make_unique<QMimeData>();
}

BOOL CClipboard::SetData(UINT format, std::vector<BYTE> data) {
    if (!m_bOpen || !m_pPending)
        return FALSE;
    // Text goes in through setText, without its terminator; whatever follows the first zero unit
    // is lost.
    if (format == CF_UNICODETEXT) {
        m_pPending->setText(TextOfUtf16(data));
        return TRUE;
    }
    const QString type = MimeTypeOf(format);
    // CF_BITMAP ends here, as it has no MIME type; pictures go through SetPicture.
    if (type.isEmpty())
        return FALSE;
    m_pPending->setData(type, QByteArray(reinterpret_cast<const char*>(data.data()),
                                         static_cast<qsizetype>(data.size())));
    return TRUE;
}

BOOL CClipboard::SetPicture(const QImage& image) {
    if (!m_bOpen || !m_pPending || image.isNull())
        return FALSE;
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return FALSE;
    m_pPending->setData(QStringLiteral("image/png"), png);
    return TRUE;
}

BOOL CClipboard::Close() {
    if (!m_bOpen)
        return FALSE;
    // Cleared first, so the destructor's Close does nothing after an explicit one.
    m_bOpen = FALSE;
    // Without Empty there is nothing to publish, and the desktop's content stays as it was.
    if (!m_pPending)
        return TRUE;
    QClipboard* clipboard = SystemClipboard();
    if (!clipboard)
        return FALSE;
    // The clipboard takes ownership of the object, hence release.
    clipboard->setMimeData(m_pPending.release());
    return TRUE;
}

BOOL CClipboard::IsFormatAvailable(UINT format) {
    const QMimeData* data = CurrentData();
    if (!data)
        return FALSE;
    switch (format) {
    case CF_UNICODETEXT:
        return data->hasText() ? TRUE : FALSE;
    case CF_BITMAP:
        return data->hasImage() ? TRUE : FALSE;
    case CF_ENHMETAFILE:
        // Either metafile name will do; GetData takes the first one present, in the same order.
        for (const char* type : kMetafileTypes) {
            if (data->hasFormat(QString::fromLatin1(type)))
                return TRUE;
        }
        return FALSE;
    default: {
        const QString type = MimeTypeOf(format);
        return !type.isEmpty() && data->hasFormat(type) ? TRUE : FALSE;
    }
    }
}

BOOL CClipboard::GetData(UINT format, std::vector<BYTE>* out) const {
    const QMimeData* data = m_bOpen ? CurrentData() : nullptr;
    if (!data || !IsFormatAvailable(format))
        return FALSE;
    if (format == CF_UNICODETEXT) {
        *out = Utf16Bytes(data->text());
        return TRUE;
    }
    QByteArray bytes;
    if (format == CF_ENHMETAFILE) {
        for (const char* type : kMetafileTypes) {
            if (data->hasFormat(QString::fromLatin1(type))) {
                bytes = data->data(QString::fromLatin1(type));
                break;
            }
        }
    } else {
        bytes = data->data(MimeTypeOf(format));
    }
    out->assign(bytes.begin(), bytes.end());
    // Narrow text is handed over zero-terminated, as programs put it.
    if (format == CF_TEXT && (out->empty() || out->back() != 0))
        out->push_back(0);
    return TRUE;
}

// The image can still come out null when the data does not convert, and that counts as failure.
BOOL CClipboard::GetBitmap(QImage* out) const {
    const QMimeData* data = m_bOpen ? CurrentData() : nullptr;
    if (!data || !data->hasImage())
        return FALSE;
    *out = qvariant_cast<QImage>(data->imageData());
    return out->isNull() ? FALSE : TRUE;
}
