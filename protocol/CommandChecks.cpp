#include "protocol/CommandChecks.h"

#include "platform/Exception.h"
#include "platform/GdiDefs.h"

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

} // namespace commandchecks
