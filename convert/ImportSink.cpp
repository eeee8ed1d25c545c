/*
 * Builds document content from the calls of a reader, using one static state that a Session sets
 * up and clears. Each entry point opens a Session, runs its reader and returns before the
 * Session's destructor mends the margins and drops a table left unfinished. Text, links, fields
 * and inline pictures go to the current cell or else to the target, each at its own running index.
 * Tables and free pictures become page items, placed with the help of the text layout and the
 * bottom of the item added before. A table takes the calls BeginTable, SelectCell with content,
 * then EndTable.
 */
#include "convert/ImportSink.h"

#include "control/VornaZxCtrl.h"
#include "convert/RtfReader.h"
#include "convert/WordImport.h"
#include "documents/document/ContentLimits.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "objects/boxes/TableItem.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/Units.h"
#include "objects/pictures/ImageItem.h"
#include "platform/Guid.h"
#include "richtext/elements/DateField.h"
#include "richtext/elements/InlineGroup.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/elements/PictureElement.h"
#include "richtext/elements/TextFrameElement.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"
#include "richtext/text/TextBlock.h"

#include <algorithm>

CImportSink::State CImportSink::s;
bool CImportSink::s_bLastTooLarge = false;

namespace {

// In twips: 210 / 20 is 10.5 points.
constexpr int kDefaultFontSize = 210;
constexpr int kTableGap = 210;
constexpr int kPictureGap = 105;
constexpr int kPictureIndent = 200;
// Page setup limits (twips): paper sides of 1 to 22 inches, margins up to 11 inches, and at
// least half an inch of text between two margins.
constexpr int kMinPaper = 1440;
constexpr int kMaxPaper = 31680;
constexpr int kMaxMargin = 15840;
constexpr int kMinTextArea = 720;
// Sizes a reader hands over for pictures and columns are kept within this (twips).
constexpr int kMaxExtent = 0x100000;

// Stored formats hold flags of 0 or 1 and underline kinds 0 to 3, so that every page the
// import makes can be stored and loaded again (undo, the peer).
BYTE Flag(BYTE v) {
    return v != 0 ? 1 : 0;
}

BYTE UnderlineKind(BYTE v) {
    // A kind above 3 becomes 1 and not 0, so text that was marked in some way stays marked.
    return v <= 3 ? v : 1;
}

int ClampIndent(int v) {
    return std::clamp(v, -CParaFormat::kMaxIndent, CParaFormat::kMaxIndent);
}

int ClampExtent(long long v) {
    // Takes a long long so that a scaled product is limited before it is narrowed to int; a
    // negative size becomes 0.
    return static_cast<int>(std::clamp<long long>(v, 0, kMaxExtent));
}

CWordDoc* BoardOf(CIkoDoc* document) {
    return document && document->IsWordDoc() ? static_cast<CWordDoc*>(document) : nullptr;
}

CWordPageSet* PageSetOf(CIkoDoc* document) {
    CWordDoc* board = BoardOf(document);
    return board ? board->GetWordPageSet() : nullptr;
}

} // namespace

// Openness is decided from the old mode before the state is touched. A refused session therefore
// leaves the running import's state alone, both here and in its destructor.
CImportSink::Session::Session(CIkoDoc* document, CTextBlock* target, Mode mode)
    : m_bOpen(s.mode == modeIdle) {
    if (!m_bOpen)
        return;
    s = State();
    s.charFormat = DefaultCharFormat();
    s.mode = mode;
    s.document = document;
    s.target = target;
    // A paste starts at the caret, kept at or before the last element; a file import starts at
    // index 0. The target must hold at least one element, or the clamp's upper bound falls below
    // its lower one.
    if (target && mode == modePaste)
        s.targetPos = std::clamp(target->GetCaret().m_nIndex, 0, target->GetCount() - 1);
    if (CWordDoc* board = BoardOf(document)) {
        m_before[0] = board->m_nLeftMargin;
        m_before[1] = board->m_nRightMargin;
        m_before[2] = board->m_nTopMargin;
        m_before[3] = board->m_nBottomMargin;
    }
}

