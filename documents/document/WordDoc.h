// CWordDoc: the board document: a sheet of rich text in printed pages with page items and
// ink. It owns the board page set, carries the printed-page geometry (paper, margins,
// columns, header and page-number settings) and fills a new page from a file.
#pragma once

#include "documents/document/IkoDoc.h"
#include "platform/Rect.h"

#include <memory>
#include <vector>

class CDC;
class CMemoryDC;
class CWordPageSet;

class CWordDoc : public CIkoDoc {
public:
    // A page of 200 by 287 mm with 20 mm margins and an empty page set.
    CWordDoc();
    ~CWordDoc() override;

    CPageSet* GetPageSet() override;
    CWordPageSet* GetWordPageSet() const { return m_pPageSet.get(); }
    BOOL IsWordDoc() override { return TRUE; }
    // The figure dialog (wrap mode) and the table dialog (wrap mode and comment), captioned
    // with the title. On OK the page set records an undo step before the values are written
    // back, so the item's change can be undone; on Cancel nothing changes.
    BOOL EditFigureProperties(CString title, BYTE* wrap) override;
    BOOL EditTableProperties(CString title, BYTE* wrap, CString* caption) override;
    // Replaces the page set by a new, empty one.
    void CreatePageSet();
    void DeletePageSet();
    // Left, top, right and bottom margins in millimetres.
    void GetMargins(CRect* out) const;
    // The header and the page number of one page (page from 0), at the zoom and pixel offset.
    void DrawHeaderFooter(CDC* dc, int page, double zoom, int dx, int dy);

    // Exports (WordDocExport.cpp). The RTF file is written in text mode (CR LF); a picture
    // that cannot be rendered is left out and makes the result FALSE. The web page is UTF-16
    // with its pictures in "<name>.files": only pictures an earlier export of the same name
    // wrote there ("<name><8 digits>.jpg") are deleted first. The PDF has one page per
    // printed page, each the page's JPEG picture at its paper size; each picture goes into the
    // document as soon as it is encoded (no picture goes through a file), and the file is
    // written once every page is in, or not at all.
    BOOL ExportRtf(const CString& path) override;
    BOOL ExportHtml(const CString& path, const CString& title) override;
    BOOL ExportPdf(const CString& path) override;
    // One printed page (from 0) as the PDF export shows it: page text, items, ink, header and
    // page number at 100 % over 0xFEFEFE; null when the picture would be too large.
    std::unique_ptr<CMemoryDC> RenderPrintedPage(CDC* reference, int page);
    // The threads a PDF export runs on besides this one, which renders the pages one after
    // another (only it may: rendering shares the document, fonts and drawing objects): one
    // encodes each page's picture while the next page renders. A page encodes in less time
    // than it renders (and a picture that finds the encoder busy is encoded by the rendering
    // thread), so more encoders would not shorten the export; they would only hold more page
    // pictures.
    static constexpr int kPdfPictureWriters = 1;

    // Fills the new document from a file chosen by its last four characters: ".DOC", ".RTF",
    // ".TXT" or a picture. A reader that succeeds names the document after the file and TRUE
    // is returned. Otherwise the user is told why, naming the file by the last part of
    // shownName (of path when empty: a received file lies in the private folder under another
    // name): the Word and RTF readers say what they found, a missing file, an unknown
    // extension or an unreadable text file "cannot be read", a picture that cannot be decoded
    // or drawn is "damaged or too large"; the caller drops the document, which may hold part
    // of the file.
    BOOL OpenFile(const CString& path, const CString& shownName = CString());
    BOOL ImportWordFile(const CString& path);
    BOOL ImportRtfFile(const CString& path);
    BOOL ImportTextFile(const CString& path);
    BOOL ImportImageFile(const CString& path);
    // After an import: items that stick out at the right of the canvas or lie left of the page
    // move back onto it; then the text flows again.
    void FitItemsToPage();
    // Tells the user why the file did not open: format holds one %s for the file's name (the
    // name OpenFile was given, else the last part of path).
    void ShowOpenFailure(const char16_t* format, const CString& path);

    // The largest paper side in millimetres: a picture page of the largest picture fits.
    static constexpr int kMaxPaperMm = 5000;
    static constexpr int kMaxColumns = 4;
    static constexpr int kMaxColumnSpacing = 100;
    // Whether the page can be laid out with this setup (millimetres; margins left, top, right,
    // bottom): paper from 1 to kMaxPaperMm each way, margins from 0 that leave part of the
    // paper between them, 1 to kMaxColumns columns, spacing from 0 to kMaxColumnSpacing.
    static bool IsPageSetupValid(int width, int height, const int margins[4], int columns,
                                 int spacing);

    int m_nLeftMargin = 20;
    int m_nTopMargin = 20;
    int m_nRightMargin = 20;
    int m_nBottomMargin = 20;
    int m_nColumnCount = 1;
    // Gap between columns in units of 210 twips.
    int m_nColumnSpacing = 1;
    CString m_strPageNumberFace = u"Times New Roman";
    int m_nPageNumberSize = 180;
    // 0 none, 1 "共 %d 页·第 %d 页", 2 "第 %d 页".
    BYTE m_nPageNumberStyle = 0;
    BYTE m_bPageNumberOnFirst = 0;
    CString m_strHeaderText;
    CString m_strHeaderFace = u"Times New Roman";
    int m_nHeaderSize = 180;
    // 0 no header, 1 single rule, 2 thin rule under a thick rule.
    BYTE m_nHeaderRuleStyle = 0;
    BYTE m_bHeaderOnFirst = 0;

private:
    // Caret and anchor to the first element, then the page shows the new content.
    void CaretToStart();
    // After a Word or RTF import: items fitted to the page, caret at the start, page shown;
    // FALSE, with the user told, when the text runs past the pages the layout covers.
    BOOL AfterDocumentImport(const CString& path);
    BOOL AllTextShown(const CString& path);
    void UpdateViewAfterImport();

    std::unique_ptr<CWordPageSet> m_pPageSet;
    CString m_strShownName;
};
