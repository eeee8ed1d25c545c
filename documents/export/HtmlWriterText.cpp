// The page text of the web-page export: one DIV per laid-out line, spans for the runs of one
// format, pictures for what HTML cannot show as text, and items with the text beside them.
#include "documents/export/HtmlWriter.h"

#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/Units.h"
#include "objects/items/BoardItem.h"
#include "objects/pictures/codecs/ImageLimits.h"
#include "platform/DC.h"
#include "richtext/elements/CharClass.h"
#include "richtext/elements/CharElement.h"
#include "richtext/text/TextMeasure.h"

#include <algorithm>

namespace {

// The right region of an item reaches this far past the text area.
constexpr int kRightRegionExtra = 105;

// Characters whose glyphs the browser's fonts may lack; they are shown as pictures.
constexpr std::pair<char16_t, char16_t> kPictureCodes[] = {
    {0x2032, 0x2033}, {0x203B, 0x203B}, {0x20A9, 0x20A9}, {0x2103, 0x2103}, {0x2109, 0x2109},
    {0x2121, 0x2121}, {0x212B, 0x212B}, {0x2190, 0x2190}, {0x2192, 0x2192}, {0x2196, 0x2199},
    {0x21D2, 0x21D2}, {0x21D4, 0x21D4}, {0x2200, 0x2200}, {0x2203, 0x2203}, {0x2207, 0x2208},
    {0x220B, 0x220B}, {0x220F, 0x220F}, {0x2211, 0x2211}, {0x221D, 0x221E}, {0x2220, 0x2220},
    {0x2223, 0x2223}, {0x2225, 0x2225}, {0x2227, 0x222C}, {0x222E, 0x222E}, {0x2234, 0x2235},
    {0x2237, 0x2237}, {0x223C, 0x223C}, {0x2248, 0x2248}, {0x224C, 0x224C}, {0x2252, 0x2252},
    {0x2260, 0x2261}, {0x2264, 0x2267}, {0x226A, 0x226B}, {0x226E, 0x226F}, {0x2282, 0x2283},
    {0x2286, 0x2287}, {0x2295, 0x2295}, {0x2299, 0x2299}, {0x22A5, 0x22A5}, {0x22BF, 0x22BF},
    {0x25A0, 0x25A1}, {0x25B2, 0x25B3}, {0x25B6, 0x25B6}, {0x25BC, 0x25BC}, {0x25C0, 0x25C0},
    {0x25C6, 0x25C7}, {0x25CB, 0x25CB}, {0x25CE, 0x25D1}, {0x25E2, 0x25E5}, {0x2640, 0x2640},
    {0x2642, 0x2642}, {0x266D, 0x266D}, {0x266F, 0x266F}};

bool IsPictureCode(char16_t c) {
    // Both ends of a range belong to it: 0x2197 is found in 0x2196 to 0x2199.
    return std::any_of(std::begin(kPictureCodes), std::end(kPictureCodes),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

// Character kinds written as their code.
bool IsTextKind(WORD kind) {
    // The ranges rest on the numeric order of the kind constants. A kind added inside one of them
    // is cast to CCharElement by WriteText, so it must be a character element.
    return (kind >= kElemLetter && kind <= kElemFullStop) ||
           (kind >= kElemCjk && kind <= kElemCjkClosing) || kind == kElemPinyin ||
           (kind >= kElemSymbolFace && kind <= kElemUnused24);
}

// One character as HTML text: markup characters as entities (the apostrophe too when asked),
// control characters, which HTML text cannot hold, as a space.
CString HtmlChar(char16_t c, bool apostrophe) {
    // Tabs and line ends fall under this as well; each becomes one space.
    if (c < 0x20)
        return CString(u" ");
    const char16_t text[] = {c, 0};
    return apostrophe ? CHtmlWriter::EscapeHtmlAttribute(text) : CHtmlWriter::EscapeHtml(text);
}

const char16_t* AlignmentStyle(BYTE align) {
    switch (align) {
    case CParaFormat::alignLeft:
        return u"text-align:left;";
    case CParaFormat::alignRight:
        return u"text-align:right;";
    case CParaFormat::alignCenter:
        return u"text-align:center;";
    case CParaFormat::alignJustify:
        return u"text-align:justify;";
    default:
        // Any other value leaves the alignment to the browser.
        return u"";
    }
}

// What a line's height adds to its largest font size, by line-spacing kind.
int LineSpacingExtra(int kind) {
    static const int kExtra[] = {0, 52, 105, 157, 210, 315};
    // Kinds outside 1 to 5 add nothing. The values are twips like the font size: size 210 with
    // kind 2 gives a line of 315, which is 21 pixels at 96 dots per inch.
    return kind >= 1 && kind <= 5 ? kExtra[kind] : 0;
}

bool IsWideSpace(const CInlineElement* e) {
    // Wider than half its height counts as a full-width space: width 120 at height 200 does (240 >
    // 200), width 100 does not. The doubling is done in 64 bits so that it cannot overflow.
    return 2LL * e->m_nWidth > e->m_nHeight;
}

} // namespace

int CHtmlWriter::ToPixels(int twips) const {
    return TwipsToPixels(m_pDC, 1.0, twips);
}

void CHtmlWriter::OpenSpan(const CString& face, int size, int bold, int italic, int underline,
                           COLORREF color) {
    // The values are remembered for SwitchSpan to compare with. The flags are reduced to 0 or 1,
    // so two different nonzero values do not count as a change of format.
    m_bSpanOpen = TRUE;
    m_strFace = face;
    m_nSize = size;
    m_nColor = CIkoDoc::ColorRefToRgb(color);
    m_bBold = bold ? 1 : 0;
    m_bItalic = italic ? 1 : 0;
    m_bUnderline = underline ? 1 : 0;
    CString span;
    // The CSS quoting is done first and the attribute escaping over it: the browser resolves the
    // entities before it reads the style, and an apostrophe in the face cannot end the
    // single-quoted attribute.
    const CString family = EscapeHtmlAttribute(CssFontFamily(face));
    // Black is left out and so comes from the surrounding page. Sizes are twentieths of a point:
    // 210 is written as 10.50pt.
    if (m_nColor != 0)
        span.Format(u"<span style='font-family:%s; font-size:%.2fpt; color:#%06x'>",
                    family.GetString(), size * 0.05, m_nColor);
    else
        span.Format(u"<span style='font-family:%s; font-size:%.2fpt'>", family.GetString(),
                    size * 0.05);
    Write(span);
    if (m_bBold)
        Write(u"<b>");
    if (m_bItalic)
        Write(u"<i>");
    if (m_bUnderline)
        Write(u"<u>");
}

// Closed in the reverse order of opening, so that the elements nest.
void CHtmlWriter::CloseSpan() {
    // With no span open nothing is written, so callers need not check first.
    if (!m_bSpanOpen)
        return;
    if (m_bUnderline)
        Write(u"</u>");
    if (m_bItalic)
        Write(u"</i>");
    if (m_bBold)
        Write(u"</b>");
    Write(u"</span>");
    m_bSpanOpen = FALSE;
}

void CHtmlWriter::SwitchSpan(const CString& face, int size, int bold, int italic, int underline,
                             COLORREF color) {
    // The open flag has to be tested too: the remembered values outlive CloseSpan, and without the
    // flag a new line in the same format would get no span.
    if (m_bSpanOpen && face.Str() == m_strFace.Str() && size == m_nSize &&
        (bold ? 1 : 0) == m_bBold && (italic ? 1 : 0) == m_bItalic &&
        (underline ? 1 : 0) == m_bUnderline && CIkoDoc::ColorRefToRgb(color) == m_nColor)
        return;
    CloseSpan();
    OpenSpan(face, size, bold, italic, underline, color);
}

void CHtmlWriter::WriteElement(CInlineElement* element) {
    const CCharFormat& f = element->GetFormat();
    int italic = f.m_bItalic;
    // The kind is tested before the cast, since only a character element has a code. Digits and
    // other characters follow the plain italic flag alone.
    if (element->GetKind() == kElemLetter &&
        IsAsciiLetter(static_cast<CCharElement*>(element)->GetCode()))
        italic = f.m_bLetterItalic || f.m_bItalic;
    SwitchSpan(f.m_strFace, f.m_nSize, f.m_bBold, italic, f.m_nUnderline, f.m_crColor);
}

void CHtmlWriter::WritePicture(CInlineElement* element, int* counter) {
    const int cx = ToPixels(element->m_nWidth);
    const int ascent = ToPixels(element->m_nAscent);
    const int descent = ToPixels(element->m_nHeight - element->m_nAscent);
    // The larger part is taken on both sides of the baseline, so that the baseline is the middle
    // row and the image element's align=middle sets it on the text's baseline. Ascent 14 and
    // descent 4 give half 14, height 29 and baseline row 14.
    const int half = std::max(ascent, descent);
    const long long cy = 2LL * half + 1;
    // An element without width gets no picture, uses no number and does not count as a failure.
    if (cx <= 0 || half < 0)
        return;
    if (!IsImageSizeAllowed(cx, cy)) {
        // The null bitmap makes WriteImage count the picture as failed and use up its number, so
        // the loss shows in GetFailedPictures.
        WriteImage(nullptr, cx, static_cast<int>(cy), counter);
        return;
    }
    // The baseline lies in the middle row.
    CMemoryDC surface(m_pDC, cx, static_cast<int>(cy), 0xFEFEFE);
    {
        CTextMeasure measure(m_pDocument, &surface);
        // The element draws at its place on the page; the offsets take that place away again, so
        // its left edge falls on column 0 and its top on row half - ascent.
        element->Draw(&surface, 1.0, -ToPixels(element->m_x),
                      half - ascent - ToPixels(element->GetY()), 0, &measure);
        // Has to happen while the surface still exists and before its bitmap is taken out of it.
        measure.Restore(&surface);
    }
    surface.DeselectBitmap();
    WriteImage(surface.GetBitmap(), cx, static_cast<int>(cy), counter);
}

void CHtmlWriter::WriteSymbol(CInlineElement* element, int* counter) {
    const SymbolGlyph glyph = MapSymbolCode(static_cast<CCharElement*>(element)->GetCode());
    // Such a symbol is drawn whole and leaves the open span as it is.
    if (glyph.ownSymbolFont) {
        WritePicture(element, counter);
        return;
    }
    const CCharFormat& f = element->GetFormat();
    // One symbol can stand for up to four characters; a zero code ends the list early. Italic is
    // set for each character, so the span may change within one symbol.
    for (int k = 0; k < 4 && glyph.codes[k]; ++k) {
        SwitchSpan(CString(glyph.face), f.m_nSize, f.m_bBold, glyph.italic[k], f.m_nUnderline,
                   f.m_crColor);
        if (glyph.codes[k] == 0x02CC)
            WritePicture(element, counter);
        else
            Write(HtmlChar(static_cast<char16_t>(glyph.codes[k]), true));
    }
}

void CHtmlWriter::WriteText(int first, int end, int* counter) {
    for (int i = first; i < end; ++i) {
        CInlineElement* e = m_pPageSet->GetElement(i);
        const WORD kind = e->GetKind();
        // Marks write nothing here, because WriteParagraph has already turned the end of the line
        // into the end of its DIV.
        if (IsBreakMark(kind))
            continue;
        if (kind == kElemSpace) {
            // A space does not switch the span, so it takes the format of the run before it and
            // does not split that run.
            Write(IsWideSpace(e) ? u"\u3000" : u" ");
        } else if (IsTextKind(kind)) {
            // The span is switched before the picture test, so a character shown as a picture also
            // changes the current format.
            WriteElement(e);
            char16_t c = static_cast<char16_t>(static_cast<CCharElement*>(e)->GetCode());
            if (IsPictureCode(c)) {
                WritePicture(e, counter);
                continue;
            }
            // The symbol font's private codes stand for their low byte.
            if (c >= 0xF000 && c <= 0xF0FF)
                c = static_cast<char16_t>(c & 0xFF);
            // A code 0xF041 arrives here as 0x41, "A"; 0xF00A arrives as 0x0A and is written as a
            // space.
            Write(HtmlChar(c, false));
        } else if (kind == kElemSymbol) {
            WriteSymbol(e, counter);
        } else if (kind == kElemDateField) {
            WriteElement(e);
            // The field writes itself inside the span just set to its format, whereas a picture
            // element is written into whatever span is open.
            e->WriteHtml(this, counter);
        } else if (kind == kElemPicture) {
            e->WriteHtml(this, counter);
        } else {
            WritePicture(e, counter);
        }
    }
}

BOOL CHtmlWriter::WriteParagraph(const CParaFormat& format, int* index, int* counter,
                                 BOOL firstLine) {
    const int count = m_pPageSet->GetCount();
    const int start = *index;
    // At the end of the text nothing is written and the index stays where it is.
    if (start >= count)
        return TRUE;
    const CInlineElement* head = m_pPageSet->GetElement(start);
    int end = start;
    BOOL endsParagraph = FALSE;
    int largest = 0;
    while (end < count) {
        const CInlineElement* e = m_pPageSet->GetElement(end);
        // A line is the run of elements that share the first one's line top, so the text must be
        // laid out before the export. The first element always matches itself, so each call moves
        // the index on by at least one and the callers' loops end.
        if (e->GetLineTop() != head->GetLineTop())
            break;
        ++end;
        // Taken before the break tests, so the mark that ends the line also counts towards its
        // height.
        largest = std::max<int>(largest, e->GetFormat().m_nSize);
        if (e->GetKind() == kElemParagraph || e->GetKind() == kElemPageBreak) {
            endsParagraph = TRUE;
            break;
        }
        if (e->GetKind() == kElemEndOfText)
            break;
    }
    *index = end;
    if (end - start == 1 && IsBreakMark(head->GetKind())) {
        // An empty paragraph; the empty last line of the text shows nothing.
        if (head->GetKind() != kElemEndOfText)
            Write(u"<BR>\n");
        // TRUE for the end-of-text mark as well, although a longer line ending in that mark
        // returns FALSE.
        return TRUE;
    }
    // The first-line indent replaces the left indent and is not added to it. Since each DIV holds
    // one laid-out line, text-indent can serve for both.
    const int firstIndent = firstLine ? format.m_nFirstIndent : format.m_nLeftIndent;
    CString lineHeight;
    lineHeight.Format(u"line-height:%dpx;",
                      ToPixels(largest + LineSpacingExtra(format.m_nLineSpacing)));
    CString div;
    div.Format(u"<DIV style='%s %s text-indent:%dpx; margin-right:%dpx'>\n",
               AlignmentStyle(format.m_nAlign), lineHeight.GetString(), ToPixels(firstIndent),
               ToPixels(format.m_nRightIndent));
    Write(div);
    // Opens a span even when the line starts with a space or a picture, which open none
    // themselves.
    WriteElement(m_pPageSet->GetElement(start));
    WriteText(start, end, counter);
    // Spans may not cross DIVs, so each line closes its own and the next one starts afresh.
    CloseSpan();
    Write(u"</DIV>\n");
    return endsParagraph;
}

void CHtmlWriter::WriteRegion(const CRect& region, int* index, int* counter, BOOL* firstLine,
                              BOOL* ended) {
    // The format is kept for all lines of a paragraph and looked up again only after a line that
    // ended one.
    CParaFormat format = m_pPageSet->FindParagraphFormat(*index);
    while (*index < m_pPageSet->GetCount() &&
           m_pPageSet->GetElement(*index)->IsTopLeftInRect(region)) {
        *ended = WriteParagraph(format, index, counter, *firstLine);
        *firstLine = *ended;
        // The count is checked first, as the line just written may have been the last.
        if (*ended && *index < m_pPageSet->GetCount())
            format = m_pPageSet->FindParagraphFormat(*index);
    }
}

BOOL CHtmlWriter::WriteTextBox(int* index, int* counter, BOOL* firstLine, CBoardItem* item,
                               const CRect& textTwips, const CRect& textPixels) {
    CRect bound;
    item->GetBoundRect(&bound);
    // The item's edges divide the text area: for an area from 0 to 9000 and an item from 3000 to
    // 5000 the cells stand for 3000, 2000 and 4000 twips.
    const int leftWidth = ToPixels(bound.left - textTwips.left);
    const int itemWidth = ToPixels(bound.right - bound.left);
    const int rightWidth = ToPixels(textTwips.right - bound.right);
    const CRect left(textTwips.left, bound.top, bound.left, bound.bottom);
    const CRect right(bound.right, bound.top, textTwips.right + kRightRegionExtra, bound.bottom);
    CString line;
    line.Format(u"<TABLE border=0 width=%dpx>\n<TD width=%dpx>\n", textPixels.Width(), leftWidth);
    Write(line);
    // Stays FALSE when neither side holds a line; when only the left side does, its result is the
    // one returned.
    BOOL ended = FALSE;
    // An item at or beyond the edge of the text area leaves no room on that side: the cell stays
    // empty and the index does not move.
    if (leftWidth > 0)
        WriteRegion(left, index, counter, firstLine, &ended);
    line.Format(u"</TD>\n<TD width=%dpx; style='text-align:center'>\n", itemWidth);
    Write(line);
    // The left lines, the item and the right lines share one index and counter, so this order also
    // fixes the picture numbers. A paragraph that runs on from left to right gets no second
    // first-line indent, because firstLine is carried across.
    item->ExportHtml(this, counter);
    line.Format(u"</TD>\n<TD width=%dpx>\n", rightWidth);
    Write(line);
    if (rightWidth > 0)
        WriteRegion(right, index, counter, firstLine, &ended);
    Write(u"</TD>\n</TABLE>\n");
    return ended;
}
