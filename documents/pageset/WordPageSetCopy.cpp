// Cutting and copying on a board page. Copying is local (the peer is not told); a cut is
// repeated on the peer by the frame's menu command, whose replay deletes without touching the
// peer's clipboard.
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/boxes/TableItem.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/Units.h"
#include "objects/pictures/codecs/ImageLimits.h"
#include "objects/shapes/ShapeItem.h"
#include "platform/Archive.h"
#include "platform/Bitmap.h"
#include "platform/Clipboard.h"
#include "platform/EnhMetaFile.h"
#include "platform/MemFile.h"
#include "platform/TextFile.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/RtfColorTable.h"
#include "richtext/text/RtfFontTable.h"

#include <QImage>

namespace {

// What a copy of one selected item takes (CBoardItem::GetCopyMode).
enum CopyKind { copyNothing = 0, copyText = 1, copyItem = 2, copyCells = 3, copyTable = 4 };

// Used for all four margins of copied cells, where the other RTF copies take the document's own
// margins.
constexpr int kCellMarginMm = 10;
// The metafile leaves this much room (twips) around the copied items.
constexpr int kPictureBorder = 100;

} // namespace

// Several selected items can be copied without asking them, a single one decides through its copy
// mode, and with none selected it comes down to selected text in the active block of a Word
// document.
BOOL CWordPageSet::CanCopy() {
    const int selected = m_itemList.GetSelectedCount();
    if (selected > 1)
        return TRUE;
    if (selected == 1)
        return m_itemList.GetSelectedAt(0)->GetCopyMode() != copyNothing;
    CTextBlock* text = GetActiveTextBlock();
    return m_pDocument && m_pDocument->IsWordDoc() && text && text->HasSelection();
}

BOOL CWordPageSet::CanCut() {
    return CanCopy();
}

BOOL CWordPageSet::Cut() {
    if (!CanCut())
        return FALSE;
    // Copy has to run before Delete, since it reads the very selection that Delete removes.
    Copy();
    Delete();
    m_pDocument->SetModifiedFlag();
    return TRUE;
}

// The peer deletes what the sender cut; the paste offset a copy of items sets is set alike, so
// both sides keep the same page state.
void CWordPageSet::ReplayCut() {
    if (!CanCut())
        return;
    // This is asked before Delete, because the answer depends on the selected items, which are
    // gone afterwards.
    if (CopiesBlock())
        GetPageAttributes()->m_szPasteOffset = CSize(200, 200);
    Delete();
    m_pDocument->SetModifiedFlag();
}

// Tells whether Copy would go through CopyItemsAsBlock for the current selection, so it has to
// agree with the switch there: a mode that starts or stops writing a block must change in both, or
// the paste offsets of the two sides drift apart. copyCells is left out because it writes a unit,
// not a block.
BOOL CWordPageSet::CopiesBlock() {
    const int selected = m_itemList.GetSelectedCount();
    if (selected != 1)
        return selected > 1;
    const int kind = m_itemList.GetSelectedAt(0)->GetCopyMode();
    return kind == copyItem || kind == copyTable;
}

// The selection decides which helpers run, and each adds its own format to the one open clipboard,
// so a paste target can take the richest format it knows.
BOOL CWordPageSet::Copy() {
    CClipboard clipboard;
    if (!clipboard.IsOpen())
        return FALSE;
    // Emptied before the first helper runs, so no format of an earlier copy stays beside the new
    // ones.
    clipboard.Empty();
    const int selected = m_itemList.GetSelectedCount();
    if (selected == 0) {
        if (m_pDocument && m_pDocument->IsWordDoc()) {
            CopyTextNative(clipboard);
            CopyTextPlainAndRtf(clipboard);
        }
    } else if (selected > 1) {
        CopyItemsAsBlock(clipboard);
        CopyItemsAsPicture(clipboard);
    } else {
        CBoardItem* item = m_itemList.GetSelectedAt(0);
        switch (item->GetCopyMode()) {
        case copyText:
            CopyTextNative(clipboard);
            CopyTextPlainAndRtf(clipboard);
            break;
        case copyItem:
            CopyItemsAsBlock(clipboard);
            CopyItemsAsPicture(clipboard);
            break;
        case copyCells:
            CopyItemAsUnit(clipboard, item);
            CopyCellsAsRtf(clipboard, item);
            CopyItemsAsPicture(clipboard);
            break;
        case copyTable:
            CopyItemsAsBlock(clipboard);
            CopyTableAsRtf(clipboard, item);
            CopyItemsAsPicture(clipboard);
            break;
        default:
            break;
        }
    }
    // The helpers report nothing back: a format that could not be made is simply absent, and the
    // result is that of closing the clipboard.
    return clipboard.Close();
}

void CWordPageSet::CopyTextNative(CClipboard& clipboard) {
    CTextBlock* text = GetActiveTextBlock();
    if (!text || !text->HasSelection())
        return;
    std::vector<BYTE> bytes = text->CopySelection();
    if (!bytes.empty())
        clipboard.SetData(RegisterClipboardFormat(u"IKOBOARD-REMOTE-TEXT"), std::move(bytes));
}

