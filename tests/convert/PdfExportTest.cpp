// The PDF writer: a page's JPEG goes into the file byte for byte, and a picture that cannot be
// read fails the document, which then writes no file.
#include "convert/PdfExport.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(PdfExport, APageEmbedsItsJpegAsItIsAndAnUnreadablePictureWritesNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage page(200, 280, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).fillRect(20, 30, 100, 50, Qt::darkBlue);
    const QString picture = dir.filePath(QStringLiteral("page.jpg"));
    ASSERT_TRUE(page.save(picture, "JPEG", 90));
    const QByteArray jpeg = ReadAll(picture);

    const QString path = dir.filePath(QStringLiteral("board.pdf"));
    CPdfExport pdf(CString::FromQString(path));
    ASSERT_TRUE(pdf.AddJpegPage(210, 297, CString::FromQString(picture), 1));
    ASSERT_TRUE(pdf.Close());
    const QByteArray file = ReadAll(path);
    EXPECT_TRUE(file.startsWith("%PDF-"));
    EXPECT_TRUE(file.contains("/DCTDecode"));
    EXPECT_EQ(file.count(jpeg), 1);

    for (const QString& unreadable :
         {dir.filePath(QStringLiteral("missing.jpg")), dir.path(), QString()}) {
        SCOPED_TRACE(unreadable.toStdString());
        const QString broken = dir.filePath(QStringLiteral("broken.pdf"));
        CPdfExport failing(CString::FromQString(broken));
        EXPECT_FALSE(failing.AddJpegPage(210, 297, CString::FromQString(unreadable), 1));
        EXPECT_FALSE(failing.Close());
        EXPECT_FALSE(QFileInfo::exists(broken));
    }
}
