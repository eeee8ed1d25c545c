// CImageList: a row of equally wide images cut from one strip, drawn with one colour of the
// strip left out (the mask colour), as the gallery and the toolbars show their pictures.
#pragma once

#include "platform/Bitmap.h"
#include "platform/Point.h"
#include "platform/Size.h"

#include <QImage>

class CDC;

inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;

class CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // Cuts the strip into images cx pixels wide (a partial image at the right end is
    // dropped); pixels of the mask colour are left out when an image is drawn. The growth
    // is kept for the caller's information only. FALSE for an empty strip, a width below 1
    // or a list that was already created.
    BOOL Create(const QImage& strip, int cx, int grow, COLORREF mask);
    void DeleteImageList();
    bool IsCreated() const { return m_nCount > 0; }

    int GetImageCount() const { return m_nCount; }
    CSize GetImageSize() const { return {m_cx, m_cy}; }
    // Draws image index with its top-left corner at pt (logical units of dc); FALSE for an
    // index outside the list.
    BOOL Draw(CDC* dc, int index, POINT pt, UINT style);

private:
    CBitmap m_images; // the strip, colour
    CBitmap m_mask;   // white where an image shows, black where the mask colour was
    int m_cx = 0;
    int m_cy = 0;
    int m_nCount = 0;
};