void CWordPageSet::CopyTextPlainAndRtf(CClipboard& clipboard) {
    CTextBlock* text = GetActiveTextBlock();
    if (!text)
        return;
    const CString plain = text->GetSelectedText();
    // One unit more than the text holds, for the closing zero: "AB" takes 3 units, 6 bytes. The
    // vector starts out zeroed, so the loop need not write that last unit.
    std::vector<BYTE> unicode(static_cast<size_t>(plain.GetLength() + 1) * 2, 0);
    for (int i = 0; i < plain.GetLength(); ++i) {
        // CF_UNICODETEXT is UTF-16 with the low byte first, so 0x4E2D is stored as 2D 4E.
        unicode[static_cast<size_t>(i) * 2] = static_cast<BYTE>(plain[i]);
        unicode[static_cast<size_t>(i) * 2 + 1] = static_cast<BYTE>(plain[i] >> 8);
    }
    clipboard.SetData(CF_UNICODETEXT, std::move(unicode));
    // RTF only for a selection in the block's own text, not inside a nested group.
    CTextPosition lifted = text->GetCaret();
    // Only the copy is lifted and the caret stays where it is. A changed index or block string
    // means that the caret was nested, and the plain text set above then stands without RTF.
    text->LiftToTopLevel(&lifted);
    if (lifted.m_nIndex != text->GetCaret().m_nIndex ||
        lifted.m_strBlock != text->GetCaret().m_strBlock)
        return;
    auto* board = static_cast<CWordDoc*>(m_pDocument);
    // The rectangle only carries four distances from the page's edges, in twips; its width and
    // height mean nothing.
    const CRect margins(MmToTwips(board->m_nLeftMargin), MmToTwips(board->m_nTopMargin),
                        MmToTwips(board->m_nRightMargin), MmToTwips(board->m_nBottomMargin));
    std::vector<BYTE> rtf = WriteClipboardRtf(
        margins, [text](FILE* file, CRtfFontTable& fonts, CRtfColorTable& colors) {
            return text->WriteRtfSelection(file, &fonts, &colors);
        });
    if (!rtf.empty())
        clipboard.SetData(RegisterClipboardFormat(u"Rich Text Format"), std::move(rtf));
}

// Writes the RTF frame (header, font and colour tables, page setup, closing brace) and lets body
// fill in the content. The result is empty when the buffer cannot be opened or a write failed, and
// callers then leave the format out. What body returns is not looked at.
std::vector<BYTE> CWordPageSet::WriteClipboardRtf(
    const CRect& margins, const std::function<BOOL(FILE*, CRtfFontTable&, CRtfColorTable&)>& body) {
    auto* board = static_cast<CWordDoc*>(m_pDocument);
    std::string text;
    std::FILE* file = OpenTextBufferForWriting(&text);
    if (!file)
        return {};
    std::fputs("{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052\n", file);
    CRtfFontTable fonts;
    CRtfColorTable colors;
    // RTF wants both tables ahead of the content that refers to them, and body gets the same two
    // objects, so that its font and colour numbers match what was written here.
    WriteRtfFontTable(file, fonts);
    WriteRtfColorTable(file, colors);
    // The page size is converted from millimetres here, while the margins arrive in twips already.
    // No space follows \gutter0, so body has to begin with a backslash, a brace or a line break; a
    // digit would be read as part of the number.
    std::fprintf(file, "\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d\\gutter0",
                 MmToTwips(board->m_nPageWidth), MmToTwips(board->m_nPageHeight),
                 static_cast<int>(margins.left), static_cast<int>(margins.right),
                 static_cast<int>(margins.top), static_cast<int>(margins.bottom));
    body(file, fonts, colors);
    std::fputs("}\n", file);
    // The error state is read while the stream still exists, and the text only after fclose, which
    // flushes what is still buffered.
    const bool good = std::ferror(file) == 0;
    std::fclose(file);
    if (!good)
        return {};
    return std::vector<BYTE>(text.begin(), text.end());
}

void CWordPageSet::CopyItemsAsBlock(CClipboard& clipboard) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CSize total;
        GetTotalSize(&total);
        const int count = m_itemList.GetSelectedCount();
        const CRect bounds = m_itemList.GetSelectedBounds();
        // This order is the format: whoever reads the block must take the fields in the same
        // sequence and types, then count items.
        ar << GetPageSetName() << NewGuidName() << static_cast<int>(total.cx)
           << static_cast<int>(total.cy) << count << static_cast<int>(bounds.left)
           << static_cast<int>(bounds.top) << static_cast<int>(bounds.right)
           << static_cast<int>(bounds.bottom);
        for (int i = 0; i < count; ++i) {
            CBoardItem* item = m_itemList.GetSelectedAt(i);
            // The type, and for a shape its kind, go ahead of the item's own data, so that a
            // reader knows what to create before loading it.
            ar << item->GetType();
            if (item->IsShape())
                ar << static_cast<CShapeItem*>(item)->m_nKind;
            item->Store(ar, 3);
        }
        // Closed before the file's buffer is read below, so that nothing the archive still holds
        // is lost.
        ar.Close();
    }
    const BYTE* data = file.GetBuffer();
    clipboard.SetData(RegisterClipboardFormat(u"IKOBOARD-REMOTE-BLOCK"),
                      std::vector<BYTE>(data, data + file.GetLength()));
    // ReplayCut sets the same value without copying, so the two must change together.
    GetPageAttributes()->m_szPasteOffset = CSize(200, 200);
}

