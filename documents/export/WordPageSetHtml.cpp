// The board page as the body of a web page: its laid-out lines and, among them, its items.
#include "documents/pageset/WordPageSet.h"

#include "documents/export/HtmlWriter.h"
#include "objects/gdi/Units.h"
#include "objects/items/BoardItem.h"
#include "platform/DC.h"
#include "richtext/elements/InlineElement.h"

namespace {

// The topmost item not yet written and its bounds.
CBoardItem* NextItem(CWordPageSet* pageSet, CRect* bound) {
    CBoardItem* item = pageSet->FindTopItem();
    if (item)
        item->GetBoundRect(bound);
    return item;
}

} // namespace

BOOL CWordPageSet::WriteHtmlBody(CArchive& ar, const CString& pictureFolder, const CString& name,
                                 int* counter) {
    for (int i = 0; i < m_itemList.GetCount(); ++i)
        m_itemList.GetAt(i)->m_bExported = FALSE;
    CDC desktop;
    desktop.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    CRect text;
    GetPageTextRect(&text, 0);
    const CRect pixels =
        TwipsToPixelsRect(&desktop, 1.0, text.left, text.top, text.right, text.bottom);
    CString openTable;
    openTable.Format(u"<TABLE border=0 width=%dpx>\n", pixels.Width() + 10);

    CHtmlWriter writer(m_pDocument, this, &ar, &desktop, name, pictureFolder);
    writer.Write(openTable);
    CParaFormat format = FindParagraphFormat(0);
    BOOL firstLine = TRUE;
    CRect bound;
    CBoardItem* top = NextItem(this, &bound);
    int index = 0;
    while (index < GetCount()) {
        BOOL ended = FALSE;
        if (top && IsItemBefore(bound, GetElement(index))) {
            writer.Write(u"</TABLE>\n");
            ended = writer.WriteTextBox(&index, counter, &firstLine, top, text, pixels);
            writer.Write(openTable);
            top->m_bExported = TRUE;
            top = NextItem(this, &bound);
        } else {
            ended = writer.WriteParagraph(format, &index, counter, firstLine);
            firstLine = ended;
        }
        if (ended && index < GetCount()) {
            format = FindParagraphFormat(index);
            firstLine = TRUE;
        }
    }
    writer.Write(u"</TABLE>");
    for (; top; top = NextItem(this, &bound)) {
        top->ExportHtml(&writer, counter);
        top->m_bExported = TRUE;
    }
    return writer.GetFailedPictures() == 0;
}
