// The PDF writer module: libharu behind a table of C functions, loaded with the first PDF export
// (platform/LoadableModule.h), so that only a program that writes a PDF file loads libharu.
#pragma once

extern "C" {

// Called with libharu's error code and detail, and the user data given to create.
using VzxPdfErrorHandler = void (*)(unsigned long error, unsigned long detail, void* user);

struct VzxPdfWriter {
    // A new document; null when it could not be made.
    void* (*create)(VzxPdfErrorHandler onError, void* user);
    // Adds a page of width by height points that the JPEG picture fills; 0 when the bytes are no
    // JPEG picture or the page could not be added.
    int (*addJpegPage)(void* document, float width, float height, const unsigned char* jpeg,
                       unsigned size);
    // Writes the document to the file; 0 when it could not be written.
    int (*save)(void* document, const char* path);
    void (*release)(void* document);
};
}

// The module's one entry point, a C function of this name: the writer's functions.
using VzxGetPdfWriter = const VzxPdfWriter* (*)();
inline constexpr char kGetPdfWriterSymbol[] = "vzx_get_pdf_writer";
