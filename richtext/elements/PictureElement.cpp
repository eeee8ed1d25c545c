/*
 * Keeps a picture's store id and size in the text flow and looks the picture up in the document's
 * image store whenever it is drawn or exported. The element never holds the picture itself, so
 * each use must cope with a missing store, entry or picture. Sizes are in twips and become pixels
 * only at output. Load and Store must agree on the field order and on the extra fields of schemas
 * 1 and 3.
 */
#include "richtext/elements/PictureElement.h"

#include "documents/export/HtmlWriter.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/Units.h"
#include "objects/pictures/ImageStore.h"
#include "objects/pictures/PictureObject.h"
#include "objects/pictures/codecs/ImageLimits.h"
#include "platform/Archive.h"

#include <algorithm>

namespace {

constexpr int kReservedWords = 4;
// Twips per pixel of a picture file at the screen's 96 dots per inch.
constexpr int kTwipsPerPixel = 1440 / 96;

bool IsSizeAllowed(int v) {
    return v >= 0 && v <= CPictureElement::kMaxSize;
}

} // namespace

CPictureElement::CPictureElement(CIkoDoc* document, CBoardObject* parent, const CString& path,
                                 const CString& id)
    : CPictureElement(document, parent, path, id, nullptr) {}

// The 1 by 1 size set first remains when there is no path, no store or no readable picture. The id
// passed in is only provisional, as the one AddImage returns replaces it.
CPictureElement::CPictureElement(CIkoDoc* document, CBoardObject* parent, const CString& path,
                                 const CString& id, std::unique_ptr<CPictureObject> decoded)
    : CInlineElement(document, parent), m_strImage(id) {
    SetKind(kElemPicture);
    m_nWidth = 1;
    m_nHeight = 1;
    CImageStore* store = GetImageStore();
    if (path.IsEmpty() || !store)
        return;
    BOOL copied = FALSE;
    SetImageId(store->AddImage(path, id, &copied));
    CImageFileInfo* info = store->FindInfo(GetImageId());
    // Only a fresh copy of this file holds the bytes the picture was decoded from.
    if (info && copied)
        info->TakePicture(std::move(decoded));
    const CPictureObject* picture = info ? info->GetPicture() : nullptr;
    if (!picture)
        return;
    // A picture of 100 by 50 pixels gets a width of 100 * 15 + 105 = 1605 twips and a height of
    // 750.
    const CSize size = picture->GetSize();
    m_nWidth = size.cx * kTwipsPerPixel + kSpaceAfter;
    m_nHeight = size.cy * kTwipsPerPixel;
    // An ascent equal to the height stands the picture on the baseline with nothing below it.
    m_nAscent = m_nHeight;
}

CPictureElement::CPictureElement(CIkoDoc* document, CBoardObject* parent, const CString& id,
                                 int width, int height)
    : CInlineElement(document, parent), m_strImage(id) {
    SetKind(kElemPicture);
    // Within the sizes a stored element may have, so that it always loads again.
    m_nWidth = std::clamp(width, 0, kMaxSize);
    m_nHeight = std::clamp(height, 0, kMaxSize);
    m_nAscent = m_nHeight;
}

CPictureElement::~CPictureElement() = default;

void CPictureElement::Store(CArchive& ar, int schema) {
    CInlineElement::Store(ar, schema);
    ar << GetImageId() << m_nWidth << m_nHeight << m_nAscent << GetTransparent();
    if (schema == 1) {
        for (int i = 0; i < kReservedWords; ++i)
            ar << 0;
    } else if (schema == 3) {
        const CImageStore* store = GetImageStore();
        // Without a store an empty path is still written, because Load expects a string here in
        // schema 3.
        ar << (store ? store->GetTempFilePath(GetImageId()) : CString());
    }
}

