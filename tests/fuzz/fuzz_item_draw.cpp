// Feeds arbitrary bytes to the page's item list (the first byte picks the schema) and, when they
// load, draws every item, its rubber band and its handles, and hit-tests it at a few points: a
// loaded item must draw and answer the mouse whatever its stored fields, never crash.
#include "FuzzSupport.h"

#include "objects/items/BoardItem.h"
#include "platform/DC.h"

#include <QImage>

#include <algorithm>
#include <cstdint>

namespace {

// Places the item's origin near the canvas' top-left, whatever its stored origin.
int OffsetFor(int originTwips) {
    return static_cast<int>(std::clamp<int64_t>(20 - int64_t{originTwips} / 15, -1000000, 1000000));
}

void Exercise(CDC& dc, CBoardItem& item) {
    const CPoint origin = item.GetOrigin();
    const int dx = OffsetFor(origin.x);
    const int dy = OffsetFor(origin.y);
    for (double scale : {1.0, 0.25}) {
        item.Draw(&dc, scale, dx, dy, 0, nullptr);
        item.DrawHandles(&dc, scale, dx, dy);
    }
    CPointList band;
    band.Add(10, 10);
    band.Add(90, 60);
    item.DrawRubberBand(&dc, 1.0, &band);
    CRect bound;
    item.GetBoundRect(&bound);
    for (const CPoint& p : {origin, bound.CenterPoint(), bound.BottomRight()}) {
        int code = 0;
        item.HitTest(p.x, p.y, &code);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vzxfuzz::EnsureApplication();
    vzxfuzz::FuzzDoc doc;
    if (vzxfuzz::LoadItemList(doc, data, size) == 0)
        return 0;
    CItemList& list = doc.m_pageSet.m_list;
    QImage image(160, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    for (int i = 0; i < list.GetCount(); ++i)
        Exercise(dc, *list.GetAt(i));
    dc.DetachImage();
    return 0;
}
