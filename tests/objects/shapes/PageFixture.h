// A board document for the item and shape tests: one page set whose page list is the parent
// of top-level items, with layout bounds of a page and no frame.
#pragma once

#include "documents/IkoDoc.h"
#include "documents/PageSet.h"
#include "objects/items/ItemList.h"
#include "platform/DC.h"

#include <QImage>

namespace vzxtest {

class TestPageSet : public CPageSet {
public:
    explicit TestPageSet(CIkoDoc* doc) : m_list(doc, nullptr) {}
    CBoardObject* GetParent() override { return &m_list; }
    CRect* GetLayoutBounds(CRect* out) override {
        *out = m_bounds;
        return out;
    }

    CItemList m_list;
    CRect m_bounds{0, 0, 12000, 100000};
};

class TestDoc : public CIkoDoc {
public:
    TestDoc() : m_pageSet(this) {}
    CPageSet* GetPageSet() override { return &m_pageSet; }
    BOOL IsWordDoc() override { return TRUE; }

    CItemList& List() { return m_pageSet.m_list; }
    CPageAttributes& Attrs() { return *m_pageSet.GetPageAttributes(); }

    TestPageSet m_pageSet;
};

// A white image with a device context drawing into it.
class Canvas {
public:
    Canvas(int w, int h) : m_image(w, h, QImage::Format_RGB32) {
        m_image.fill(Qt::white);
        m_dc.AttachImage(&m_image);
    }
    ~Canvas() { m_dc.DetachImage(); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    CDC* dc() { return &m_dc; }
    // The pixel as COLORREF (0x00BBGGRR).
    COLORREF At(int x, int y) const {
        const QRgb p = m_image.pixel(x, y);
        return RGB(static_cast<BYTE>(qRed(p)), static_cast<BYTE>(qGreen(p)),
                   static_cast<BYTE>(qBlue(p)));
    }
    bool IsWhite(int x, int y) const { return At(x, y) == 0xFFFFFF; }

private:
    QImage m_image;
    CDC m_dc;
};

} // namespace vzxtest