CImportSink::Session::~Session() {
    if (!m_bOpen)
        return;
    // The margins are mended while s still names the document, and the full flag is saved before
    // the state is wiped, since callers ask for it after the import has ended.
    if (s.mode == modeFile)
        FixPageSetup(m_before);
    DiscardTable();
    s_bLastTooLarge = s.full;
    s = State();
}

CCharFormat CImportSink::DefaultCharFormat() {
    CCharFormat format;
    format.m_strFace = u"Times New Roman";
    format.m_nSize = kDefaultFontSize;
    format.m_bLetterItalic = 0;
    format.m_bBold = 0;
    format.m_bItalic = 0;
    format.m_nUnderline = 0;
    format.m_crColor = 0;
    return format;
}

// ---- Entry points -----------------------------------------------------------------------

BOOL CImportSink::ReadRtfFile(CIkoDoc* document, const CString& path) {
    Session session(document, PageSetOf(document), modeFile);
    if (!session.IsOpen())
        return FALSE;
    CRtfReader reader;
    // The reader has to run first, as s.full is set by its calls. The result is worked out before
    // the session's destructor clears that flag.
    return reader.ReadFile(path) && !s.full;
}

// The parser runs before the import is set up: while it runs, the program goes on with other
// work, in which another document's import must not find the sink taken.
BOOL CImportSink::ReadWordFile(CIkoDoc* document, const CString& path) {
    std::vector<BYTE> records;
    if (!ParseWordDocument(document, path, &records))
        return FALSE;
    Session session(document, PageSetOf(document), modeFile);
    if (!session.IsOpen())
        return FALSE;
    return ImportWordRecords(document, path, records);
}

BOOL CImportSink::ReadRtfText(CIkoDoc* document, const BYTE* data, size_t size,
                              CTextBlock* target) {
    Session session(document, target, modePaste);
    if (!session.IsOpen())
        return FALSE;
    CRtfReader reader;
    const BOOL read = reader.ReadMemory(data, size) && !s.full;
    // The caret moves even after a failed read, because part of the text may already be in the
    // target. targetPos is read while the session is still open.
    if (target) {
        const CTextPosition at(s.targetPos, target->GetName());
        target->SetSelection(at, at);
    }
    return read;
}

// ---- Page setup -------------------------------------------------------------------------

BOOL CImportSink::IsBoardFileImport() {
    return s.mode == modeFile && BoardOf(s.document) != nullptr;
}

void CImportSink::StorePageValue(int* field, int twips, int low, int high) {
    // Both bounds are allowed values. Anything outside them leaves the field as it was, and so
    // does a paste. The board keeps millimetres, so 1440 twips are stored as about 25.
    if (IsBoardFileImport() && twips >= low && twips <= high)
        *field = TwipsToMm(twips);
}

void CImportSink::SetPageSetup(int paperWidth, int paperHeight, int left, int right, int top,
                               int bottom) {
    SetPaperWidth(paperWidth);
    SetPaperHeight(paperHeight);
    SetMarginLeft(left);
    SetMarginRight(right);
    SetMarginTop(top);
    SetMarginBottom(bottom);
}

void CImportSink::SetPaperWidth(int twips) {
    // The board is looked up here because the field's address can't be formed without one;
    // StorePageValue then checks the mode and the range. The other setters work the same way.
    if (CWordDoc* board = BoardOf(s.document))
        StorePageValue(&board->m_nPageWidth, twips, kMinPaper, kMaxPaper);
}

void CImportSink::SetPaperHeight(int twips) {
    if (CWordDoc* board = BoardOf(s.document))
        StorePageValue(&board->m_nPageHeight, twips, kMinPaper, kMaxPaper);
}

void CImportSink::SetMarginLeft(int twips) {
    if (CWordDoc* board = BoardOf(s.document))
        StorePageValue(&board->m_nLeftMargin, twips, 0, kMaxMargin);
}

