// CGalleryImageList: the image list of one shape group of the gallery, cut from the group's
// strip when a cell first draws its picture. The gallery is hidden when a control starts, so
// its strips are drawn only once a person opens it.
#pragma once

#include "platform/ImageList.h"
#include "platform/Types.h"

class CGalleryImageList {
public:
    explicit CGalleryImageList(UINT bitmapId) : m_nBitmapId(bitmapId) {}
    CGalleryImageList(const CGalleryImageList&) = delete;
    CGalleryImageList& operator=(const CGalleryImageList&) = delete;

    // The group's pictures, cut at the first call; an empty list for an unknown bitmap id.
    CImageList& Images();

private:
    UINT m_nBitmapId;
    bool m_bCut = false;
    CImageList m_images;
};
