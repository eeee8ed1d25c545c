// The board page as the body of an RTF file: its font and colour tables, and the page text
// with the page items placed among its elements by their positions.
#include "documents/pageset/WordPageSet.h"

#include "objects/boxes/TableItem.h"
#include "objects/boxes/TextBoxItem.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/RtfColorTable.h"
#include "richtext/text/RtfFontTable.h"
#include "richtext/text/RtfRunState.h"

namespace {

// Faces every export's font table starts with, Western ones first.
constexpr const char16_t* kWesternFaces[] = {u"Times New Roman", u"Arial", u"Lucida Sans Unicode",
                                             u"Symbol"};
constexpr const char16_t* kChineseFace = u"SimSun";

// The text blocks the export's tables are built from: those of table cells and text boxes.
template <typename Visit>
void ForEachExportedText(CItemList* items, Visit visit) {
    for (int i = 0; i < items->GetCount(); ++i) {
        CBoardItem* item = items->GetAt(i);
        if (item->IsTable())
            visit(static_cast<CTableItem*>(item)->GetModel(), nullptr);
        else if (item->IsTextBox())
            visit(nullptr, static_cast<CTextBoxItem*>(item)->GetText());
    }
}

} // namespace

void CWordPageSet::WriteRtfFontTable(FILE* file, CRtfFontTable& fonts) {
    for (const char16_t* face : kWesternFaces)
        fonts.AddFont(face, 1);
    fonts.AddFont(kChineseFace, 0);
    CollectRtfFonts(&fonts);
    ForEachExportedText(&m_itemList, [&fonts](CTableModel* table, CTextBlock* text) {
        if (table)
            table->CollectRtfFonts(&fonts);
        if (text)
            text->CollectRtfFonts(&fonts);
    });
    fonts.Write(file);
}

void CWordPageSet::WriteRtfColorTable(FILE* file, CRtfColorTable& colors) {
    colors.AddColor(0);
    CollectRtfColors(&colors);
    ForEachExportedText(&m_itemList, [&colors](CTableModel* table, CTextBlock* text) {
        if (table)
            table->CollectRtfColors(&colors);
        if (text)
            text->CollectRtfColors(&colors);
    });
    colors.Write(file);
}

BOOL CWordPageSet::WriteRtfBody(FILE* file, CRtfFontTable& fonts, CRtfColorTable& colors) {
    const int count = GetCount();
    if (count == 0)
        return TRUE;
    for (int i = 0; i < m_itemList.GetCount(); ++i)
        m_itemList.GetAt(i)->m_bExported = FALSE;
    BOOL complete = TRUE;
    // Shapes are placed relative to the paper (\shpbxpage, \shpbypage): their offset from the
    // top-left corner of the page that holds them, as the board shows them.
    auto writeItem = [&](CBoardItem* item, const CRect& page) {
        complete &= item->ExportRtfShape(file, page.left, page.top, &fonts, &colors) != 0;
        item->m_bExported = TRUE;
    };

    CIkoDoc* document = GetDocument();
    CRtfRunState run;
    WriteRtfParagraphFormat(file, 0);
    WriteRtfRunReset(file, document, &fonts, &colors, GetElement(0), &run);
    // The topmost unwritten item and its bounds, found again only after it was written.
    CBoardItem* top = FindTopItem();
    CRect topBound;
    if (top)
        top->GetBoundRect(&topBound);
    for (int i = 0; i < count; ++i) {
        CInlineElement* e = GetElement(i);
        CRect page;
        if (top && IsItemBefore(topBound, e) && PageFromPoint(&page, e->m_x, e->GetY())) {
            while (top && page.PtInRect(topBound.TopLeft())) {
                writeItem(top, page);
                if ((top = FindTopItem()) != nullptr)
                    top->GetBoundRect(&topBound);
            }
        }
        const WORD kind = e->GetKind();
        if (kind == kElemParagraph || kind == kElemPageBreak) {
            std::fputs(kind == kElemParagraph ? "\n\\par\n" : "\n\\page\n", file);
            if (i + 1 < count) {
                WriteRtfParagraphFormat(file, i + 1);
                WriteRtfRunReset(file, document, &fonts, &colors, GetElement(i + 1), &run);
            }
        } else if (kind == kElemEndOfText) {
            std::fputs("\n\\par", file);
        } else {
            complete &= WriteRtfElement(file, e, &fonts, &colors, &run);
        }
    }
    for (; top; top = FindTopItem()) {
        top->GetBoundRect(&topBound);
        CRect page;
        if (!PageFromPoint(&page, topBound.left, topBound.top))
            GetPageRect(&page, 0);
        writeItem(top, page);
    }
    return complete;
}
