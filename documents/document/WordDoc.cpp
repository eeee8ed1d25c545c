/*
 * Opens files into a board document, draws each page's header and page number, and owns the page
 * set with the content. OpenFile checks the size, picks a reader by extension and names the
 * document only on success. The readers put text and pictures into the page set, lay it out, and
 * then update scroll ranges and the window; text that runs past the last page fails the open.
 * ShowOpenFailure reports under the shown name, so OpenFile stores that name before anything can
 * fail.
 */
#include "documents/document/WordDoc.h"

#include "control/VornaZxCtrl.h"
#include "convert/ImportSink.h"
#include "documents/document/ContentLimits.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "frame/FigurePropDlg.h"
#include "frame/IkoMain.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/FontSelector.h"
#include "objects/gdi/Units.h"
#include "objects/ink/InkStroke.h"
#include "objects/items/BoardItem.h"
#include "objects/pictures/ImageCompressor.h"
#include "objects/pictures/PictureObject.h"
#include "platform/DC.h"
#include "platform/File.h"
#include "platform/TextFile.h"
#include "richtext/elements/DateField.h"
#include "richtext/elements/Gbk.h"
#include "richtext/elements/PictureElement.h"

#include <QGuiApplication>

#include <algorithm>
#include <vector>

// Every page of the largest board page lies within the ink bounds.
static_assert(static_cast<long long>(CWordPageSet::kBoundPages + 1) *
                      (CWordDoc::kMaxPaperMm * 1440LL / 254 * 10 + CWordPageSet::kPageGap) <
                  kMaxInkCoordinate,
              "the ink bounds must hold every page");

