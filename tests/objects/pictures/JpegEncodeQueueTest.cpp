// The JPEG encode queue: its pictures are the bytes CImageFileWriter::EncodeJpeg gives, in the
// order they were added, whatever the number of workers and however the caller takes them.
#include "objects/pictures/JpegEncodeQueue.h"
#include "objects/pictures/ImageFileWriter.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Pictures that differ from each other, so that a picture given back out of order shows.
QImage Picture(int index) {
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(index * 29 % 360, 200, 230));
    QPainter painter(&image);
    painter.setBrush(Qt::black);
    painter.drawEllipse(index * 9, index * 5, 40, 30);
    return image;
}

} // namespace

TEST(JpegEncodeQueue, GivesWhatEncodeJpegGivesInOrderWithAnyNumberOfWorkers) {
    constexpr int kPictures = 12;
    std::vector<QByteArray> expected;
    for (int i = 0; i < kPictures; ++i) {
        QByteArray jpeg;
        ASSERT_TRUE(CImageFileWriter::EncodeJpeg(Picture(i), &jpeg));
        expected.push_back(jpeg);
    }
    for (const int workers : {1, 3, 8}) {
        // Taken as they come between additions, or all waited for at the end.
        for (const bool asTheyCome : {true, false}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, as they come " << asTheyCome);
            CJpegEncodeQueue queue(workers);
            std::vector<QByteArray> taken;
            for (int i = 0; i < kPictures; ++i) {
                queue.Add(Picture(i));
                while (asTheyCome) {
                    std::optional<QByteArray> jpeg = queue.Next(false);
                    if (!jpeg)
                        break;
                    taken.push_back(*jpeg);
                }
            }
            while (std::optional<QByteArray> jpeg = queue.Next(true))
                taken.push_back(*jpeg);
            EXPECT_EQ(taken, expected);
            EXPECT_EQ(queue.Next(true), std::nullopt) << "every picture was taken";
        }
    }
}

TEST(JpegEncodeQueue, APictureThatCannotBeEncodedComesBackEmptyInItsPlace) {
    CJpegEncodeQueue queue(2);
    queue.Add(Picture(0));
    queue.Add(QImage());
    queue.Add(Picture(2));
    EXPECT_FALSE(queue.Next(true)->isEmpty());
    EXPECT_TRUE(queue.Next(true)->isEmpty());
    EXPECT_FALSE(queue.Next(true)->isEmpty());
}