void CWordPageSet::CopyItemsAsPicture(CClipboard& clipboard) {
    const int count = m_itemList.GetSelectedCount();
    if (count == 0)
        return;
    const CRect bounds = m_itemList.GetSelectedBounds();
    // The border counts on both sides: bounds 1000 twips wide give a picture of 1200.
    const CPoint size = ::TwipsToPixelsPt(nullptr, 1.0, bounds.Width() + 2 * kPictureBorder,
                                          bounds.Height() + 2 * kPictureBorder);
    // Checked before the surface is created; a refused size costs only the picture, and the
    // formats already set remain.
    if (size.x <= 0 || size.y <= 0 || !IsImageSizeAllowed(size.x, size.y))
        return;
    // Moves the top left corner of the bounds to the border: with bounds.left at 500 the shift is
    // -400, so that item starts at 100.
    const CPoint origin =
        ::TwipsToPixelsPt(nullptr, 1.0, kPictureBorder - bounds.left, kPictureBorder - bounds.top);
    CMemoryDC surface(size.x, size.y, 0xFFFFFF);
    // Lower layers are drawn first, whatever the order of selection, so overlapping items cover
    // each other by layer; within one layer the selection order holds.
    for (int layer = 0; layer <= CBoardItem::kMaxLayer; ++layer) {
        for (int i = 0; i < count; ++i) {
            CBoardItem* item = m_itemList.GetSelectedAt(i);
            if (item->GetLayer() == layer)
                item->Draw(&surface, 1.0, origin.x, origin.y, 0, nullptr);
        }
    }
    surface.DeselectBitmap();
    CBitmap* bitmap = surface.GetBitmap();
    if (!bitmap)
        return;
    // The description: the program, then the title, each ending with a zero.
    std::u16string description = u"Vorna";
    // Added as a character of its own, because a zero written inside the literal would end the
    // string there and be dropped.
    description += u'\0';
    description += u"Board items";
    std::vector<BYTE> metafile = MakeEnhMetaFile(bitmap->Image(), CString(description));
    if (!metafile.empty())
        clipboard.SetData(CF_ENHMETAFILE, std::move(metafile));
    clipboard.SetPicture(bitmap->Image());
}

void CWordPageSet::CopyItemAsUnit(CClipboard& clipboard, CBoardItem* item) {
    std::vector<BYTE> unit = item->CopySelection();
    if (!unit.empty())
        clipboard.SetData(RegisterClipboardFormat(u"IKOBOARD-REMOTE-UNIT"), std::move(unit));
}

void CWordPageSet::CopyTableAsRtf(CClipboard& clipboard, CBoardItem* item) {
    auto* board = static_cast<CWordDoc*>(m_pDocument);
    const CRect margins(MmToTwips(board->m_nLeftMargin), MmToTwips(board->m_nTopMargin),
                        MmToTwips(board->m_nRightMargin), MmToTwips(board->m_nBottomMargin));
    const int left = MmToTwips(board->m_nLeftMargin);
    const int top = item->GetRect().top;
    // The item's own top goes along as the vertical position, but the page's left margin as the
    // horizontal one.
    std::vector<BYTE> rtf = WriteClipboardRtf(
        margins, [item, left, top](FILE* file, CRtfFontTable& fonts, CRtfColorTable& colors) {
            return item->ExportRtfShape(file, left, top, &fonts, &colors) != 0;
        });
    if (!rtf.empty())
        clipboard.SetData(RegisterClipboardFormat(u"Rich Text Format"), std::move(rtf));
}

void CWordPageSet::CopyCellsAsRtf(CClipboard& clipboard, CBoardItem* item) {
    // An item that is no table adds no RTF; the unit set before it and the picture after it are
    // unaffected.
    auto* table = dynamic_cast<CTableItem*>(item);
    if (!table)
        return;
    const int margin = MmToTwips(kCellMarginMm);
    CTableModel* model = table->GetModel();
    std::vector<BYTE> rtf = WriteClipboardRtf(
        CRect(margin, margin, margin, margin),
        [model](FILE* file, CRtfFontTable& fonts, CRtfColorTable& colors) {
            CCellPos topLeft;
            CCellPos bottomRight;
            model->GetSelectionRect(&topLeft, &bottomRight);
            return model->WriteRtfCells(file, &fonts, &colors, topLeft, bottomRight);
        });
    if (!rtf.empty())
        clipboard.SetData(RegisterClipboardFormat(u"Rich Text Format"), std::move(rtf));
}
