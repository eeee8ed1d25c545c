/*
 * Writes JPEG pictures as the pages of a PDF file through a separately loaded writer module. The
 * constructor opens the document, AddJpegPage fills it, and Close saves and releases it. One
 * failure flag, set by a failed call or by the module's error callback, stops further pages and
 * the saving.
 */
#include "convert/PdfExport.h"

#include "convert/PdfWriter.h"
#include "platform/LoadableModule.h"

#include <QtGlobal>
#include <unistd.h>

#include <limits>

namespace {

// The writer module, loaded with the first export and kept to the end of the process; null
// when it cannot be loaded.
const VzxPdfWriter* Writer() {
    // Tried once only: a failed load is kept as null, so later exports fail at once.
    static const VzxPdfWriter* const writer = [] {
        const ModuleEntry loaded = LoadModuleEntry(kPdfWriterModuleName, kGetPdfWriterSymbol,
                                                   "PDF files cannot be written");
        return loaded.entry ? reinterpret_cast<VzxGetPdfWriter>(loaded.entry)() : nullptr;
    }();
    return writer;
}

} // namespace

CPdfExport::CPdfExport(const CString& path) : m_pWriter(Writer()), m_strPath(path) {
    // The module hands this pointer back to OnError, so the object must stay at its address while
    // the document is open.
    m_pDoc = m_pWriter ? m_pWriter->create(&CPdfExport::OnError, this) : nullptr;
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
    if (jpeg.size() > std::numeric_limits<unsigned>::max() ||
        !m_pWriter->addJpegPage(m_pDoc, static_cast<float>(widthMm * kPointsPerMm),
                                static_cast<float>(heightMm * kPointsPerMm),
                                reinterpret_cast<const unsigned char*>(jpeg.data()),
                                static_cast<unsigned>(jpeg.size()))) {
        m_bFailed = TRUE;
        return FALSE;
    }
    // OnError may have set the flag during a call that itself returned success.
    return !m_bFailed;
}

BOOL CPdfExport::Close() {
    // A repeated Close, such as the destructor's, only reports the earlier outcome.
    if (!m_pDoc)
        return !m_bFailed;
    const std::string path = m_strPath.ToUtf8();
    if (!m_bFailed && !m_pWriter->save(m_pDoc, path.c_str())) {
        // A cut-off file is no PDF: it is not left behind.
        m_bFailed = TRUE;
        ::unlink(path.c_str());
    }
    m_pWriter->release(m_pDoc);
    m_pDoc = nullptr;
    return !m_bFailed;
}

void CPdfExport::Abandon() {
    // Set first, so that Close releases the document without saving it.
    m_bFailed = TRUE;
    Close();
}
