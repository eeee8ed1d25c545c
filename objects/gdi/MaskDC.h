// CMaskDC: a memory context holding a monochrome bitmap whose bits start at 0, for building
// transparency masks. Callers pass widths that are multiples of 8.
#pragma once

#include "platform/DC.h"

#include <memory>

class CMaskDC : public CDC {
public:
    CMaskDC(CDC* dc, int width, int height);
    ~CMaskDC() override;

    CBitmap* GetBitmap() const { return m_bitmap.get(); }
    void DeselectBitmap();

private:
    std::unique_ptr<CBitmap> m_bitmap;
    CBitmap* m_previous = nullptr;
};
