// The PDF writer: a page's JPEG goes into the file byte for byte, and bytes that are no JPEG
// picture fail the document, which then writes no file.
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

TEST(PdfExport, APageEmbedsItsJpegAsItIsAndBytesThatAreNoJpegWriteNoFile) {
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
    ASSERT_TRUE(pdf.AddJpegPage(210, 297, jpeg, 1));
    ASSERT_TRUE(pdf.Close());
    const QByteArray file = ReadAll(path);
    EXPECT_TRUE(file.startsWith("%PDF-"));
    EXPECT_TRUE(file.contains("/DCTDecode"));
    EXPECT_EQ(file.count(jpeg), 1);

    for (const QByteArray& broken : {QByteArray(), QByteArray("no picture"), jpeg.left(20)}) {
        SCOPED_TRACE(broken.size());
        const QString failed = dir.filePath(QStringLiteral("broken.pdf"));
        CPdfExport failing(CString::FromQString(failed));
        EXPECT_FALSE(failing.AddJpegPage(210, 297, broken, 1));
        EXPECT_FALSE(failing.Close());
        EXPECT_FALSE(QFileInfo::exists(failed));
    }
    // An export that gives up writes no file either.
    CPdfExport abandoned(CString::FromQString(path + QStringLiteral(".2")));
    ASSERT_TRUE(abandoned.AddJpegPage(210, 297, jpeg, 1));
    abandoned.Abandon();
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".2")));
}
