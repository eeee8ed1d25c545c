// Plays the records of an enhanced metafile (EMF) into an image: the header places the
// picture's frame (or, without a usable frame, its bounds) on the whole image, and the
// drawing records of the common subset are drawn through CMetafilePlayer. Unknown records
// are skipped; a record whose size is too small, not a multiple of four or runs past the
// end fails the playback.
#pragma once

#include "objects/pictures/codecs/MetafileDib.h"
#include "objects/pictures/codecs/MetafilePlayer.h"

#include <QSize>
#include <cstddef>
#include <vector>

struct EmfLayout {
    QSize size;               // the image, 96 pixels per inch
    QTransform deviceToImage; // the frame (in device units) onto the image
    double devicePixelsPerMm = 96 / 25.4;
    size_t handles = 0;
};

class CEmfPlayer : public CMetafilePlayer {
public:
    // The picture size and placement the header declares; false when there is no usable one.
    static bool ReadLayout(const unsigned char* data, size_t size, EmfLayout* out);

    CEmfPlayer(QImage* image, const EmfLayout& layout);
    bool Play(const unsigned char* data, size_t size);

private:
    void PlayRecord(unsigned type);
    bool PlayMapping(unsigned type);
    bool PlayObject(unsigned type);
    bool PlayDrawing(unsigned type);
    bool PlayPoly(unsigned type);
    bool PlayPath(unsigned type);
    bool PlayBitmap(unsigned type);
    void CreatePen();
    void ExtCreatePen();
    void CreateBrush();
    void CreatePatternBrush();
    void CreateFont();
    void TextOut(bool wide);
    std::vector<double> ReadAdvances(size_t chars) const;
    void StretchDibits();
    void Blt(unsigned type);
    void SelectClipRegion();
    bool ReadPoints(size_t offset, size_t count, bool small, QPolygonF* out) const;
    bool ReadPolyPoly(bool small, std::vector<QPolygonF>* out) const;
    bool ReadDib(size_t at, bool alpha, MetafileDib* out) const;

    long long I32(size_t offset) const;
    unsigned U32(size_t offset) const;
    QPointF PointAt(size_t offset) const { return QPointF(I32(offset), I32(offset + 4)); }
    QRectF RectAt(size_t offset) const;
    QSizeF SizeAt(size_t offset) const { return QSizeF(I32(offset), I32(offset + 4)); }

    const unsigned char* m_rec = nullptr;
    size_t m_size = 0;
};
