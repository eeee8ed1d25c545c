/*
 * Turns stored type and kind codes into new items. CItemList::LoadItem sends shapes to CreateShape
 * with a second code and the rest to CreateBoardItem, then calls Load on the result, which for a
 * group comes back here for its members.
 */
#include "objects/items/ItemFactory.h"

#include "objects/boxes/TableItem.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/GroupItem.h"
#include "objects/pictures/ImageItem.h"
#include "objects/shapes/BasicShapes.h"
#include "objects/shapes/BlockArrows.h"
#include "objects/shapes/BracketShapes.h"
#include "objects/shapes/FlowchartShapes.h"
#include "objects/shapes/LineArrowShapes.h"
#include "objects/shapes/LineShapes.h"
#include "objects/shapes/OutlineShapes.h"
#include "objects/shapes/PolygonShapes.h"

std::unique_ptr<CBoardItem> CreateBoardItem(WORD type, CBoardObject* parent) {
    CIkoDoc* document = parent ? parent->GetDocument() : nullptr;
    switch (type) {
    case CBoardItem::typePicture:
        return std::make_unique<CImageItem>(document, parent, CString(), CString());
    case CBoardItem::typeTable:
        return std::make_unique<CTableItem>(document, parent);
    case CBoardItem::typeTextBox:
        return std::make_unique<CTextBoxItem>(document, parent);
    case CBoardItem::typeGroup:
        return std::make_unique<CGroupItem>(document, parent);
    default:
        // The shape type ends here too, as its class depends on the kind; LoadItem throws badClass
        // on null.
        return nullptr;
    }
}

std::unique_ptr<CShapeItem> CreateShape(WORD kind, CBoardObject* parent) {
    using Family = std::unique_ptr<CShapeItem> (*)(WORD, CIkoDoc*, CBoardObject*);
    static constexpr Family kFamilies[] = {
        CreateLineShape,      CreateBasicShape,      CreateBracketShape,   CreatePolygonShape,
        CreateLineArrowShape, CreateBlockArrowShape, CreateFlowchartShape, CreateOutlineShape,
    };
    CIkoDoc* document = parent ? parent->GetDocument() : nullptr;
    // The first family that returns an object wins, so a code must belong to one family only, and
    // a family must return null for codes it does not know.
    for (Family create : kFamilies) {
        if (auto shape = create(kind, document, parent))
            return shape;
    }
    return nullptr;
}
