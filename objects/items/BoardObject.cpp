#include "objects/items/BoardObject.h"

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"

CBoardObject::CBoardObject(CIkoDoc* document, CBoardObject* parent)
    : m_pDocument(document), m_pParent(parent), m_nType(0) {}

CPageSet* CBoardObject::GetPageSet() {
    return m_pDocument ? m_pDocument->GetPageSet() : nullptr;
}

CPageWnd* CBoardObject::GetPageWnd() {
    return m_pDocument ? m_pDocument->GetPageWnd() : nullptr;
}

CPageAttributes* CBoardObject::GetPageAttributes() {
    CPageSet* pageSet = GetPageSet();
    return pageSet ? pageSet->GetPageAttributes() : nullptr;
}

CImageStore* CBoardObject::GetImageStore() {
    return m_pDocument ? m_pDocument->GetImageStore() : nullptr;
}

CBoardObject* CBoardObject::GetParent() {
    CPageSet* pageSet = GetPageSet();
    return pageSet ? pageSet->GetParent() : nullptr;
}

CBoardObject* CBoardObject::HitTest(int /*x*/, int /*y*/, int* hitCode) {
    *hitCode = 0;
    return nullptr;
}

int CBoardObject::OnLButtonDown(int /*x*/, int /*y*/, int* hitCode) {
    *hitCode = 0;
    return 0;
}

int CBoardObject::OnMouseMove(int /*x*/, int /*y*/, int /*hitCode*/) {
    return 0;
}

int CBoardObject::OnLButtonUp(int /*x*/, int /*y*/, int /*hitCode*/) {
    return 0;
}

int CBoardObject::OnLButtonDblClk(int /*x*/, int /*y*/, int* hitCode) {
    *hitCode = 0;
    return 0;
}
