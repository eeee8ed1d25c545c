// The board document's exports: RTF for word processors, a web page with its picture folder,
// and a PDF made of page pictures.
#include "documents/document/WordDoc.h"

#include "convert/PdfExport.h"
#include "documents/export/HtmlWriter.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/Units.h"
#include "objects/pictures/JpegEncodeQueue.h"
#include "objects/pictures/codecs/ImageLimits.h"
#include "platform/Archive.h"
#include "platform/DC.h"
#include "platform/File.h"
#include "platform/TextFile.h"
#include "richtext/text/RtfColorTable.h"
#include "richtext/text/RtfFontTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr const char16_t* kHtmlHead =
    u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
    u"<HTML>\n"
    u"<HEAD>\n"
    u"<META  name=\"GENERATOR\" content=\"Vorna 4.0\">\n"
    u"<META http-equiv=\"Content-Type\" content=\"text/html; charset=unicode\" >\n";

// The picture folder of a web-page export, ready for its pictures: the pictures an earlier
// export of the same name left there are deleted (nothing else the user keeps there), and
// the folder is made when it does not exist. FALSE when it cannot be used.
BOOL PreparePictureFolder(const CString& folder, const CString& name) {
    QDir dir(folder.ToQString());
    if (!dir.exists())
        return QDir().mkdir(dir.path()) ? TRUE : FALSE;
    const QRegularExpression earlier(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(name.ToQString()) + QStringLiteral("[0-9]{8}\\.jpg")));
    BOOL cleared = TRUE;
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (earlier.match(entry.fileName()).hasMatch() && !entry.isSymLink())
            cleared &= QFile::remove(entry.filePath()) ? TRUE : FALSE;
    }
    return cleared;
}

} // namespace

BOOL CWordDoc::ExportRtf(const CString& path) {
    if (!m_pPageSet)
        return FALSE;
    std::FILE* file = OpenTextFileForWriting(path);
    if (!file)
        return FALSE;
    std::fputs("{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052\n", file);
    CRtfFontTable fonts;
    CRtfColorTable colors;
    m_pPageSet->WriteRtfFontTable(file, fonts);
    m_pPageSet->WriteRtfColorTable(file, colors);
    std::fprintf(file, "\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d\\gutter0",
                 MmToTwips(m_nPageWidth), MmToTwips(m_nPageHeight), MmToTwips(m_nLeftMargin),
                 MmToTwips(m_nRightMargin), MmToTwips(m_nTopMargin), MmToTwips(m_nBottomMargin));
    const BOOL complete = m_pPageSet->WriteRtfBody(file, fonts, colors);
    std::fputs("}\n", file);
    const bool written = std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    return complete && written && closed;
}

BOOL CWordDoc::ExportHtml(const CString& path, const CString& title) {
    if (!m_pPageSet)
        return FALSE;
    // The name is the file's name without its extension; its pictures go beside it.
    const std::u16string& text = path.Str();
    const size_t slash = text.rfind(u'/');
    const size_t dot = text.rfind(u'.');
    if (slash == std::u16string::npos || dot == std::u16string::npos || dot < slash)
        return FALSE;
    const CString name(text.substr(slash + 1, dot - slash - 1));
    const CString folder(text.substr(0, dot) + u".files");
    const bool folderExisted = QFileInfo::exists(folder.ToQString());
    BOOL complete = PreparePictureFolder(folder, name);
    int counter = 0;
    bool opened = false;
    bool written = false;
    try {
        CFile file;
        opened = file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
        if (opened) {
            CArchive ar(&file, CArchive::store);
            ar.WriteString(u"\uFEFF");
            ar.WriteString(kHtmlHead);
            ar.WriteString(u"<TITLE>" + CHtmlWriter::EscapeHtml(title) +
                           u"</TITLE></HEAD>\n<BODY>\n");
            complete &= m_pPageSet->WriteHtmlBody(ar, folder, name, &counter);
            ar.WriteString(u"</BODY>\n</HTML>\n");
            ar.Close();
            file.Close();
            written = true;
        }
    } catch (const CFileException&) {
    }
    if (written && complete)
        return TRUE;
    // A failed export takes back what it made: the page, the pictures it wrote and the folder
    // it created for them.
    if (opened)
        QFile::remove(path.ToQString());
    for (int number = 0; number < counter; ++number)
        QFile::remove(CHtmlWriter::PicturePath(folder, name, number).ToQString());
    if (!folderExisted)
        QDir().rmdir(folder.ToQString());
    return FALSE;
}

std::unique_ptr<CMemoryDC> CWordDoc::RenderPrintedPage(CDC* reference, int page) {
    if (!m_pPageSet)
        return nullptr;
    CRect rect;
    m_pPageSet->GetPageRect(&rect, page);
    const CPoint size = ::TwipsToPixelsPt(reference, 1.0, rect.Width(), rect.Height());
    const CPoint origin = ::TwipsToPixelsPt(reference, 1.0, -rect.left, -rect.top);
    if (size.x <= 0 || size.y <= 0 || !IsImageSizeAllowed(size.x, size.y))
        return nullptr;
    auto surface = std::make_unique<CMemoryDC>(reference, size.x, size.y, 0xFEFEFE);
    m_pPageSet->DrawPages(surface.get(), 1.0, origin.x, origin.y, 0, rect, TRUE);
    DrawHeaderFooter(surface.get(), page, 1.0, origin.x, origin.y);
    surface->DeselectBitmap();
    return surface;
}

BOOL CWordDoc::ExportPdf(const CString& path) {
    if (!m_pPageSet)
        return FALSE;
    CDC desktop;
    desktop.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    // Pages are rendered here, one after another; the encoder makes each page's JPEG picture
    // while the next pages render (or this thread does, when it is still busy with one more
    // waiting), and each picture goes into the document as soon as the pages before it have:
    // no picture waits for the last page, and none goes through a file.
    CPdfExport pdf(path);
    CJpegEncodeQueue encoder(kPdfPictureWriters);
    int placed = 0;
    BOOL complete = TRUE;
    const auto place = [&](bool wait) {
        while (complete) {
            const std::optional<QByteArray> jpeg = encoder.Next(wait);
            if (!jpeg)
                return;
            complete = pdf.AddJpegPage(m_nPageWidth, m_nPageHeight, *jpeg, ++placed);
        }
    };
    for (int i = 0; complete && i < m_pPageSet->GetPageCount(); ++i) {
        std::unique_ptr<CMemoryDC> surface = RenderPrintedPage(&desktop, i);
        if (!surface) {
            complete = FALSE;
            break;
        }
        // The pixels as CImageFileWriter::SaveBitmap takes them; the surface goes first, so
        // nothing paints on them once they are handed over.
        QImage pixels = surface->GetBitmap()->Image().convertToFormat(QImage::Format_RGB32);
        surface.reset();
        encoder.Add(std::move(pixels));
        place(false);
    }
    place(true);
    if (!complete) {
        pdf.Abandon();
        return FALSE;
    }
    return pdf.Close();
}
