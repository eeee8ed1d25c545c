#include "objects/items/ItemFactory.h"

#include "objects/items/GroupItem.h"
#include "objects/pictures/ImageItem.h"
#include "objects/shapes/BasicShapes.h"
#include "objects/shapes/LineShapes.h"

std::unique_ptr<CBoardItem> CreateBoardItem(WORD type, CBoardObject* parent) {
    CIkoDoc* document = parent ? parent->GetDocument() : nullptr;
    switch (type) {
    case CBoardItem::typePicture:
        return std::make_unique<CImageItem>(document, parent, CString(), CString());
    case CBoardItem::typeGroup:
        return std::make_unique<CGroupItem>(document, parent);
    default:
        return nullptr;
    }
}

std::unique_ptr<CShapeItem> CreateShape(WORD kind, CBoardObject* parent) {
    CIkoDoc* document = parent ? parent->GetDocument() : nullptr;
    if (auto shape = CreateLineShape(kind, document, parent))
        return shape;
    return CreateBasicShape(kind, document, parent);
}