void CImportSink::SetMarginRight(int twips) {
    if (CWordDoc* board = BoardOf(s.document))
        StorePageValue(&board->m_nRightMargin, twips, 0, kMaxMargin);
}

void CImportSink::SetMarginTop(int twips) {
    if (CWordDoc* board = BoardOf(s.document))
        StorePageValue(&board->m_nTopMargin, twips, 0, kMaxMargin);
}

void CImportSink::SetMarginBottom(int twips) {
    if (CWordDoc* board = BoardOf(s.document))
        StorePageValue(&board->m_nBottomMargin, twips, 0, kMaxMargin);
}

// Runs at the end of the import, since a reader may set paper and margins in any order and a pair
// can only be judged against the final paper size. Each direction is checked by itself and its two
// margins go back together. On a page 210 mm wide, margins of 100 and 100 leave 10 mm, less than
// the roughly 13 mm required, so both return to their old values.
void CImportSink::FixPageSetup(const int (&before)[4]) {
    CWordDoc* board = BoardOf(s.document);
    if (!board)
        return;
    const int minText = TwipsToMm(kMinTextArea);
    if (board->m_nLeftMargin + board->m_nRightMargin > board->m_nPageWidth - minText) {
        board->m_nLeftMargin = before[0];
        board->m_nRightMargin = before[1];
    }
    if (board->m_nTopMargin + board->m_nBottomMargin > board->m_nPageHeight - minText) {
        board->m_nTopMargin = before[2];
        board->m_nBottomMargin = before[3];
    }
}

// ---- Formats ----------------------------------------------------------------------------

void CImportSink::SetParagraphFormat(int firstLine, int left, int right, int alignment) {
    // An alignment outside the known range becomes justify; 0 is let through as it is.
    s.paraFormat.m_nAlign = alignment >= 0 && alignment <= CParaFormat::alignJustify
                                ? static_cast<BYTE>(alignment)
                                : BYTE{CParaFormat::alignJustify};
    s.paraFormat.m_nLineSpacing = 4;
    s.paraFormat.m_nFirstIndent = ClampIndent(firstLine);
    s.paraFormat.m_nLeftIndent = ClampIndent(left);
    s.paraFormat.m_nRightIndent = ClampIndent(right);
    // The size is saved before the whole character format is replaced. Face, bold, italic,
    // underline and colour are lost here, so a reader must set them after this call, not before
    // it.
    const WORD size = s.charFormat.m_nSize;
    s.charFormat = DefaultCharFormat();
    s.charFormat.m_nSize = size;
}

void CImportSink::SetFont(const CString& face, int size, BYTE bold, BYTE italic, BYTE underline,
                          COLORREF colour) {
    s.charFormat.m_strFace = face;
    s.charFormat.m_nSize = static_cast<WORD>(size);
    s.charFormat.m_bBold = Flag(bold);
    s.charFormat.m_bItalic = Flag(italic);
    s.charFormat.m_nUnderline = UnderlineKind(underline);
    s.charFormat.m_crColor = colour;
}

void CImportSink::SetFontFace(const CString& face) {
    s.charFormat.m_strFace = face;
}

void CImportSink::SetFontSize(int twips) {
    s.charFormat.m_nSize = static_cast<WORD>(twips);
}

void CImportSink::SetBold(BYTE bold) {
    s.charFormat.m_bBold = Flag(bold);
}

void CImportSink::SetItalic(BYTE italic) {
    s.charFormat.m_bItalic = Flag(italic);
}

void CImportSink::SetUnderline(BYTE kind) {
    s.charFormat.m_nUnderline = UnderlineKind(kind);
}

void CImportSink::SetColor(COLORREF colour) {
    s.charFormat.m_crColor = colour;
}

// ---- Content ----------------------------------------------------------------------------

