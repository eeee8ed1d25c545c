/*
 * Cuts the strip once; a flag records this, so an empty result is not tried again.
 */
#include "frame/GalleryImageList.h"

#include "frame/GalleryImages.h"

CImageList& CGalleryImageList::Images() {
    if (!m_bCut) {
        m_bCut = true;
        m_images.Create(GetGalleryStrip(m_nBitmapId), kGalleryImageSize, 1, kGalleryMask);
    }
    return m_images;
}
