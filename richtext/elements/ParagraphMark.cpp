/*
 * Stores, measures and draws the mark that ends a paragraph, page or block. Schemas 2 and 3 go out
 * as one tuple through StoreRecord and the others piece by piece, yet Load reads them all with one
 * sequence, so a change of field order must be made in all three. The painted bounds and the
 * drawing rely on the same shared bitmap and count it as having no size when it cannot be loaded.
 */
#include "richtext/elements/ParagraphMark.h"

#include "objects/gdi/Dib.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/Units.h"
#include "platform/Archive.h"
#include "richtext/elements/FontMetrics.h"
#include "richtext/text/ElementBlock.h"

#include <algorithm>

// The rich-text bitmaps are compiled into the core library; referencing their initialiser
// keeps them when the library is linked statically.
static void InitTextBitmaps() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stays outside the
    // anonymous one below.
    Q_INIT_RESOURCE(TextBitmaps);
}

namespace {

// The paragraph-mark picture: a grey return arrow on white, 10 by 10 pixels, loaded once.
CDib* EndParBitmap() {
    static CDib dib;
    // A failed load leaves the bitmap empty, so the next call tries again and callers must handle
    // null.
    if (dib.IsEmpty()) {
        InitTextBitmaps();
        dib.LoadBitmapResource(u"IDB_ENDPAR");
    }
    return dib.IsEmpty() ? nullptr : &dib;
}

} // namespace

CParagraphMark::CParagraphMark(CIkoDoc* document, CBoardObject* parent, WORD kind)
    : CInlineElement(document, parent), m_strMarkName(NewGuidName()) {
    SetKind(kind);
}

CParagraphMark::~CParagraphMark() = default;

void CParagraphMark::Load(CArchive& ar, int schema) {
    CInlineElement::Load(ar, schema);
    if (schema >= 1 && schema <= 3) {
        CString name;
        ar >> name;
        // Schema 3 still carries a name, which must be read to reach the next field, but the mark
        // keeps the one it already has.
        if (schema != 3)
            SetName(name);
        ar >> m_nReservedFirst >> m_nReservedSecond;
        if (schema == 1) {
            // Read only to move past the four words that Store writes as zeros in schema 1.
            DWORD reserved[4];
            ar >> reserved[0] >> reserved[1] >> reserved[2] >> reserved[3];
        }
    }
    ChangeParaFormat().Load(ar, schema);
}

// With no argument std::tie gives an empty tuple, so the same code writes the record with or
// without a leading kind.
template <typename... Kind>
void CParagraphMark::StoreRecord(CArchive& ar, const Kind&... kind) const {
    ar.WriteTuple(std::tuple_cat(std::tie(kind...), GetFormat().StoredFields(),
                                 std::tie(GetName(), m_nReservedFirst, m_nReservedSecond),
                                 GetParaFormat().StoredFields()));
}

void CParagraphMark::StoreWithKind(CArchive& ar, int schema) {
    if (schema == 2 || schema == 3)
        StoreRecord(ar, GetKind());
    else
        CInlineElement::StoreWithKind(ar, schema);
}

void CParagraphMark::Store(CArchive& ar, int schema) {
    if (schema == 2 || schema == 3) {
        StoreRecord(ar);
        return;
    }
    CInlineElement::Store(ar, schema);
    if (schema == 1) {
        ar.WriteRecord(GetName(), m_nReservedFirst, m_nReservedSecond);
        ar << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0);
    }
    GetParaFormat().Store(ar, schema);
}

void CParagraphMark::Draw(CDC* dc, double scale, int dx, int dy, int mode, CTextMeasure*) {
    const CElementBlock* block = GetBlock();
    // Marks in nested blocks take up room in the line but draw nothing.
    if (mode != 1 || !block || !block->IsTopLevel())
        return;
    CDib* dib = EndParBitmap();
    if (!dib)
        return;
    const CRect picture = GetPictureRect(dc, scale, dx, dy);
    dib->DrawMask(dc, picture.left, picture.top, picture.Width(), picture.Height());
}

CRect CParagraphMark::GetPictureRect(CDC* dc, double scale, int dx, int dy) const {
    const CDib* dib = EndParBitmap();
    if (!dib)
        return CRect();
    const int w = static_cast<int>(dib->GetWidth() * scale);
    const int h = static_cast<int>(dib->GetHeight() * scale);
    const int left = TwipsToPixels(dc, scale, m_x) + dx;
    // The bottom edge lies on the baseline, so the height is subtracted after the conversion to
    // pixels.
    const int top = TwipsToPixels(dc, scale, GetY() + m_nAscent) + dy - h;
    return CRect(left, top, left + w, top + h);
}

int CParagraphMark::GetPaintedTop() const {
    // A 10-pixel picture is 150 twips high: over an ascent of 120 it starts 30 above GetY(), while
    // over an ascent of 200 the box's own top wins.
    return std::min(GetY(), GetY() + m_nAscent - PictureHeight());
}

int CParagraphMark::PictureHeight() {
    const CDib* dib = EndParBitmap();
    // The picture is drawn at the page's scale, so its pixels are screen pixels: 15 twips each.
    return dib ? dib->GetHeight() * 15 : 0;
}

int CParagraphMark::GetPaintedRight() const {
    const CDib* dib = EndParBitmap();
    // A mark 100 twips wide with a 10-pixel picture reaches 150 past m_x.
    return std::max(m_x + m_nWidth, m_x + (dib ? dib->GetWidth() * 15 : 0));
}

void CParagraphMark::Measure() {
    MeasureCharCached(this, &m_nWidth, &m_nHeight, &m_nAscent);
}
