/*
 * Puts libharu's calls behind plain functions that take the document as an untyped pointer, and
 * hands them out in one constant table, so a caller needs neither libharu's header nor its types.
 */
#include "convert/PdfWriter.h"

#include <hpdf.h>

namespace {

void* Create(VzxPdfErrorHandler onError, void* user) {
    return HPDF_New(onError, user);
}

int AddJpegPage(void* document, float width, float height, const unsigned char* jpeg,
                unsigned size) {
    auto* doc = static_cast<HPDF_Doc>(document);
    // The page is added only after the picture has loaded, so bytes that are no JPEG leave no
    // blank page in the document.
    const HPDF_Image image = size == 0 ? nullptr : HPDF_LoadJpegImageFromMem(doc, jpeg, size);
    const HPDF_Page page = image ? HPDF_AddPage(doc) : nullptr;
    if (!page)
        return 0;
    HPDF_Page_SetWidth(page, width);
    HPDF_Page_SetHeight(page, height);
    HPDF_Page_DrawImage(page, image, 0, 0, width, height);
    return 1;
}

int Save(void* document, const char* path) {
    return HPDF_SaveToFile(static_cast<HPDF_Doc>(document), path) == HPDF_OK;
}

void Release(void* document) {
    HPDF_Free(static_cast<HPDF_Doc>(document));
}

constexpr VzxPdfWriter kWriter{Create, AddJpegPage, Save, Release};

} // namespace

extern "C" __attribute__((visibility("default"))) const VzxPdfWriter* vzx_get_pdf_writer() {
    return &kWriter;
}
