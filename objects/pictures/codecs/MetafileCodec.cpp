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

// Reads the layout, plays the records into a white image of its size and hands the image out
// only when the whole playback succeeded.
template <class Player, class Layout>
bool Play(const unsigned char* data, size_t size, QImage* out) {
    Layout layout;
    if (!Player::ReadLayout(data, size, &layout))
        return false;
    QImage image = WhiteImage(layout.size);
    if (image.isNull())
        return false;
    {
        Player player(&image, layout);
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
        return Play<CEmfPlayer, EmfLayout>(data, size, out);
    return Play<CWmfPlayer, WmfLayout>(data, size, out);
}
