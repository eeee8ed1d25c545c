#include "convert/PdfExport.h"

#include <QtGlobal>
#include <hpdf.h>
#include <unistd.h>

#include <limits>

CPdfExport::CPdfExport(const CString& path) : m_strPath(path) {
    m_pDoc = HPDF_New(&CPdfExport::OnError, this);
    m_bFailed = m_pDoc == nullptr;
}

CPdfExport::~CPdfExport() {
    Close();
}

void CPdfExport::OnError(unsigned long error, unsigned long detail, void* self) {
    qWarning("VornaZx: PDF writing failed (error 0x%04lx, detail %lu)", error, detail);
    static_cast<CPdfExport*>(self)->m_bFailed = TRUE;
}

BOOL CPdfExport::AddJpegPage(int widthMm, int heightMm, const QByteArray& jpeg, int) {
    if (!m_pDoc || m_bFailed)
        return FALSE;
    const HPDF_Image image =
        jpeg.isEmpty() || jpeg.size() > std::numeric_limits<HPDF_UINT>::max()
            ? nullptr
            : HPDF_LoadJpegImageFromMem(m_pDoc, reinterpret_cast<const HPDF_BYTE*>(jpeg.data()),
                                        static_cast<HPDF_UINT>(jpeg.size()));
    const HPDF_Page page = image ? HPDF_AddPage(m_pDoc) : nullptr;
    if (!page) {
        m_bFailed = TRUE;
        return FALSE;
    }
    const auto width = static_cast<HPDF_REAL>(widthMm * kPointsPerMm);
    const auto height = static_cast<HPDF_REAL>(heightMm * kPointsPerMm);
    HPDF_Page_SetWidth(page, width);
    HPDF_Page_SetHeight(page, height);
    HPDF_Page_DrawImage(page, image, 0, 0, width, height);
    return !m_bFailed;
}

BOOL CPdfExport::Close() {
    if (!m_pDoc)
        return !m_bFailed;
    const std::string path = m_strPath.ToUtf8();
    if (!m_bFailed && HPDF_SaveToFile(m_pDoc, path.c_str()) != HPDF_OK) {
        // A cut-off file is no PDF: it is not left behind.
        m_bFailed = TRUE;
        ::unlink(path.c_str());
    }
    HPDF_Free(m_pDoc);
    m_pDoc = nullptr;
    return !m_bFailed;
}

void CPdfExport::Abandon() {
    m_bFailed = TRUE;
    Close();
}
