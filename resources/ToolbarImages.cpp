#include "resources/ToolbarImages.h"

#include <QIconEngine>
#include <QResource>

#include <algorithm>
#include <bit>
#include <map>

// The pre-drawn art, compiled into the core library; referencing its initialiser keeps it when
// the library is linked statically.
static void InitToolbarArt() {
    Q_INIT_RESOURCE(ToolbarArt);
}

namespace {

static_assert(std::endian::native == std::endian::little,
              "the pre-drawn toolbar art holds little-endian ARGB words");

constexpr qsizetype kImageBytes = qsizetype{kToolbarImageSize} * kToolbarImageSize * 4;
constexpr qsizetype kArtBytes = kImageBytes * kToolbarArtSlots * 2;

// The bytes of the pre-drawn art, or none when the resource is not the size the slots need (a
// strip drawn for another list of ids).
const QByteArray& ArtBytes() {
    static const QByteArray bytes = [] {
        InitToolbarArt();
        QByteArray art = QResource(QStringLiteral(":/toolbar/art")).uncompressedData();
        if (art.size() == kArtBytes)
            return art;
        qWarning("The toolbar art has %lld bytes instead of %lld: the toolbar shows no images.",
                 static_cast<long long>(art.size()), static_cast<long long>(kArtBytes));
        return QByteArray();
    }();
    return bytes;
}

int ArtSlot(UINT id) {
    const auto found = std::find(std::begin(kToolbarArtIds), std::end(kToolbarArtIds), id);
    return found == std::end(kToolbarArtIds)
               ? 0
               : 1 + static_cast<int>(found - std::begin(kToolbarArtIds));
}

// The image of the art (it points into the art's bytes, which live as long as the program), or a
// transparent one when the art is missing.
QImage ArtImage(UINT id, bool hot) {
    const QByteArray& art = ArtBytes();
    if (art.isEmpty()) {
        QImage blank(kToolbarImageSize, kToolbarImageSize, QImage::Format_ARGB32_Premultiplied);
        blank.fill(Qt::transparent);
        return blank;
    }
    const qsizetype index = (hot ? kToolbarArtSlots : 0) + ArtSlot(id);
    return QImage(reinterpret_cast<const uchar*>(art.constData()) + index * kImageBytes,
                  kToolbarImageSize, kToolbarImageSize, kToolbarImageSize * 4,
                  QImage::Format_ARGB32_Premultiplied);
}

} // namespace

const QImage& GetToolbarImage(UINT id, bool hot) {
    static std::map<std::pair<UINT, bool>, QImage> images;
    auto found = images.find({id, hot});
    if (found == images.end())
        found = images.emplace(std::make_pair(id, hot), ArtImage(id, hot)).first;
    return found->second;
}

namespace {

// A toolbar icon whose pixmaps are made when first asked for: the normal one when the button is
// first painted, the hot one when the mouse first comes over it (a bar holds many buttons that
// are never shown or never hovered). The pixmaps come from a plain icon holding the images taken
// so far, so they are what an icon made of both images gives.
class CToolbarIconEngine : public QIconEngine {
public:
    explicit CToolbarIconEngine(UINT id) : m_id(id) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    // The caller has scaled the size by the device's pixel ratio already.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Pixmaps(mode).pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        QSize actual(kToolbarImageSize, kToolbarImageSize);
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        if ((mode != QIcon::Normal && mode != QIcon::Active) || state != QIcon::Off)
            return {};
        return {QSize(kToolbarImageSize, kToolbarImageSize)};
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("VornaZxToolbarIcon"); }
    QIconEngine* clone() const override { return new CToolbarIconEngine(*this); }

private:
    const QIcon& Pixmaps(QIcon::Mode mode) {
        if (m_pixmaps.isNull())
            m_pixmaps.addPixmap(QPixmap::fromImage(GetToolbarImage(m_id, false)), QIcon::Normal);
        if (mode == QIcon::Active && !m_bHot) {
            m_bHot = true;
            m_pixmaps.addPixmap(QPixmap::fromImage(GetToolbarImage(m_id, true)), QIcon::Active);
        }
        return m_pixmaps;
    }

    UINT m_id;
    QIcon m_pixmaps;
    bool m_bHot = false;
};

} // namespace

QIcon GetToolbarIcon(UINT id) {
    return QIcon(new CToolbarIconEngine(id));
}
