// The image write queue: its files are the bytes CImageFileWriter::SaveImage writes, whatever
// the number of workers, and a failed write is reported and stops further images.
#include "objects/pictures/ImageWriteQueue.h"
#include "objects/pictures/ImageFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

CString PathIn(const QTemporaryDir& dir, const QString& name) {
    return CString::FromQString(dir.filePath(name));
}

QByteArray ReadAll(const CString& path) {
    QFile file(path.ToQString());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pictures that differ from each other, so that a file written from the wrong one shows.
QImage Picture(int index) {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(index * 29 % 360, 200, 230));
    QPainter painter(&image);
    painter.setBrush(Qt::black);
    painter.drawEllipse(index * 9, index * 5, 40, 30);
    return image;
}

} // namespace

TEST(ImageWriteQueue, WritesWhatSaveImageWritesWithAnyNumberOfWorkers) {
    constexpr int kPictures = 12;
    QTemporaryDir dir;
    const auto name = [](const char* prefix, int i) {
        // JPEG and PNG by turns: the format follows the extension as in SaveImage.
        return QStringLiteral("%1-%2.%3").arg(prefix).arg(i).arg(i % 2 ? "png" : "jpg");
    };
    std::vector<QByteArray> expected;
    for (int i = 0; i < kPictures; ++i) {
        const CString path = PathIn(dir, name("serial", i));
        ASSERT_TRUE(CImageFileWriter::SaveImage(Picture(i), path));
        expected.push_back(ReadAll(path));
        ASSERT_FALSE(expected.back().isEmpty());
    }
    for (const int workers : {1, 3, 8}) {
        const QByteArray prefix = "workers" + QByteArray::number(workers);
        {
            CImageWriteQueue queue(workers);
            for (int i = 0; i < kPictures; ++i)
                ASSERT_TRUE(queue.Add(Picture(i), PathIn(dir, name(prefix, i))));
            EXPECT_TRUE(queue.Finish());
        }
        for (int i = 0; i < kPictures; ++i)
            EXPECT_EQ(ReadAll(PathIn(dir, name(prefix, i))), expected[i]) << workers << " " << i;
    }
}

TEST(ImageWriteQueue, AFailedWriteFailsFinishAndRefusesLaterPictures) {
    QTemporaryDir dir;
    CImageWriteQueue queue(2);
    EXPECT_TRUE(queue.Add(Picture(0), PathIn(dir, QStringLiteral("written.jpg"))));
    EXPECT_TRUE(queue.Add(Picture(1), u"/nonexistent-folder/picture.jpg"));
    EXPECT_FALSE(queue.Finish());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("written.jpg"))));
    EXPECT_FALSE(queue.Add(Picture(2), PathIn(dir, QStringLiteral("refused.jpg"))));
    EXPECT_FALSE(queue.Finish());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("refused.jpg"))));
}
