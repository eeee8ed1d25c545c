/*
 * Decides whether the two sides of a twin session hold and show the same thing. Documents are
 * compared first as serialized bytes, with locally made names replaced by running numbers, then by
 * page count, then by the pixels of their rendered pages. Web pages have separate checks for
 * address, scroll position and ink overlay. The comparisons report the first mismatch they meet in
 * a Difference, and an empty text in it means that none was found.
 */
#include "host/TwinCompare.h"

#include "documents/document/HtmlDoc.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/HtmlInkWnd.h"
#include "documents/views/HtmlViewExt.h"
#include "frame/IkoMain.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/Units.h"
#include "objects/items/GroupItem.h"
#include "platform/Archive.h"
#include "platform/Bitmap.h"
#include "platform/MemFile.h"
#include "platform/WebBrowser.h"

namespace twin {

namespace {

constexpr int kGuidLength = 36;
// A wide counted string of 36 characters: 0xFF, 0xFFFE, the length byte.
constexpr unsigned char kWideHead[] = {0xFF, 0xFE, 0xFF, kGuidLength};

// Null when the document is null or of another kind, such as a web page; callers use that to tell
// boards apart.
CWordDoc* BoardOf(CIkoDoc* document) {
    return dynamic_cast<CWordDoc*>(document);
}

// Accepts only the lower-case form with dashes after 8, 12, 16 and 20 digits, that is at indices
// 8, 13, 18 and 23. A name with upper-case letters is not recognised and so keeps its bytes in the
// stored form.
bool IsGuidText(const QString& text) {
    if (text.size() != kGuidLength)
        return false;
    for (int k = 0; k < kGuidLength; ++k) {
        const QChar c = text[k];
        const bool dash = k == 8 || k == 13 || k == 18 || k == 23;
        if (dash ? c != u'-' : !(c.isDigit() || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

// Goes down into groups at any depth, so that the id of a grouped item is collected as well as
// that of the group itself.
void CollectIds(CItemList& list, QSet<QString>* ids) {
    for (int i = 0; i < list.GetCount(); ++i) {
        CBoardItem* item = list.GetAt(i);
        ids->insert(item->GetId().ToQString());
        if (auto* group = dynamic_cast<CGroupItem*>(item))
            CollectIds(group->GetMembers(), ids);
    }
}

} // namespace

namespace {

// A web page: its address, its title and its ink.
QByteArray WebForm(CHtmlDoc* page) {
    // The archive is closed and gone before the buffer is read, so that nothing it still holds is
    // missing from the bytes. The returned array is a deep copy and outlives the file.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << page->GetUrl() << page->GetTitle();
        page->GetPageSet()->GetInkStrokes()->Store(ar);
        ar.Close();
    }
    return QByteArray(reinterpret_cast<const char*>(file.GetBuffer()),
                      static_cast<qsizetype>(file.GetLength()));
}

} // namespace

// The bytes on which two documents are compared. A document that is neither a web page nor a board
// with a page set gives an empty array, so two such documents count as equal.
QByteArray StoredForm(CIkoDoc* document) {
    if (auto* page = dynamic_cast<CHtmlDoc*>(document))
        return WebForm(page);
    CWordDoc* board = BoardOf(document);
    if (!board || !board->GetWordPageSet())
        return QByteArray();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // The page layout goes in ahead of the page set, so a differing margin or column setting
        // shows up as a difference in the first bytes.
        ar << board->m_nPageWidth << board->m_nPageHeight << board->m_nLeftMargin
           << board->m_nTopMargin << board->m_nRightMargin << board->m_nBottomMargin
           << board->m_nColumnCount << board->m_nColumnSpacing;
        board->GetWordPageSet()->Store(ar, 2);
        ar.Close();
    }
    return QByteArray(reinterpret_cast<const char*>(file.GetBuffer()),
                      static_cast<qsizetype>(file.GetLength()));
}

// Makes names that each side generated for itself comparable by numbering them in order of first
// appearance: the names A, B, A become 1, 2, 1 on either side, whatever A and B were. Names in
// keep stay as they are, so a mismatch in those still counts. The replacement is as long as the
// original, which leaves the form's size and its byte offsets unchanged.
QByteArray NumberLocalNames(QByteArray form, const QSet<QString>& keep) {
    QStringList seen;
    const QByteArray head(reinterpret_cast<const char*>(kWideHead), sizeof kWideHead);
    const int textBytes = 2 * kGuidLength;
    // A match needs the 4 head bytes and 72 bytes of text, 36 characters of two bytes; the bound
    // keeps a head near the end from being read past the form.
    for (qsizetype at = form.indexOf(head); at >= 0 && at + 4 + textBytes <= form.size();
         at = form.indexOf(head, at + 1)) {
        const QString text = QString::fromUtf16(
            reinterpret_cast<const char16_t*>(form.constData() + at + 4), kGuidLength);
        // The head bytes may also stand before other text or turn up by chance; the search then
        // goes on from the next byte.
        if (!IsGuidText(text) || keep.contains(text))
            continue;
        qsizetype number = seen.indexOf(text);
        if (number < 0) {
            seen.append(text);
            number = seen.size() - 1;
        }
        // The fixed part has 24 characters and the number is padded to 12, which makes 36 again:
        // the first name found ends in 000000000001.
        const QString replacement =
            QStringLiteral("00000000-0000-0000-0000-%1").arg(number + 1, 12, 10, QLatin1Char('0'));
        for (int k = 0; k < kGuidLength; ++k) {
            // Characters are written as UTF-16 with the low byte first; the replacement is plain
            // ASCII, so the high byte is zero.
            form[at + 4 + 2 * k] = static_cast<char>(replacement[k].unicode());
            form[at + 5 + 2 * k] = 0;
        }
        // Moves to the last byte of the name, 75 past the head's start; the loop's own + 1 then
        // resumes the search right behind it.
        at += 3 + textBytes;
    }
    return form;
}

// Empty for anything but a board, so on a web page no name is kept from being numbered.
QSet<QString> ItemIds(CIkoDoc* document) {
    QSet<QString> ids;
    if (CWordDoc* board = BoardOf(document))
        CollectIds(*board->GetWordPageSet()->GetItems(), &ids);
    return ids;
}

// Zero for anything but a board, which makes CompareDocuments skip rendering for web pages.
int PageCount(CIkoDoc* document) {
    CWordDoc* board = BoardOf(document);
    return board ? board->GetWordPageSet()->GetPageCount() : 0;
}

// Draws one page, with its header and footer, at scale 1.0 on a white bitmap of just the page's
// size. The page index counts from 0. The image is null when the document is no board or the page
// has no area.
QImage RenderPage(CIkoDoc* document, int page) {
    CWordDoc* board = BoardOf(document);
    if (!board)
        return QImage();
    CWordPageSet* pageSet = board->GetWordPageSet();
    CRect twips;
    pageSet->GetPageRect(&twips, page);
    // This one-pixel context serves only to convert units; the real target can be made only once
    // the page's pixel size is known.
    CMemoryDC dc(1, 1, 0xFFFFFF);
    const CRect pixels =
        TwipsToPixelsRect(&dc, 1.0, twips.left, twips.top, twips.right, twips.bottom);
    if (pixels.Width() <= 0 || pixels.Height() <= 0)
        return QImage();
    CMemoryDC target(pixels.Width(), pixels.Height(), 0xFFFFFF);
    // The negative offsets bring the page's corner to the bitmap's origin: a page whose pixels
    // start at y = 1200 is drawn with offset -1200.
    pageSet->DrawPages(&target, 1.0, -pixels.left, -pixels.top, 0, twips, TRUE);
    board->DrawHeaderFooter(&target, page, 1.0, -pixels.left, -pixels.top);
    // A shared copy: the pixels outlive the context, and copying every page of every
    // checkpoint cost more than drawing them.
    return target.GetBitmap()->Image();
}

// Null when the frame has no web view or overlay, or when the overlay currently belongs to another
// frame. Two null images compare equal, while a null one differs from a real one, so an overlay
// present on one side only is noticed.
QImage OverlayImage(CIkoMain* frame) {
    CHtmlViewExt* view = frame ? frame->GetHtmlView() : nullptr;
    CHtmlInkWnd* overlay = view ? view->GetInkWnd() : nullptr;
    if (!overlay || overlay->GetMainFrame() != frame)
        return QImage();
    return overlay->grab().toImage();
}

// Finds no difference when either side has no web view. Fragments are dropped first, so addresses
// that differ only behind the # count as the same page.
Difference CompareWebAddresses(CIkoMain* left, CIkoMain* right) {
    Difference difference;
    CHtmlViewExt* views[2] = {left ? left->GetHtmlView() : nullptr,
                              right ? right->GetHtmlView() : nullptr};
    if (!views[0] || !views[1])
        return difference;
    QUrl shown[2];
    for (int side : {0, 1})
        shown[side] = views[side]->GetBrowser()->GetUrl().adjusted(QUrl::RemoveFragment);
    if (shown[0] != shown[1])
        difference.what = QStringLiteral("the web page shows %1 on the left, %2 on the right")
                              .arg(shown[0].toString(), shown[1].toString());
    return difference;
}

Difference CompareWebViews(CIkoMain* left, CIkoMain* right) {
    Difference difference;
    CHtmlViewExt* views[2] = {left ? left->GetHtmlView() : nullptr,
                              right ? right->GetHtmlView() : nullptr};
    if (!views[0] || !views[1])
        return difference;
    // What each side's browser shows, and where its view and overlay keep the page.
    const int shown[2] = {qRound(views[0]->GetBrowser()->GetScrollPosition().y()),
                          qRound(views[1]->GetBrowser()->GetScrollPosition().y())};
    if (shown[0] != shown[1]) {
        difference.what = QStringLiteral("the web page shows position %1 on the left, %2 on "
                                         "the right")
                              .arg(shown[0])
                              .arg(shown[1]);
        return difference;
    }
    if (views[0]->GetScrollY() != views[1]->GetScrollY()) {
        difference.what = QStringLiteral("the web page is scrolled to %1 on the left, %2 on the "
                                         "right")
                              .arg(views[0]->GetScrollY())
                              .arg(views[1]->GetScrollY());
        return difference;
    }
    // Grabbed only once both positions agree, since overlays over differently scrolled pages would
    // differ for that reason alone.
    const QImage l = OverlayImage(left);
    const QImage r = OverlayImage(right);
    if (l != r) {
        difference.what = QStringLiteral("the ink overlays over the web page differ");
        difference.left = l;
        difference.right = r;
    }
    return difference;
}

Difference CompareStoredForms(CIkoDoc* left, CIkoDoc* right) {
    Difference difference;
    // The ids of both sides are kept. An item that exists on one side only therefore keeps its
    // real id in the form and is not hidden behind a number.
    QSet<QString> ids = ItemIds(left);
    ids.unite(ItemIds(right));
    const QByteArray a = NumberLocalNames(StoredForm(left), ids);
    const QByteArray b = NumberLocalNames(StoredForm(right), ids);
    if (a != b) {
        // Finds the first differing byte; when one form is the beginning of the other, this is the
        // length of the shorter one.
        qsizetype at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at])
            ++at;
        difference.what = QStringLiteral("the stored forms differ at byte %1 (%2 and %3 bytes)")
                              .arg(at)
                              .arg(a.size())
                              .arg(b.size());
    }
    return difference;
}

// Pages are rendered only when the stored forms and the page counts agree, so a pixel difference
// reported here means that equal content was drawn differently. Pages are taken in order and the
// first mismatch ends the comparison.
Difference CompareDocuments(CIkoDoc* left, CIkoDoc* right) {
    Difference difference = CompareStoredForms(left, right);
    if (!difference.what.isEmpty())
        return difference;
    const int pages = PageCount(left);
    if (pages != PageCount(right)) {
        difference.what = QStringLiteral("%1 pages on the left, %2 on the right")
                              .arg(pages)
                              .arg(PageCount(right));
        return difference;
    }
    for (int page = 0; page < pages; ++page) {
        const QImage l = RenderPage(left, page);
        const QImage r = RenderPage(right, page);
        if (l == r)
            continue;
        // The stored index counts from 0, while the messages count pages from 1.
        difference.page = page;
        difference.left = l;
        difference.right = r;
        // Unequal sizes must return here, because the scan below uses the left image's bounds to
        // read both.
        if (l.size() != r.size()) {
            difference.what = QStringLiteral("page %1 is %2 x %3 pixels on the left, %4 x %5 on "
                                             "the right")
                                  .arg(page + 1)
                                  .arg(l.width())
                                  .arg(l.height())
                                  .arg(r.width())
                                  .arg(r.height());
            return difference;
        }
        // Scans row by row from the top, so the pixel named is the leftmost one in the highest
        // differing row.
        for (int y = 0; y < l.height(); ++y) {
            for (int x = 0; x < l.width(); ++x) {
                if (l.pixel(x, y) != r.pixel(x, y)) {
                    difference.what = QStringLiteral("page %1 differs at pixel (%2, %3)")
                                          .arg(page + 1)
                                          .arg(x)
                                          .arg(y);
                    return difference;
                }
            }
        }
    }
    return difference;
}

} // namespace twin