namespace {

constexpr int kDefaultPageWidth = 200;
constexpr int kDefaultPageHeight = 287;
// Import inserts text in chunks of at most this many characters, cut once a chunk holds more
// than kChunkFlush.
constexpr int kChunkLimit = 10240;
// A chunk passes this mark by at most two characters, so it ends at 10,202 or less, within
// kChunkLimit.
constexpr int kChunkFlush = 10200;
// A picture file needs a page this much wider and higher than itself, in millimetres.
constexpr int kPictureMarginWidth = 42;
constexpr int kPictureMarginHeight = 60;
// The header rules lie this far above the text rectangle.
constexpr int kHeaderRuleGap = 52;

// Shows the wait cursor while an import runs.
class CWaitCursor {
public:
    // The cast gives null when there is no application object or only a console one, and then
    // there is no cursor to set.
    CWaitCursor() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Qt keeps override cursors on a stack, so each one set needs exactly one restore.
    ~CWaitCursor() {
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the cursor a second time.
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// Wide text in chunks of at most kChunkLimit characters; a CR LF pair stays in one chunk.
template <typename Insert>
void InsertTextChunks(const std::u16string& text, Insert&& insert) {
    // With 25,000 characters and no line ends, the chunks hold 10,201, 10,201 and 4,598. Empty
    // text makes no call to insert.
    std::u16string chunk;
    for (size_t k = 0; k < text.size(); ++k) {
        chunk += text[k];
        if (text[k] == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n')
            chunk += text[++k];
        if (chunk.size() > kChunkFlush || k + 1 >= text.size()) {
            insert(CString(chunk));
            chunk.clear();
        }
    }
}

// Expects the last four characters of a name in upper case, so "photo.jpeg", which gives "JPEG",
// is not matched.
bool IsPictureExtension(const CString& ext) {
    return ext == u".BMP" || ext == u".GIF" || ext == u".EMF" || ext == u".WMF" || ext == u".JPG" ||
           ext == u".TIF" || ext == u".TGA" || ext == u".PCX" || ext == u".PNG";
}

// Characters of code page 936 text: a byte of 0x80 or more leads a pair.
size_t CountGbkChars(const BYTE* bytes, size_t length) {
    // The bytes 41 D6 D0 42 count as 3: a single, a pair and a single. A lone lead byte at the end
    // counts as one character, and the step past the end stops the loop.
    size_t count = 0;
    for (size_t i = 0; i < length; i += bytes[i] >= 0x80 ? 2 : 1)
        ++count;
    return count;
}

bool ReadWholeFile(const CString& path, std::vector<BYTE>* bytes) {
    CFile file;
    // Sharing denies nothing, so a file that another program holds open can still be read if that
    // program allows it.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    const ULONGLONG length = file.GetLength();
    // Two zero bytes more than the file, as the text reader expects.
    bytes->assign(static_cast<size_t>(length) + 2, 0);
    const UINT read = file.Read(bytes->data(), static_cast<UINT>(length));
    file.Close();
    // A short read counts as failure, so a caller never takes part of a file for the whole.
    return read == length;
}

} // namespace

CWordDoc::CWordDoc() {
    // The paper size goes in before the page set is built on this document; until then it is the
    // base's 0 by 0.
    m_nPageWidth = kDefaultPageWidth;
    m_nPageHeight = kDefaultPageHeight;
    CreatePageSet();
}

// The page set goes while the rest of the document still exists, including the image store and
// format table of the base class.
CWordDoc::~CWordDoc() {
    DeletePageSet();
}

CPageSet* CWordDoc::GetPageSet() {
    return m_pPageSet.get();
}

// The dialog works on its own value, so cancelling leaves the caller's wrap mode unchanged.
BOOL CWordDoc::EditFigureProperties(CString title, BYTE* wrap) {
    CFigurePropDlg dialog(title, nullptr);
    dialog.m_nWrap = *wrap;
    if (RunDialog(&dialog) != IDOK)
        return FALSE;
    // The undo step is recorded before the new mode is handed back, so it holds the state from
    // before the change.
    if (m_pPageSet)
        m_pPageSet->SaveUndo();
    *wrap = static_cast<BYTE>(dialog.m_nWrap);
    return TRUE;
}

BOOL CWordDoc::EditTableProperties(CString title, BYTE* wrap, CString* caption) {
    CTablePropDlg dialog(title, nullptr);
    dialog.m_nWrap = *wrap;
    dialog.m_strComment = *caption;
    if (RunDialog(&dialog) != IDOK)
        return FALSE;
    // As with figures, the undo step precedes both changes, so one undo covers wrap mode and
    // caption together.
    if (m_pPageSet)
        m_pPageSet->SaveUndo();
    *wrap = static_cast<BYTE>(dialog.m_nWrap);
    *caption = dialog.m_strComment;
    return TRUE;
}

void CWordDoc::CreatePageSet() {
    // The old page set is gone before the new one is constructed, so two never share the document.
    DeletePageSet();
    m_pPageSet = std::make_unique<CWordPageSet>(this);
}

// The pointer is cleared before the page set goes, so that nothing destroyed with it finds a
// half-destroyed page set through the document.
void CWordDoc::DeletePageSet() {
    std::unique_ptr<CWordPageSet> pageSet = std::move(m_pPageSet);
    pageSet.reset();
}

void CWordDoc::GetMargins(CRect* out) const {
    out->SetRect(m_nLeftMargin, m_nTopMargin, m_nRightMargin, m_nBottomMargin);
}

// The page index counts from 0, while the printed number is one higher. dx and dy shift the
// finished pixel rectangle, after scaling, so they are in device pixels.
void CWordDoc::DrawHeaderFooter(CDC* dc, int page, double zoom, int dx, int dy) {
    if (!m_pPageSet || (m_nPageNumberStyle == 0 && m_nHeaderRuleStyle == 0))
        return;
    CRect text;
    m_pPageSet->GetPageTextRect(&text, page);
    // Everything at the caller's zoom: the page window's scale on screen, 100 % for a printed
    // page, whatever the page window shows meanwhile.
    CRect pixels = ::TwipsToPixelsRect(dc, zoom, text.left, text.top, text.right, text.bottom);
    pixels.OffsetRect(dx, dy);
    // Transparent text leaves the page behind the letters visible; the caller's mode is put back
    // at the end.
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    auto withFont = [&](const CString& face, int size, auto draw) {
        LOGFONT font{};
        // A negative height asks for the character height without internal leading. The size is in
        // twips: the default 180 is 9 points.
        font.lfHeight = -::TwipsToPixels(dc, zoom, size);
        // The face name is cut to leave room for its final zero, which the zeroed LOGFONT already
        // supplies.
        const int n = std::min(face.GetLength(), LF_FACESIZE - 1);
        std::copy_n(face.GetString(), n, font.lfFaceName);
        CFontSelector selector(dc, font);
        draw();
        selector.Restore(dc);
    };
    // The first page shows its number only when m_bPageNumberOnFirst is set; later pages show it
    // whenever a style is chosen.
    if (m_nPageNumberStyle != 0 && (page != 0 || m_bPageNumberOnFirst)) {
        CString number;
        if (m_nPageNumberStyle == 1)
            number = FormatPageNumber(page + 1, m_pPageSet->GetPageCount());
        else
            number.Format(u"第 %d 页", page + 1);
        withFont(m_strPageNumberFace, m_nPageNumberSize, [&] {
            // With this alignment the point passed to TextOut is the top centre of the text, so
            // the number hangs just below the text rectangle.
            const UINT oldAlign = dc->SetTextAlign(TA_CENTER | TA_TOP);
            dc->TextOut(pixels.CenterPoint().x, pixels.bottom, number);
            dc->SetTextAlign(oldAlign);
        });
    }
    if (m_nHeaderRuleStyle != 0 && (page != 0 || m_bHeaderOnFirst)) {
        const int ruleY = pixels.top - ::TwipsToPixels(dc, zoom, kHeaderRuleGap);
        dc->MoveTo(pixels.left, ruleY);
        dc->LineTo(pixels.right, ruleY);
        // Two adjacent lines, 2 and 3 pixels above the first, form the thick rule; the row between
        // them and the thin rule stays free.
        if (m_nHeaderRuleStyle == 2) {
            dc->MoveTo(pixels.left, ruleY - 2);
            dc->LineTo(pixels.right, ruleY - 2);
            dc->MoveTo(pixels.left, ruleY - 3);
            dc->LineTo(pixels.right, ruleY - 3);
        }
        withFont(m_strHeaderFace, m_nHeaderSize, [&] {
            // Bottom alignment makes the header text stand on the point given, 4 pixels above the
            // lower rule and so clear of the thick one in either style.
            const UINT oldAlign = dc->SetTextAlign(TA_LEFT | TA_BOTTOM);
            dc->TextOut(pixels.left, ruleY - 4, m_strHeaderText);
            dc->SetTextAlign(oldAlign);
        });
    }
    dc->SetBkMode(oldMode);
}

BOOL CWordDoc::OpenFile(const CString& path, const CString& shownName) {
    m_strShownName = FileNameOf(shownName.IsEmpty() ? path : shownName);
    CString ext = path.Right(4);
    ext.MakeUpper();
    // Size is checked before any reader runs, so an oversized file leaves the page unchanged. A
    // missing file passes this test.
    if (FileExists(path) && FileSizeOf(path) > MaxOpenFileBytes(path)) {
        ShowOpenFailure(ext == u".TXT" ? u"%s is larger than a page can hold (a text file of at "
                                         u"most 4 MB), open failure."
                                       : u"%s is larger than a page can hold (at most 64 MB), "
                                         u"open failure.",
                        path);
        return FALSE;
    }
    BOOL read = FALSE;
    // The extension is exactly four characters, dot included: "plan.docx" gives "DOCX", which no
    // branch takes, so it ends in the general message below.
    if (ext == u".DOC")
        read = ImportWordFile(path);
    else if (ext == u".RTF")
        read = ImportRtfFile(path);
    else if (ext == u".TXT")
        read = ImportTextFile(path);
    else if (IsPictureExtension(ext))
        read = ImportImageFile(path);
    if (read) {
        // The title can be empty because a board document with a path takes its name from the
        // file.
        SetPathAndTitle(path, CString());
        return TRUE;
    }
    // The readers have said what they found.
    if (ext != u".DOC" && ext != u".RTF" && ext != u".TXT" && !IsPictureExtension(ext))
        ShowOpenFailure(u"%s cannot be read, open failure.", path);
    return FALSE;
}

// Word documents are read by the document reader; a file that starts as RTF under a .doc name
// goes to the RTF reader.
BOOL CWordDoc::ImportWordFile(const CString& path) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
        ShowOpenFailure(u"%s cannot be read, open failure.", path);
        return FALSE;
    }
    BYTE head[5] = {};
    const UINT read = file.Read(head, sizeof head);
    // Closed before either reader opens the path for itself.
    file.Close();
    // An RTF file begins with "{\rtf", so the letters stand at indexes 2 to 4. A file shorter than
    // five bytes goes to the Word reader.
    if (read == sizeof head && head[2] == 'r' && head[3] == 't' && head[4] == 'f')
        return ImportRtfFile(path);
    if (!CImportSink::ReadWordFile(this, path))
        return FALSE;
    return AfterDocumentImport(path);
}

BOOL CWordDoc::ImportRtfFile(const CString& path) {
    if (!CImportSink::ReadRtfFile(this, path)) {
        // The reader gives a plain failure in both cases; this flag tells text over the limit from
        // a file that is not RTF.
        ShowOpenFailure(CImportSink::LastImportWasTooLarge()
                            ? kTooMuchTextMessage
                            : u"%s is not an RTF document that can be read, open failure.",
                        path);
        return FALSE;
    }
    return AfterDocumentImport(path);
}

// The format must hold exactly one %s, which takes the file name. Without a control the failure
// stays silent, and only the return value tells the caller.
void CWordDoc::ShowOpenFailure(const char16_t* format, const CString& path) {
    if (CVornaZxCtrl* ctrl = GetControl()) {
        const CString name = m_strShownName.IsEmpty() ? FileNameOf(path) : m_strShownName;
        CString message;
        message.Format(format, name.GetString());
        ctrl->ShowMessage(message);
    }
}

BOOL CWordDoc::AfterDocumentImport(const CString& path) {
    // Fitting comes first because it lays the page out again, and the overflow test below must see
    // that final layout.
    FitItemsToPage();
    if (!AllTextShown(path))
        return FALSE;
    CaretToStart();
    if (CPageWnd* wnd = GetPageWnd())
        wnd->Refresh();
    return TRUE;
}

// Judges the current layout, so callers lay the page set out before asking.
BOOL CWordDoc::AllTextShown(const CString& path) {
    if (!m_pPageSet->HasTextPastThePages())
        return TRUE;
    ShowOpenFailure(kLongerThanThePagesMessage, path);
    return FALSE;
}

// Margins come as left, top, right, bottom. Each right or bottom margin is limited by what its
// opposite leaves: on paper 200 wide a left margin of 150 allows a right one of at most 50, so 60
// is refused.
bool CWordDoc::IsPageSetupValid(int width, int height, const int margins[4], int columns,
                                int spacing) {
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    return within(width, 1, kMaxPaperMm) && within(height, 1, kMaxPaperMm) &&
           within(margins[0], 0, width) && within(margins[2], 0, width - margins[0]) &&
           within(margins[1], 0, height) && within(margins[3], 0, height - margins[1]) &&
           within(columns, 1, kMaxColumns) && within(spacing, 0, kMaxColumnSpacing);
}

BOOL CWordDoc::ImportTextFile(const CString& path) {
    std::vector<BYTE> bytes;
    if (!ReadWholeFile(path, &bytes)) {
        ShowOpenFailure(u"%s cannot be read, open failure.", path);
        return FALSE;
    }
    CWaitCursor wait;
    // ReadWholeFile added two zero bytes, which are not part of the text.
    const size_t length = bytes.size() - 2;
    std::u16string wide;
    bool isWide = true;
    // Each unit is low byte first: 2D 4E gives 0x4E2D. An odd last byte is dropped, so 7 bytes
    // with the mark give 2 units.
    if (length >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        // Little-endian UTF-16 after its byte-order mark.
        const size_t units = (length - 2) / 2;
        wide.resize(units);
        for (size_t k = 0; k < units; ++k)
            wide[k] = static_cast<char16_t>(bytes[2 + 2 * k] | (bytes[3 + 2 * k] << 8));
    } else {
        // Without that mark the bytes are tried as UTF-8; when they do not decode, they are read
        // as code page 936.
        isWide = DecodeUtf8Text(bytes.data(), length, &wide);
    }
    const size_t chars = isWide ? wide.size() : CountGbkChars(bytes.data(), length);
    // Counted before the first insert, so a refused text changes nothing on the page.
    if (chars > static_cast<size_t>(kMaxContentChars)) {
        ShowOpenFailure(kTooMuchTextMessage, path);
        return FALSE;
    }
    CPageAttributes* attributes = m_pPageSet->GetPageAttributes();
    auto insert = [&](const CString& chunk) {
        m_pPageSet->InsertTextChunk(chunk, attributes->m_strLatinFace,
                                    attributes->m_strEastAsianFace, attributes->m_charFormat);
    };
    // No undo step is recorded, since the text comes from opening a file and not from an edit.
    m_pPageSet->BeginTextInsert(FALSE);
    if (isWide) {
        InsertTextChunks(wide, insert);
    } else {
        // Code page 936: a lead byte keeps its trail byte, a CR its LF, in one chunk.
        std::string chunk;
        // The added zero bytes keep bytes[i + 1] within the buffer even at the last byte.
        for (size_t i = 0; i < length; ++i) {
            chunk += static_cast<char>(bytes[i]);
            const bool lead = bytes[i] >= 0x80;
            const bool pair = bytes[i] == '\r' && bytes[i + 1] == '\n';
            if (lead || pair)
                chunk += static_cast<char>(bytes[++i]);
            if (chunk.size() > kChunkFlush || i + 1 >= length) {
                // A chunk is at most 10,202 bytes, so the cut to kChunkLimit matters only if
                // decoding gave more characters than bytes.
                insert(GbkToWide(chunk.c_str()).Left(kChunkLimit));
                chunk.clear();
            }
        }
    }
    m_pPageSet->EndTextInsert();
    CaretToStart();
    // Laid out before AllTextShown, which would otherwise judge the page as it was before the text
    // came in.
    m_pPageSet->Layout(TRUE);
    if (!AllTextShown(path))
        return FALSE;
    UpdateViewAfterImport();
    if (CPageWnd* wnd = GetPageWnd())
        wnd->EnsureCaretVisible();
    // Inserting can mark the document as modified, so the flag is cleared last; otherwise
    // ConfirmClose would ask about a file that was only opened.
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The picture goes into the text at the caret; a page too small for it grows (the height
// follows the width when the page has to widen).
BOOL CWordDoc::ImportImageFile(const CString& path) {
    auto picture = std::make_unique<CPictureObject>();
    picture->Load(path);
    // The result is either the path itself or a new file. Comparing it with the path tells whether
    // there is a file to delete, on failure as well as on success.
    const CString copy = CImageCompressor::CompressFile(path, *picture);
    // A shrunk copy is a new JPEG file: the picture is what that file reads back.
    if (copy != path)
        picture->Load(copy);
    if (!picture->IsLoaded()) {
        if (copy != path)
            DeleteFileForce(copy);
        ShowOpenFailure(FileExists(path) ? u"%s is damaged or too large to be shown as a "
                                           u"picture, open failure."
                                         : u"%s cannot be read, open failure.",
                        path);
        return FALSE;
    }
    const CSize pixels = picture->GetSize();
    CPoint twips;
    PixelsToTwipsPt(&twips, pixels.cx, pixels.cy);
    const CPoint mm = TwipsToMmPt(twips.x, twips.y);
    const int neededWidth = mm.x + kPictureMarginWidth;
    const int neededHeight = mm.y + kPictureMarginHeight;
    // On the default 200 by 287 page, a picture of 100 by 250 mm needs 142 by 310, so only the
    // height grows, to 310. One of 190 by 100 needs 232 by 160, and the page takes both values.
    if (m_nPageWidth < neededWidth) {
        m_nPageWidth = neededWidth;
        m_nPageHeight = neededHeight;
    } else if (m_nPageHeight < neededHeight) {
        m_nPageHeight = neededHeight;
    }
    CString name;
    // The element gets a name only when the control has an id prefix: prefix "A" with the counter
    // at 4 gives "A-5". Otherwise the name stays empty.
    if (CVornaZxCtrl* ctrl = GetControl(); ctrl && !ctrl->m_strIdPrefix.IsEmpty())
        name.Format(u"%s-%d", ctrl->m_strIdPrefix.GetString(), ++ctrl->m_nIdCounter);
    // The store keeps the decoded picture rather than decoding its copy of the file again.
    auto element =
        std::make_unique<CPictureElement>(this, m_pPageSet.get(), copy, name, std::move(picture));
    // The upper bound keeps the picture before the last element. The page set must hold at least
    // one element, because clamp needs a range that is not reversed.
    const int at = std::clamp(m_pPageSet->GetCaret().m_nIndex, 0, m_pPageSet->GetCount() - 1);
    m_pPageSet->InsertAt(at, std::move(element));
    // The caret goes behind the picture: inserted at 0, it leaves the caret at 1.
    m_pPageSet->SetCaret(CTextPosition(at + 1, m_pPageSet->GetName()));
    m_pPageSet->Relayout();
    UpdateViewAfterImport();
    if (CIkoMain* frame = GetMainFrame())
        frame->ReactivateControl();
    // The shrunk file goes only now, because the element was built with its path.
    if (copy != path)
        DeleteFileForce(copy);
    return TRUE;
}

void CWordDoc::CaretToStart() {
    m_pPageSet->SetCaret(CTextPosition(0, m_pPageSet->GetName()));
}

void CWordDoc::UpdateViewAfterImport() {
    if (CWordView* view = GetWordView()) {
        view->UpdateScrollSizes();
        view->UpdateScrollSizes();
    }
    if (CPageWnd* wnd = GetPageWnd())
        wnd->Refresh();
}

// Moves items sideways only. With a canvas of 12,000, an item from 11,000 to 13,000 shifts by
// -1,000 and ends at the right edge. One as wide as the canvas or wider starts at kPageGap instead
// and may still reach past the right edge.
void CWordDoc::FitItemsToPage() {
    CSize total;
    m_pPageSet->GetTotalSize(&total);
    const int canvas = total.cx;
    CItemList* items = m_pPageSet->GetItems();
    for (int i = 0; i < items->GetCount(); ++i) {
        CBoardItem* item = items->GetAt(i);
        CRect bound;
        item->GetBoundRect(&bound);
        CRect moved = bound;
        if (moved.right > canvas) {
            if (moved.Width() < canvas)
                moved.OffsetRect(canvas - moved.right, 0);
            else
                moved.OffsetRect(CWordPageSet::kPageGap - moved.left, 0);
        }
        // Checked after the right edge, so the left edge wins when an item cannot satisfy both.
        if (moved.left < CWordPageSet::kPageGap)
            moved.OffsetRect(CWordPageSet::kPageGap - moved.left, 0);
        item->Offset(moved.left - bound.left, 0);
    }
    // One layout after the loop covers all the moves.
    m_pPageSet->Relayout();
    UpdateViewAfterImport();
    if (CIkoMain* frame = GetMainFrame())
        frame->ReactivateControl();
}