CElementBlock* CImportSink::Receiver(int** position) {
    // The current cell comes before the target. The caller gets a pointer to the matching index,
    // so that whatever it inserts moves the right one on; with no receiver the pointer is left
    // unset.
    if (s.cell) {
        *position = &s.cellPos;
        return s.cell;
    }
    if (s.target) {
        *position = &s.targetPos;
        return s.target;
    }
    return nullptr;
}

// The index is brought into range and then moved past the new element, so that the next one
// follows it. In a block of 5 elements an index of 9 becomes 4, the element goes in at 4 and the
// index ends at 5, with the block's former last element still behind the new one.
void CImportSink::Insert(CElementBlock* block, int* position,
                         std::unique_ptr<CInlineElement> element) {
    *position = std::clamp(*position, 0, block->GetCount() - 1);
    block->InsertAt((*position)++, std::move(element));
}

bool CImportSink::TakeChars(int count) {
    // The piece that passes the limit is dropped whole, and later pieces are too, because full
    // stays set until the session ends.
    s.chars += count;
    s.full = s.full || s.chars > kMaxContentChars;
    return !s.full;
}

void CImportSink::AddText(const CString& eastAsianFace, const CString& latinFace,
                          const CString& text) {
    int* position = nullptr;
    // Text is counted before a receiver is looked for, so text with nowhere to go also uses up the
    // limit.
    if (!TakeChars(text.GetLength()))
        return;
    if (CElementBlock* block = Receiver(&position)) {
        *position = std::clamp(*position, 0, block->GetCount() - 1);
        // The index goes in by pointer, as later content is inserted where this call leaves it.
        block->InsertText(position, text.GetString(), s.charFormat, eastAsianFace, latinFace);
    }
}

void CImportSink::AddHyperlink(const CString& shownText, const CString& target) {
    int* position = nullptr;
    CElementBlock* block = Receiver(&position);
    if (!block)
        return;
    auto frame = std::make_unique<CTextFrameElement>(s.document, block);
    frame->SetFormat(s.charFormat);
    frame->SetLinkKind(2);
    frame->SetLinkTarget(target);
    CInlineGroup* group = frame->CreateGroup();
    group->InitEmpty(s.charFormat);
    // With no text to show, the group stays as InitEmpty made it. The frame is completed before
    // Insert hands it to the block.
    if (!shownText.IsEmpty()) {
        int at = 1;
        group->InsertText(&at, shownText.GetString(), s.charFormat, u"SimSun", u"Times New Roman");
    }
    Insert(block, position, std::move(frame));
}

void CImportSink::AddDateField() {
    int* position = nullptr;
    CElementBlock* block = Receiver(&position);
    if (!block)
        return;
    auto field = std::make_unique<CDateField>(s.document, block);
    field->SetStyle(1);
    field->SetFormat(s.charFormat);
    Insert(block, position, std::move(field));
}

void CImportSink::NewParagraph() {
    int* position = nullptr;
    CElementBlock* block = Receiver(&position);
    if (!block)
        return;
    auto mark = std::make_unique<CParagraphMark>(s.document, block, kElemParagraph);
    mark->SetFormat(s.charFormat);
    // The mark carries the format in force when the paragraph ends. That format stays for the
    // following paragraphs until SetParagraphFormat replaces it.
    mark->SetParaFormat(s.paraFormat);
    Insert(block, position, std::move(mark));
}

CString CImportSink::NextObjectName() {
    CVornaZxCtrl* ctrl = s.document ? s.document->GetControl() : nullptr;
    if (!ctrl)
        return NewGuidName();
    CString name;
    // With the prefix "A" and the counter at 7 the name is "A-7" and the counter goes to 8. A
    // picture that AddPicture passes on to AddPictureItem takes two names, so numbers can be
    // skipped.
    name.Format(u"%s-%d", ctrl->m_strIdPrefix.GetString(), ctrl->m_nIdCounter++);
    return name;
}

