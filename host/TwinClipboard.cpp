/*
 * Builds the clipboard content in a local object and hands it over only as the last step, so a
 * failure on the way returns its message and leaves the clipboard as it was.
 */
#include "host/TwinClipboard.h"

#include "platform/Clipboard.h"
#include "platform/Codepage936.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace twin {

namespace {

bool ReadFile(const QString& path, QByteArray* out) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *out = file.readAll();
    return true;
}

} // namespace

QString PutOnClipboard(const QString& kind, const QString& argument, const QString& folder) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return QStringLiteral("clipboard: no clipboard");
    if (kind == QLatin1String("clear")) {
        clipboard->clear();
        return QString();
    }
    auto data = std::make_unique<QMimeData>();
    if (kind == QLatin1String("text")) {
        data->setText(argument);
    } else if (kind == QLatin1String("ansi")) {
        // Only the code page bytes are set here, with no Unicode text beside them, so a paste has
        // to go through the ANSI format.
        const std::string bytes = Utf16ToCp936(CString::FromQString(argument));
        data->setData(CClipboard::MimeTypeOf(CF_TEXT), QByteArray::fromStdString(bytes));
    } else {
        // The remaining kinds name a file, which is read before the kind is checked: an unknown
        // kind with an unreadable file is reported as unreadable.
        const QString path = QDir(folder).absoluteFilePath(argument);
        QByteArray bytes;
        if (!ReadFile(path, &bytes))
            return QStringLiteral("clipboard: %1 cannot be read").arg(path);
        if (kind == QLatin1String("rtf")) {
            data->setData(QStringLiteral("text/rtf"), bytes);
        } else if (kind == QLatin1String("emf")) {
            data->setData(CClipboard::MimeTypeOf(CF_ENHMETAFILE), bytes);
        } else if (kind == QLatin1String("image")) {
            // Pictures are decoded here, so a bad file fails now; RTF and metafile bytes go on
            // unchecked.
            const QImage image = QImage::fromData(bytes);
            if (image.isNull())
                return QStringLiteral("clipboard: %1 is not a picture").arg(path);
            data->setImageData(image);
        } else {
            return QStringLiteral("clipboard: unknown kind \"%1\"").arg(kind);
        }
    }
    // The clipboard takes ownership of the data, hence the release.
    clipboard->setMimeData(data.release());
    return QString();
}

} // namespace twin
