// Export of page items: every item leaves the board as a rendering of its bounding box, as a
// picture file, an HTML image, an inline RTF picture or a floating RTF shape.
#include "documents/export/HtmlWriter.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/Units.h"
#include "objects/items/BoardItem.h"
#include "objects/pictures/ImageFileWriter.h"
#include "objects/pictures/RtfPicture.h"
#include "objects/pictures/codecs/ImageLimits.h"
#include "platform/DC.h"
#include "richtext/text/TextMeasure.h"

#include <string>

namespace {

// The reference for the file and RTF forms: the desktop at 96 dots per inch.
class DesktopDC : public CDC {
public:
    DesktopDC() { CreateDC(u"DISPLAY", nullptr, nullptr, nullptr); }
};

// The wrap control words of a floating shape by wrap mode.
const char* WrapWords(int wrap) {
    switch (wrap) {
    case 0:
        return "\\shpwr1";
    case 1:
        return "\\shpwr2\\shpwrk1";
    case 2:
        return "\\shpwr2\\shpwrk2";
    case 3:
        return "\\shpwr2\\shpwrk0";
    default:
        return "";
    }
}

} // namespace

CSize CBoardItem::GetExportSize(CDC* reference, BOOL pictureFile, CPoint* topLeft) {
    CRect bounds;
    GetBoundRect(&bounds);
    const CRect pixels =
        TwipsToPixelsRect(reference, 1.0, bounds.left, bounds.top, bounds.right, bounds.bottom);
    *topLeft = pixels.TopLeft();
    long long cx = static_cast<long long>(pixels.right) - pixels.left;
    long long cy = static_cast<long long>(pixels.bottom) - pixels.top;
    if (cx <= 0 || cy <= 0)
        return CSize(0, 0);
    if (pictureFile)
        cx = (cx + 7) / 8 * 8;
    else
        ++cy;
    if (!IsImageSizeAllowed(cx, cy))
        return CSize(-1, -1);
    return CSize(static_cast<int>(cx), static_cast<int>(cy));
}

std::unique_ptr<CMemoryDC> CBoardItem::RenderExport(CDC* reference, const CSize& size,
                                                    const CPoint& topLeft) {
    if (size.cx <= 0 || size.cy <= 0)
        return nullptr;
    auto surface = std::make_unique<CMemoryDC>(reference, size.cx, size.cy, 0xFEFEFE);
    {
        CTextMeasure measure(m_pDocument, surface.get());
        Draw(surface.get(), 1.0, -topLeft.x, -topLeft.y, 0, &measure);
        measure.Restore(surface.get());
    }
    surface->DeselectBitmap();
    return surface;
}

BOOL CBoardItem::SaveAsPicture(const CString& path) {
    DesktopDC desktop;
    CPoint topLeft;
    const CSize size = GetExportSize(&desktop, TRUE, &topLeft);
    if (size.cx == 0)
        return TRUE;
    const std::unique_ptr<CMemoryDC> surface = RenderExport(&desktop, size, topLeft);
    return surface && CImageFileWriter::SaveBitmap(surface->GetBitmap(), path);
}

BOOL CBoardItem::ExportHtml(CHtmlWriter* writer, int* pictureCounter) {
    CPoint topLeft;
    const CSize size = GetExportSize(writer->GetDC(), FALSE, &topLeft);
    if (size.cx == 0)
        return TRUE;
    const std::unique_ptr<CMemoryDC> surface = RenderExport(writer->GetDC(), size, topLeft);
    return writer->WriteImage(surface ? surface->GetBitmap() : nullptr, size.cx, size.cy,
                              pictureCounter);
}

int CBoardItem::WriteRtfRendering(FILE* file, const std::string& before, const char* after) {
    DesktopDC desktop;
    CPoint topLeft;
    const CSize size = GetExportSize(&desktop, FALSE, &topLeft);
    if (size.cx == 0)
        return 1;
    const std::unique_ptr<CMemoryDC> surface = RenderExport(&desktop, size, topLeft);
    CRtfPicture picture;
    if (!surface || !picture.SetBitmap(surface->GetBitmap()))
        return 0;
    std::fputs(before.c_str(), file);
    picture.Write(file, size.cx, size.cy, PixelsToTwips(&desktop, 1.0, size.cx),
                  PixelsToTwips(&desktop, 1.0, size.cy));
    std::fputs(after, file);
    return 1;
}

int CBoardItem::ExportRtfPicture(FILE* file, CRtfFontTable*, CRtfColorTable*) {
    return WriteRtfRendering(file, "{\\pict", "}\n");
}

int CBoardItem::ExportRtfShape(FILE* file, int originX, int originY, CRtfFontTable*,
                               CRtfColorTable*) {
    CRect bounds;
    GetBoundRect(&bounds);
    char place[160];
    std::snprintf(place, sizeof place,
                  "\n{\\shp{\\*\\shpinst\\shpleft%lld\\shptop%lld\\shpright%lld\\shpbottom%lld",
                  static_cast<long long>(bounds.left) - originX,
                  static_cast<long long>(bounds.top) - originY,
                  static_cast<long long>(bounds.right) - originX,
                  static_cast<long long>(bounds.bottom) - originY);
    char layer[32];
    std::snprintf(layer, sizeof layer, "\\shpz%d\n", m_nLayer);
    const std::string before =
        std::string(place) + "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore" +
        WrapWords(m_nWrap) + layer + "{\\sp{\\sn shapeType}{\\sv 75}}\n{\\sp{\\sn pib}" +
        "{\\sv {\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0";
    return WriteRtfRendering(file, before, "}}}}}\n");
}