void CImportSink::AddPicture(const CString& path, int lowering, int width, int height, int scaleX,
                             int scaleY) {
    const CString name = NextObjectName();
    int* position = nullptr;
    CElementBlock* block = Receiver(&position);
    if (!block) {
        AddPictureItem(path, width, height, 0, 0);
        return;
    }
    auto element = std::make_unique<CPictureElement>(s.document, block, path, name);
    // A goal width of 2000 at scale 500 gives 2000 * 500 / 1000 = 1000, then * 11 / 10 = 1100. The
    // products are formed as long long because two large ints would overflow. If one of the four
    // values is 0, the element keeps the size it was built with.
    if (width != 0 && height != 0 && scaleX != 0 && scaleY != 0) {
        const long long w = static_cast<long long>(width) * scaleX / 1000 * 11 / 10;
        const long long h = static_cast<long long>(height) * scaleY / 1000 * 11 / 10;
        element->m_nWidth = ClampExtent(w);
        element->m_nHeight = ClampExtent(h);
        element->m_nAscent = element->m_nHeight;
    }
    // Comes after the scaling because it starts from the ascent set there. A lowering of 20 takes
    // 12 pixels' worth of twips off the ascent, while one of 4 gives -4 pixels and so raises it.
    // The value is limited before the cast to int, and the ascent doesn't go below 0.
    if (lowering != 0) {
        const long long pixels =
            std::clamp(static_cast<long long>(lowering) - 8, -static_cast<long long>(kMaxExtent),
                       static_cast<long long>(kMaxExtent));
        const long long ascent =
            element->m_nAscent - PixelsToTwipsWnd(nullptr, 1.0, static_cast<int>(pixels));
        element->m_nAscent = ClampExtent(ascent);
    }
    element->SetFormat(s.charFormat);
    Insert(block, position, std::move(element));
    // The element is built from this file, so the file may only go afterwards.
    DeleteFileForce(path);
}

// A file import adds everything below what it added before, so only the text added since the
// last table or picture needs a place: laying the whole text out again for every one would
// cost the square of the document. A paste may go anywhere, and lays out everything.
void CImportSink::LayoutAddedText(CWordPageSet* pageSet) {
    if (s.mode != modeFile || s.target != pageSet) {
        pageSet->Relayout();
        return;
    }
    pageSet->LayoutAppended(s.laidOut);
    // The next call starts from here: with pictures at indexes 40 and 90, the first call lays out
    // from 0 and the second from 40.
    s.laidOut = s.targetPos;
}

int CImportSink::TargetElementBottom() {
    if (!s.target)
        return 0;
    // Measures the element at the insertion index. Its position comes from the last layout, so
    // callers run LayoutAddedText first.
    const int at = std::clamp(s.targetPos, 0, s.target->GetCount() - 1);
    const CInlineElement* element = s.target->GetElement(at);
    return element->GetY() + element->m_nHeight;
}

