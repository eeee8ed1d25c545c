/*
 * Draws the gallery's picture strips at run time from the shapes themselves. A bitmap id selects a
 * list of command ids, and DrawStrip paints one cell for each id in that order, so a position in
 * GetGalleryCommands is also the picture's index in the strip. GetGalleryStrip keeps what it has
 * drawn, while DrawGalleryStrip draws afresh at each call.
 */
#include "frame/GalleryImages.h"

#include "documents/document/IkoDoc.h"
#include "frame/GalleryShapes.h"
#include "objects/items/ItemList.h"
#include "objects/shapes/LineShapes.h"
#include "objects/shapes/OutlineShapes.h"
#include "objects/shapes/PolygonShapes.h"
#include "objects/shapes/ShapeItem.h"
#include "platform/DC.h"

#include <initializer_list>
#include <map>

namespace {

// The strip's background, made opaque. The image list is cut with the same kGalleryMask, so pixels
// no shape covers count as masked.
constexpr QRgb kMask = 0xFF000000 | kGalleryMask;
constexpr COLORREF kLine = 0x000000;
// A COLORREF holds blue in its high byte, so this is a pale blue: red 192, green 224, blue 255.
constexpr COLORREF kFill = 0xFFE0C0;
constexpr WORD kSolid = 2;
constexpr WORD kSolidFill = 1001;

struct IdRun {
    UINT first;
    UINT last;
};

std::vector<UINT> Expand(std::initializer_list<IdRun> runs) {
    std::vector<UINT> ids;
    for (const IdRun& run : runs) {
        // Both ends of a run are included: {50004, 50005} gives two ids, and {50006, 50006} gives
        // one.
        for (UINT id = run.first; id <= run.last; ++id)
            ids.push_back(id);
    }
    return ids;
}

// The order of the runs is the order of the cells, not of the numbers: in 8204 the id 50006 takes
// the fourth cell, ahead of 50004. An id may stand in several groups, as 50021 does.
const std::map<UINT, std::vector<UINT>>& CommandTable() {
    static const std::map<UINT, std::vector<UINT>> table = {
        {8204, Expand({{50001, 50003}, {50006, 50006}, {50004, 50005}, {50007, 50009}})},
        {8197, Expand({{50021, 50025}, {50027, 50030}, {50026, 50026}, {50031, 50045}})},
        {8196, Expand({{50061, 50092}})},
        {8194, Expand({{50101, 50117}})},
        {8205, Expand({{50161, 50184}})},
        {8202, Expand({{50021, 50021},
                       {50025, 50025},
                       {50024, 50024},
                       {50022, 50022},
                       {50121, 50128},
                       {50029, 50029},
                       {50129, 50140},
                       {50033, 50033},
                       {50141, 50142}})},
    };
    return table;
}

bool IsMultiPoint(WORD kind) {
    return kind == SHAPE_CURVE || kind == SHAPE_CLOSED_CURVE || kind == SHAPE_POLYLINE ||
           kind == SHAPE_FREE_POLYGON;
}

// The pixel points a person would give to make the shape fill one cell.
CPointList CellPoints(CShapeItem& shape) {
    // The order of the tests matters: curves and polylines are also multi-point kinds, so they
    // must be caught before the IsMultiPoint branch, which is left with the closed curve and the
    // free polygon.
    CPointList points;
    const WORD kind = shape.m_nKind;
    auto add = [&points](std::initializer_list<CPoint> list) {
        for (const CPoint& p : list)
            points.Add(p.x, p.y);
    };
    if (kind == SHAPE_REGULAR_POLYGON || kind == SHAPE_STAR || kind == SHAPE_STAR_POLYGON)
        add({{16, 17}, {16, 3}}); // centre, then the top corner
    else if (kind == SHAPE_CURVE || kind == SHAPE_POLYLINE)
        add({{3, 24}, {11, 6}, {20, 26}, {29, 7}});
    else if (IsMultiPoint(kind))
        add({{4, 22}, {9, 5}, {28, 9}, {23, 28}});
    else if (kind == 0x3009) // the apex is where the drag starts
        add({{16, 4}, {29, 28}});
    else if (shape.IsTwoPointLine())
        add({{4, 27}, {28, 5}});
    else
        add({{3, 5}, {29, 27}});
    return points;
}

QImage DrawStrip(const std::vector<UINT>& ids) {
    // The shapes are created with pointers to this document and parent, so both are declared
    // outside the loop and outlive each shape.
    CIkoDoc document;
    CItemList parent(&document, nullptr);
    QImage strip(kGalleryImageSize * static_cast<int>(ids.size()), kGalleryImageSize,
                 QImage::Format_RGB32);
    strip.fill(kMask);
    CDC dc;
    dc.AttachImage(&strip);
    for (size_t i = 0; i < ids.size(); ++i) {
        auto shape = NewGalleryShape(ids[i], &document, &parent);
        // The cell stays in the mask colour, and the pictures after it keep their indexes.
        if (!shape)
            continue;
        // Glyph shapes keep the line and fill they were created with.
        if (shape->m_nKind != SHAPE_GLYPH) {
            shape->SetLineStyle(kSolid);
            shape->SetLineColor(kLine);
            shape->SetFillStyle(kSolidFill);
            shape->SetFillColor(kFill);
        }
        CPointList points = CellPoints(*shape);
        shape->SetPointsFromInput(&points);
        if (auto* curve = dynamic_cast<CShapeClosedCurve*>(shape.get()))
            curve->SetSmoothFlags(std::vector<BYTE>(static_cast<size_t>(points.GetCount()), 1));
        const int left = kGalleryImageSize * static_cast<int>(i);
        // Intersecting can only shrink the clip area, so it must be restored after each cell;
        // otherwise the second cell would meet the first one's area and nothing would be drawn.
        // The clip keeps a shape out of its neighbours' cells.
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(left, 0, left + kGalleryImageSize, kGalleryImageSize);
        shape->Draw(&dc, 1.0, left, 0, 0, nullptr);
        dc.RestoreDC(saved);
    }
    // The device context must let go of the local image before it is returned.
    dc.DetachImage();
    return strip;
}

} // namespace

const std::vector<UINT>& GetGalleryCommands(UINT bitmapId) {
    // A static empty list, so that an unknown id also gets a reference that stays valid.
    static const std::vector<UINT> none;
    const auto& table = CommandTable();
    const auto it = table.find(bitmapId);
    return it == table.end() ? none : it->second;
}

const QImage& GetGalleryStrip(UINT bitmapId) {
    static std::map<UINT, QImage> strips;
    auto it = strips.find(bitmapId);
    if (it == strips.end())
        it = strips.emplace(bitmapId, DrawGalleryStrip(bitmapId)).first;
    return it->second;
}

QImage DrawGalleryStrip(UINT bitmapId) {
    const std::vector<UINT>& ids = GetGalleryCommands(bitmapId);
    return ids.empty() ? QImage() : DrawStrip(ids);
}
