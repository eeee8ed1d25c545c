// What expect-same compares of the two sides: every open document's stored form, byte for byte,
// and its pages drawn off-screen at scale 1, pixel for pixel.
//
// The stored form of a board document is its page setup (paper width and height, the four
// margins in millimetres, column count and spacing: eight 32-bit values, the order an undo
// snapshot writes them in) followed by the page set's working form (schema 2: the text with
// its caret and formats, the items, the ink). In it, the names that each side gives its own
// text blocks and paragraph marks (fresh GUID texts) differ by design; they are compared as the
// order in which they first appear. Item ids travel with the commands and are compared as
// they are. The stored form of a web page is its address, its title and its ink's stored
// form; the address each side's browser shows is compared for every web page, and the web
// page shown also as the two overlays over it are drawn.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSet>
#include <QString>

class CIkoDoc;
class CIkoMain;

namespace twin {

// Empty for a document without a board page.
QByteArray StoredForm(CIkoDoc* document);
// The GUID texts of a stored form that are not in keep, numbered in the order they first
// appear ("00000000-0000-0000-0000-000000000001", ...); the length stays the same.
QByteArray NumberLocalNames(QByteArray form, const QSet<QString>& keep);
// The ids of every item of a board page, inside groups too.
QSet<QString> ItemIds(CIkoDoc* document);
int PageCount(CIkoDoc* document);
// One page of a board document: paper, text, items and ink at scale 1.
QImage RenderPage(CIkoDoc* document, int page);

// Empty when the documents are the same; else where they first differ. The differing pages
// are returned for writing out.
struct Difference {
    QString what;
    int page = -1;
    QImage left;
    QImage right;
};
Difference CompareDocuments(CIkoDoc* left, CIkoDoc* right);
// The stored forms only, without drawing a page: the first byte where they differ.
Difference CompareStoredForms(CIkoDoc* left, CIkoDoc* right);
// The addresses the browsers of two web frames show, without the place in the page (the scroll
// positions compare that). Empty when they are the same or either frame holds no web page.
Difference CompareWebAddresses(CIkoMain* left, CIkoMain* right);
// The web pages two frames show: their scroll positions, and their ink overlays pixel for
// pixel. Empty when either frame shows no web page.
Difference CompareWebViews(CIkoMain* left, CIkoMain* right);
// The overlay over a web frame as drawn, or a null image while it lies over another frame.
QImage OverlayImage(CIkoMain* frame);

} // namespace twin