void CPictureElement::Load(CArchive& ar, int schema) {
    // The base class loads straight into this element, so its format is saved here and put back if
    // a later read or check fails. The other fields wait in locals until nothing more in the
    // record can throw.
    const CCharFormat format = GetFormat();
    CString id;
    CString path;
    int width = 0;
    int height = 0;
    int ascent = 0;
    int transparent = 0;
    try {
        CInlineElement::Load(ar, schema);
        ar >> id >> width >> height >> ascent >> transparent;
        if (schema == 1) {
            for (int i = 0; i < kReservedWords; ++i) {
                int reserved = 0;
                ar >> reserved;
            }
        } else if (schema == 3) {
            ar >> path;
        }
        if (!IsSizeAllowed(width) || !IsSizeAllowed(height) || !IsSizeAllowed(ascent))
            AfxThrowArchiveException(CArchiveException::badClass);
    } catch (...) {
        SetFormat(format);
        throw;
    }
    SetImageId(id);
    // The size is stored, and set only here and when the picture is made.
    m_nWidth = width;
    m_nHeight = height;
    m_nAscent = ascent;
    // The three sizes are plain fields assigned directly, so their change has to be counted by
    // hand, unlike that of the id and the flag.
    CountStoredChange();
    SetTransparent(transparent);
    // A picture pasted from another document: its private copy is added to this store, but
    // only a file of our own private folder is ever read.
    CImageStore* store = GetImageStore();
    // When the store already knows the id, as after a paste within the same document, the entry is
    // shared and nothing is added. Otherwise the id that AddImage returns replaces the one from
    // the record, which this store could not resolve.
    if (schema == 3 && store && !store->FindInfo(GetImageId()))
        SetImageId(store->AddImage(IsPrivateTempFile(path) ? path : CString(), CString()));
}

void CPictureElement::MarkImagesUsed(int) {
    if (CImageStore* store = GetImageStore())
        store->MarkUsed(GetImageId());
}

void CPictureElement::Draw(CDC* dc, double scale, int dx, int dy, int, CTextMeasure*) {
    CImageStore* store = GetImageStore();
    CImageFileInfo* info = store ? store->FindInfo(GetImageId()) : nullptr;
    const CPictureObject* picture = info ? info->GetPicture() : nullptr;
    if (!picture)
        return;
    // The offsets are device pixels and are added after the conversion, so they are not scaled.
    picture->Draw(dc, TwipsToPixels(dc, scale, m_x) + dx, TwipsToPixels(dc, scale, GetY()) + dy,
                  TwipsToPixels(dc, scale, m_nWidth), TwipsToPixels(dc, scale, m_nHeight),
                  GetTransparent());
}

void CPictureElement::WriteHtml(CHtmlWriter* writer, int* pictureCounter) {
    CImageStore* store = GetImageStore();
    CImageFileInfo* info = store ? store->FindInfo(GetImageId()) : nullptr;
    if (!info)
        return;
    // Export uses a fixed scale of 1.0: at 96 dots per inch, 1500 twips give 100 pixels. A tiny
    // element can round to 0, and it is left out before a surface of no size is made.
    const int cx = TwipsToPixels(writer->GetDC(), 1.0, m_nWidth);
    const int cy = TwipsToPixels(writer->GetDC(), 1.0, m_nHeight);
    if (cx <= 0 || cy <= 0)
        return;
    // This test precedes the surface so that no bitmap of a refused size is allocated; the writer
    // still gets the dimensions and the counter.
    if (!IsImageSizeAllowed(cx, cy)) {
        writer->WriteImage(nullptr, cx, cy, pictureCounter);
        return;
    }
    // An entry whose file is missing shows white, as on the board.
    CMemoryDC surface(writer->GetDC(), cx, cy, 0xFEFEFE);
    if (const CPictureObject* picture = info->GetPicture())
        picture->Draw(&surface, 0, 0, cx, cy, GetTransparent());
    // GDI calls that read a bitmap's bits, such as GetDIBits, require it not to be selected into a
    // device context, so it is released before the writer receives it.
    surface.DeselectBitmap();
    writer->WriteImage(surface.GetBitmap(), cx, cy, pictureCounter);
}