void CImportSink::AddPictureItem(const CString& path, int width, int height, BYTE wrap, int x) {
    const CString name = NextObjectName();
    CWordPageSet* pageSet = PageSetOf(s.document);
    if (!pageSet) {
        DeleteFileForce(path);
        return;
    }
    // True for a paste whose target is not the page text, including one with no target. Such a
    // picture is sized from its natural size and placed by the selection or the caret; width,
    // height and x are not used for it.
    const bool pasteElsewhere = s.mode == modePaste && s.target != pageSet;
    if (pasteElsewhere)
        pageSet->Relayout();
    auto item = std::make_unique<CImageItem>(s.document, pageSet->GetItems(), path, name);
    item->SetWrap(std::min<BYTE>(wrap, 3));
    CRect bound;
    if (pasteElsewhere) {
        const CSize natural = item->GetNaturalSize();
        const CSize twips = PixelsToTwipsSizeWnd(nullptr, 1.0, natural.cx, natural.cy);
        // Without a page window the large start value leaves only the text area as the limit.
        CSize visible(kMaxExtent, kMaxExtent);
        if (CPageWnd* wnd = s.document->GetPageWnd())
            visible = PixelsToTwipsSizeWnd(nullptr, 1.0, wnd->width(), wnd->height());
        CSize area;
        pageSet->GetTextAreaSize(&area);
        // The box is the smaller of the window and two thirds of the text area: a window 12000
        // wide and an area 9000 wide give min(12000, 6000) = 6000.
        const int boxW = std::min<int>(visible.cx, area.cx * 2 / 3);
        const int boxH = std::min<int>(visible.cy, area.cy * 2 / 3);
        CPoint origin;
        CSize fitted;
        FitSizeInBox(twips.cx, twips.cy, boxW, boxH, &origin, &fitted);
        CFlowRegion region;
        pageSet->GetPageTextRegions(&region, 0);
        int y = 0;
        if (CBoardItem* selected = pageSet->GetItems()->GetSelectedAt(0)) {
            selected->GetBoundRect(&bound);
            y = bound.bottom + kPictureGap;
        } else {
            CTextPosition caret = pageSet->GetCaret();
            // The caret may stand inside a nested block, whose index means nothing to pageSet. The
            // copy is lifted so that GetElement gets an index of the page text itself.
            pageSet->LiftToTopLevel(&caret);
            const int at = std::clamp(caret.m_nIndex, 0, pageSet->GetCount() - 1);
            const CInlineElement* element = pageSet->GetElement(at);
            y = element->GetY() + element->m_nHeight + kPictureGap;
        }
        item->SetRect(region.left + kPictureIndent, y, region.left + kPictureIndent + fitted.cx,
                      y + fitted.cy);
    } else {
        LayoutAddedText(pageSet);
        // At least 1 each way, so that a zero or negative size still gives a rectangle with some
        // area.
        const int w = std::max(ClampExtent(width), 1);
        const int h = std::max(ClampExtent(height), 1);
        // Keeps a run of pictures from covering one another while the text doesn't move on. With
        // the element's bottom at 3000 the place is 3210, but if the last item ended at 5000 it is
        // 5000.
        const int y = std::max(TargetElementBottom() + kTableGap, s.lastBottom);
        CSize total;
        pageSet->GetTotalSize(&total);
        // BoardOf can't be null here, because pageSet was reached through the same board.
        const int left = x != 0 ? std::clamp(x, -kMaxExtent, kMaxExtent)
                                : (MmToTwips(BoardOf(s.document)->m_nPageWidth) - w) / 2;
        const int page = left + MmToTwips(BoardOf(s.document)->m_nLeftMargin);
        item->SetRect(page, y, page + w, y + h);
    }
    // Add takes over the item, so a plain pointer is kept for the calls that follow. The bottom is
    // read after OnCreated and becomes the lower limit for the next item.
    CImageItem* added = item.get();
    pageSet->GetItems()->Add(std::move(item));
    added->OnCreated();
    DeleteFileForce(path);
    added->GetBoundRect(&bound);
    s.lastBottom = bound.bottom;
}

// ---- Tables -----------------------------------------------------------------------------

void CImportSink::DiscardTable() {
    // The current cell belongs to the table, so its pointer must go too, or Receiver would hand
    // out a deleted block.
    delete s.table;
    s.table = nullptr;
    s.cell = nullptr;
    s.cellPos = 0;
}

