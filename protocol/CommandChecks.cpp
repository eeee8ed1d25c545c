#include "protocol/CommandChecks.h"

#include "objects/items/BoardItem.h"
#include "platform/Archive.h"
#include "platform/Exception.h"
#include "platform/GdiDefs.h"
#include "richtext/elements/FontSize.h"

namespace commandchecks {

namespace {

void Require(bool condition) {
    if (!condition)
        AfxThrowArchiveException(CArchiveException::badClass);
}

} // namespace

void CheckFace(const CString& face) {
    Require(face.GetLength() < LF_FACESIZE);
}

void CheckUnderline(int kind) {
    Require(kind >= 0 && kind <= 3);
}

void CheckFontSize(int size) {
    Require(SnapFontSize(size) == size);
}

void CheckColor(COLORREF color) {
    Require(color <= 0xFFFFFF);
}

void CheckAlignment(int alignment) {
    Require(alignment >= 1 && alignment <= 4);
}

void CheckLineSpacing(int kind) {
    Require(kind >= 1 && kind <= 5);
}

void CheckVerticalAlignment(int alignment) {
    Require(alignment == 16 || alignment == 32 || alignment == 64);
}

void CheckCoordinate(int value) {
    Require(value >= -CBoardItem::kMaxCoordinate && value <= CBoardItem::kMaxCoordinate);
}

CRect ReadRect(CArchive& ar) {
    CRect rect;
    ar >> rect.left >> rect.top >> rect.right >> rect.bottom;
    CheckPoint(rect.left, rect.top);
    CheckPoint(rect.right, rect.bottom);
    return rect;
}

void WriteRect(CArchive& ar, const CRect& rect) {
    ar << rect.left << rect.top << rect.right << rect.bottom;
}

void CheckFlag(int value) {
    Require(value == 0 || value == 1);
}

} // namespace commandchecks
