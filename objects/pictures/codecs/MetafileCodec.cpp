#include "objects/pictures/codecs/MetafileCodec.h"

#include "objects/pictures/codecs/EmfPlayer.h"
#include "objects/pictures/codecs/WmfPlayer.h"

namespace {

QImage WhiteImage(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(Qt::white);
    return image;
}

bool PlayEmf(const unsigned char* data, size_t size, QImage* out) {
    EmfLayout layout;
    if (!CEmfPlayer::ReadLayout(data, size, &layout))
        return false;
    QImage image = WhiteImage(layout.size);
    if (image.isNull())
        return false;
    {
        CEmfPlayer player(&image, layout);
        if (!player.Play(data, size))
            return false;
    }
    *out = std::move(image);
    return true;
}

bool PlayWmf(const unsigned char* data, size_t size, QImage* out) {
    WmfLayout layout;
    if (!CWmfPlayer::ReadLayout(data, size, &layout))
        return false;
    QImage image = WhiteImage(layout.size);
    if (image.isNull())
        return false;
    {
        CWmfPlayer player(&image, layout);
        if (!player.Play(data, size))
            return false;
    }
    *out = std::move(image);
    return true;
}

} // namespace

bool DecodeMetafile(const unsigned char* data, size_t size, QImage* out) {
    *out = QImage();
    if (!data)
        return false;
    if (size >= 4 && data[0] == 1 && data[1] == 0 && data[2] == 0 && data[3] == 0)
        return PlayEmf(data, size, out);
    return PlayWmf(data, size, out);
}
