// Plays the records of a Windows metafile (WMF) into an image. A placeable header gives the
// picture's box and its units per inch; without one, the metafile's own window extent is the
// size in pixels. The window the records set (the box until they set one) fills the whole
// image, so the viewport records of the file are not used. Unknown records are skipped; a
// record whose size is too small or runs past the end fails the playback.
#pragma once

#include "objects/pictures/codecs/MetafileDib.h"
#include "objects/pictures/codecs/MetafilePlayer.h"

#include <QSize>
#include <cstddef>

struct WmfLayout {
    QSize size;         // the image, 96 pixels per inch
    QRectF box;         // the logical rectangle placed on the image
    size_t objects = 0; // the object table size the header declares
    size_t records = 0; // the offset of the first record
};

class CWmfPlayer : public CMetafilePlayer {
public:
    static bool ReadLayout(const unsigned char* data, size_t size, WmfLayout* out);

    CWmfPlayer(QImage* image, const WmfLayout& layout);
    bool Play(const unsigned char* data, size_t size);

private:
    void PlayRecord(unsigned function);
    bool PlayState(unsigned function);
    bool PlayObject(unsigned function);
    bool PlayDrawing(unsigned function);
    bool PlayBitmap(unsigned function);
    void CreatePen();
    void CreateBrush();
    void CreatePatternBrush();
    void CreateFont();
    void PolyPolygonRecord();
    void TextOut();
    void ExtTextOut();
    void StretchDib();
    void DibBlt(bool stretch);
    bool ReadPoints(size_t at, size_t count, QPolygonF* out) const;

    // Parameter words (after the six header bytes), 0 beyond the record.
    int S16(size_t index) const;
    unsigned U16(size_t index) const { return static_cast<uint16_t>(S16(index)); }
    unsigned U32(size_t index) const { return U16(index) | (U16(index + 1) << 16); }
    QPointF PointAt(size_t index) const { return QPointF(S16(index + 1), S16(index)); }
    // Four words bottom, right, top, left.
    QRectF RectAt(size_t index) const;
    size_t ParamBytes() const { return m_size - 6; }
    const unsigned char* Param(size_t byte) const { return m_rec + 6 + byte; }

    const unsigned char* m_rec = nullptr;
    size_t m_size = 0;
};
