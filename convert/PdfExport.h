// CPdfExport: a PDF file made of JPEG page images, one image filling each page, written with
// libharu through the PDF writer module (PdfWriter.h). The JPEG bytes go into the file as they
// are (DCT-encoded images), so the pages show exactly the renderings that were saved.
#pragma once

#include "platform/String.h"
#include "platform/Types.h"

#include <QByteArray>

struct VzxPdfWriter;

class CPdfExport {
public:
    // Points per millimetre: a page keeps its real size when printed.
    static constexpr double kPointsPerMm = 72.0 / 25.4;

    // Starts a document that Close writes to path; a document that fails at once when the
    // writer module cannot be loaded.
    explicit CPdfExport(const CString& path);
    CPdfExport(const CPdfExport&) = delete;
    CPdfExport& operator=(const CPdfExport&) = delete;
    virtual ~CPdfExport();

    // Adds a page of width by height millimetres that the JPEG picture fills. FALSE when the
    // document failed or the bytes are no JPEG picture.
    BOOL AddJpegPage(int widthMm, int heightMm, const QByteArray& jpeg, int pageNumber);
    // Writes the file and releases the document; does nothing once closed. FALSE when any
    // step failed or the file could not be written (no file is left then).
    BOOL Close();
    // Releases the document without writing the file (an export that could not make a page).
    void Abandon();

private:
    static void OnError(unsigned long error, unsigned long detail, void* self);

    const VzxPdfWriter* m_pWriter = nullptr;
    void* m_pDoc = nullptr; // the writer's document
    CString m_strPath;
    BOOL m_bFailed = FALSE;
};