BOOL CImportSink::BeginTable(int rows, int columns, const int* widths) {
    // These tests come before DiscardTable, so a refused table leaves a pending one and its
    // current cell as they were.
    if (rows < 1 || columns < 1 || rows >= CTableModel::kMaxRows ||
        columns >= CTableModel::kMaxColumns || (rows == 1 && columns == 1))
        return FALSE;
    CWordPageSet* pageSet = PageSetOf(s.document);
    CIkoDoc* document = s.document;
    if (!document)
        return FALSE;
    // The cell of a discarded table goes with it.
    DiscardTable();
    // Without a page set the table has no parent, yet its cells can still take content. EndTable
    // then leaves it pending, and it is deleted with the session or by the next BeginTable.
    auto item = std::make_unique<CTableItem>(
        document, pageSet ? static_cast<CBoardObject*>(pageSet->GetItems()) : nullptr);
    item->SetId(NextObjectName());
    // The item's own model is built again (a new one would cost a second empty grid).
    CTableModel* model = item->GetModel();
    std::vector<int> clamped(static_cast<size_t>(columns), CTableModel::kDefaultColumnWidth);
    // widths, when given, must hold one entry for each column; otherwise every column keeps the
    // default width.
    if (widths) {
        for (int i = 0; i < columns; ++i)
            clamped[static_cast<size_t>(i)] = std::clamp(widths[i], 1, kMaxExtent);
    }
    model->Build(rows, columns, clamped.data());
    model->ForgetKept();
    // From here the state owns the table through a plain pointer, until EndTable or DiscardTable
    // takes it.
    s.table = item.release();
    return TRUE;
}

void CImportSink::MergeRowCells(int row, const std::vector<char>& flags) {
    if (!s.table || row < 0 || row >= s.table->GetModel()->GetRowCount())
        return;
    // MergeRowByFlags gets a pointer without a length, so the flags are fitted to the column count
    // first: {0, 1} in a table of four columns becomes {0, 1, 0, 0}, and surplus flags are cut
    // off.
    std::vector<char> padded(static_cast<size_t>(s.table->GetModel()->GetColumnCount()), 0);
    std::copy_n(flags.begin(), std::min(flags.size(), padded.size()), padded.begin());
    s.table->GetModel()->MergeRowByFlags(row, padded.data());
}

void CImportSink::SelectCell(int row, int column, BYTE alignment, BYTE verticalAlignment,
                             BYTE mergeUp) {
    if (!s.table)
        return;
    CTableModel* model = s.table->GetModel();
    // A position outside the grid changes nothing, so content goes on into the cell selected
    // before.
    if (row < 0 || column < 0 || row >= model->GetRowCount() || column >= model->GetColumnCount())
        return;
    s.cell = model->ImportCell(row, column, alignment, verticalAlignment, mergeUp);
    // Content starts at the cell's beginning, also when the same cell is selected again.
    s.cellPos = 0;
}

void CImportSink::EndTable() {
    CWordPageSet* pageSet = PageSetOf(s.document);
    if (!s.table || !pageSet)
        return;
    // The order matters: the text must be laid out before a bottom is read from it, and the model
    // must be laid out before the table takes its size, which the placing below uses.
    LayoutAddedText(pageSet);
    CTableModel* model = s.table->GetModel();
    model->Relayout(TRUE);
    s.table->TakeModelSize();
    const CSize size = s.table->GetSize();
    // A file import, or a paste without a target, puts the table below all content; a paste with a
    // target puts it below the insertion point or the last item, whichever is lower.
    int y = pageSet->GetContentBottom();
    if (s.mode == modePaste && s.target)
        y = std::max(TargetElementBottom() + kTableGap, s.lastBottom);
    CFlowRegion region;
    pageSet->GetPageTextRegions(&region, 0);
    // Centred in the first page's text region: from 1000 to 9000, a table 6000 wide starts at 1000
    // + 2000 / 2 = 2000. A table wider than the region sticks out equally on both sides.
    const int x = region.left + (region.right - region.left - size.cx) / 2;
    s.table->SetRect(x, y, x + size.cx, y + size.cy);
    std::unique_ptr<CTableItem> item(s.table);
    // Cleared before Add, so that the session's end can't delete a table the page now owns. With
    // the cell cleared as well, later content goes to the target again.
    s.table = nullptr;
    s.cell = nullptr;
    s.cellPos = 0;
    CTableItem* added = item.get();
    pageSet->GetItems()->Add(std::move(item));
    CRect bound;
    added->GetBoundRect(&bound);
    s.lastBottom = bound.bottom;
}
