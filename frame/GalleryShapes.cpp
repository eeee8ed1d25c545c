/*
 * Turns a gallery insert id into a new shape object owned by the caller. NewGalleryShape finds the
 * range the id lies in and passes it to that range's helper, or builds the shape itself for the
 * last two ranges; an id between ranges gives null. Outside the line shapes and the brackets, an
 * id becomes a kind number or table index by its distance from the first id of its block, so
 * reordering a table changes what the commands insert. Arrowheads are put on afterwards by
 * WithEndArrow and WithBothArrows.
 */
#include "frame/GalleryShapes.h"

#include "objects/items/ItemFactory.h"
#include "objects/shapes/BracketShapes.h"
#include "objects/shapes/LineShapes.h"
#include "objects/shapes/OutlineShapes.h"
#include "objects/shapes/PolygonShapes.h"
#include "objects/shapes/ShapeItem.h"

namespace {

constexpr BYTE kArrowHead = 4;

// Basic shapes, in id order from 50021.
constexpr WORD kBasicKinds[] = {
    0x300C, 0x300B, 0x300D, 0x3008, 0x1201, 0x1205, 0x3009, 0x300F, 0x300A, 0x1204, 0x1206,
    0x1207, 0x1208, 0x1209, 0x300E, 0x120B, 0x3001, 0x3002, 0x3003, 0x3004, 0x3005, 0x3006,
};

// Action buttons, in id order from 50161: a symbol-font character on a key.
struct ButtonGlyph {
    const char16_t* face;
    WCHAR character;
};
constexpr ButtonGlyph kButtonGlyphs[] = {
    {u"", 0},
    {u"Webdings", 0xF048},
    {u"Webdings", 0xF073},
    {u"Webdings", 0xF069},
    {u"Wingdings 3", 0xF074},
    {u"Wingdings 3", 0xF075},
    {u"Wingdings 3", 0xF070},
    {u"Wingdings 3", 0xF071},
    {u"Webdings", 0xF037},
    {u"Webdings", 0xF038},
    {u"Webdings", 0xF039},
    {u"Webdings", 0xF03A},
    {u"Wingdings 3", 0xF04D},
    {u"Wingdings 3", 0xF04C},
    {u"Wingdings 3", 0xF051},
    {u"Wingdings 3", 0xF050},
    {u"Wingdings", 0xF032},
    {u"Webdings", 0xF058},
    {u"Webdings", 0xF0AF},
    {u"Webdings", 0xF097},
    {u"Webdings", 0xF0B7},
    {u"Webdings", 0xF0B8},
    {u"Webdings", 0xF0B9},
    {u"Webdings", 0xF04E},
};

constexpr int kPolygonCorners[] = {3, 4, 5, 6, 8, 10};
constexpr int kStarCorners[] = {5, 6, 8, 10};

// Arrowheads set after construction; the other end keeps the class's own line end.
std::unique_ptr<CShapeItem> WithEndArrow(std::unique_ptr<CShapeItem> shape) {
    // A null shape passes through untouched, so NewArrowShape can wrap what CreateShape returns
    // without a test of its own.
    if (shape)
        shape->SetArrows(shape->GetStartArrow(), kArrowHead);
    return shape;
}

std::unique_ptr<CShapeItem> WithBothArrows(std::unique_ptr<CShapeItem> shape) {
    // SetArrows takes both ends at once, so the start is set here with the end as it was;
    // WithEndArrow then reads that start back and adds the end.
    if (shape)
        shape->SetArrows(kArrowHead, shape->GetEndArrow());
    return WithEndArrow(std::move(shape));
}

std::unique_ptr<CShapeItem> NewLineShape(UINT id, CIkoDoc* d, CBoardObject* p) {
    switch (id) {
    case 50001:
        return std::make_unique<CShapeArrowLine>(d, p);
    case 50002:
        return WithEndArrow(std::make_unique<CShapeArrowLine>(d, p));
    case 50003:
        return WithBothArrows(std::make_unique<CShapeArrowLine>(d, p));
    case 50004:
        return std::make_unique<CShapeCurve>(d, p);
    case 50005:
        return std::make_unique<CShapeClosedCurve>(d, p);
    case 50006:
        return std::make_unique<CShapeDoubleLine>(d, p);
    case 50007:
        return std::make_unique<CShapeLine>(d, p);
    case 50008:
        return std::make_unique<CShapePolyline>(d, p);
    case 50009:
        return std::make_unique<CShapeFreePolygon>(d, p);
    default:
        return nullptr;
    }
}

std::unique_ptr<CShapeItem> NewBasicShape(UINT id, CIkoDoc* d, CBoardObject* p) {
    // For example, 50030 gives index 9 and kind 0x1204. The 22 table entries cover 50021 to 50042,
    // and the next three ids fall through to the switch; one more entry would take 50043 away from
    // it.
    const UINT index = id - 50021;
    if (index < std::size(kBasicKinds))
        return CreateShape(kBasicKinds[index], p);
    switch (id) {
    case 50043:
        return std::make_unique<CShapeBracketPair>(d, p, short{SHAPE_BRACE});
    case 50044:
        return std::make_unique<CShapeBracketPair>(d, p, short{SHAPE_BRACKET});
    case 50045:
        return std::make_unique<CShapeBracketPair>(d, p, short{SHAPE_PAREN});
    default:
        return nullptr;
    }
}

// Block and line arrows 50061-50092 are the kinds 0x1301-0x1320 in order; the two connectors
// at the end carry an end arrowhead.
std::unique_ptr<CShapeItem> NewArrowShape(UINT id, CBoardObject* p) {
    // 50061 gives 0x1301; the connectors 50091 and 50092 give 0x131F and 0x1320.
    auto shape = CreateShape(static_cast<WORD>(0x1301 + (id - 50061)), p);
    if (id == 50091 || id == 50092)
        return WithEndArrow(std::move(shape));
    return shape;
}

std::unique_ptr<CShapeItem> NewPolygonShape(UINT id, CIkoDoc* d, CBoardObject* p) {
    // The caller admits only 50101 to 50117, and each test relies on the ones before it having
    // failed. So 50103 takes entry 2 and gets 5 corners, 50111 takes entry 0 of the star table and
    // also gets 5, and 50115 to 50117 pass 1 to 3 to the burst.
    if (id <= 50106)
        return std::make_unique<CShapeRegularPolygon>(d, p, kPolygonCorners[id - 50101]);
    if (id <= 50110)
        return std::make_unique<CShapeStar>(d, p, kStarCorners[id - 50107]);
    if (id <= 50114)
        return std::make_unique<CShapeStarPolygon>(d, p, kStarCorners[id - 50111]);
    return std::make_unique<CShapeBurst>(d, p, static_cast<int>(id - 50114));
}

} // namespace

std::unique_ptr<CShapeItem> NewGalleryShape(UINT id, CIkoDoc* document, CBoardObject* parent) {
    if (id >= 50001 && id <= 50009)
        return NewLineShape(id, document, parent);
    if (id >= 50021 && id <= 50045)
        return NewBasicShape(id, document, parent);
    if (id >= 50061 && id <= 50092)
        return NewArrowShape(id, parent);
    if (id >= 50101 && id <= 50117)
        return NewPolygonShape(id, document, parent);
    // The 22 ids give the kinds 0x1501 to 0x1516.
    if (id >= 50121 && id <= 50142)
        return CreateShape(static_cast<WORD>(0x1501 + (id - 50121)), parent);
    if (id >= 50161 && id <= 50184) {
        // The range test above is the only bound on this index: the table has 24 entries for 50161
        // to 50184, and both have to change together.
        const ButtonGlyph& glyph = kButtonGlyphs[id - 50161];
        return std::make_unique<CShapeGlyph>(document, parent, CString(glyph.face),
                                             glyph.character);
    }
    return nullptr;
}
