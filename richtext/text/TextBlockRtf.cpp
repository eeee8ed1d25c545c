// RTF writing of text blocks: the faces and colours a block registers with the export's
// tables, paragraph formats, runs of characters that write only what changes, and the
// elements RTF cannot express as JPEG pictures.
#include "objects/gdi/MemoryDC.h"
#include "objects/gdi/Units.h"
#include "objects/pictures/RtfPicture.h"
#include "objects/pictures/codecs/ImageLimits.h"
#include "richtext/elements/CharClass.h"
#include "richtext/elements/CharElement.h"
#include "richtext/elements/Gbk.h"
#include "richtext/text/BoxTextBlock.h"
#include "richtext/text/RtfColorTable.h"
#include "richtext/text/RtfFontTable.h"
#include "richtext/text/RtfRunState.h"
#include "richtext/text/TextBlock.h"
#include "richtext/text/TextMeasure.h"

#include <algorithm>

namespace {

// Character kinds that register their face as a Western face, and as a Chinese face.
bool HasWesternFace(WORD kind) {
    return (kind >= kElemSpace && kind <= kElemFullStop) || kind == kElemPinyin ||
           (kind >= kElemSymbolFace && kind <= kElemUnused24);
}
bool HasChineseFace(WORD kind) {
    return kind >= kElemCjk && kind <= kElemCjkClosing;
}
// Character kinds written as their code in their own face.
bool IsWrittenAsChar(WORD kind) {
    // Spaces are caught by WriteRtfElement before this test is made, because their width decides
    // how many characters they become.
    return (kind >= kElemLetter && kind <= kElemFullStop) || HasChineseFace(kind) ||
           kind == kElemPinyin || (kind >= kElemSymbolFace && kind <= kElemUnused24);
}

// "\sl" of a line-spacing kind.
int RtfLineSpacing(int kind) {
    // Entry 0 serves every kind outside 1 to 5: kind 1 gives 262 and kind 5 gives 525, while 0, 6
    // or -1 give 210.
    static const int kSpacing[] = {210, 262, 315, 367, 420, 525};
    return kind >= 1 && kind <= 5 ? kSpacing[kind] : kSpacing[0];
}

// A space wider than half its height is a wide (ideographic) space, written as two.
bool IsWideSpace(const CInlineElement* e) {
    // Doubling in 64 bits keeps the product from overflowing. With height 240, a width of 130 is
    // wide (260 > 240), but exactly half, 120, still counts as one plain space.
    return 2LL * e->m_nWidth > e->m_nHeight;
}

// A Unicode control word with two code page 936 fallback bytes.
void WriteWithFallback(FILE* file, char16_t c, WORD code) {
    std::fprintf(file, "\\uc2\\u%u\\'%02x\\'%02x", static_cast<unsigned>(c), HIBYTE(code),
                 LOBYTE(code));
}

// The order of the tests matters: backslash and braces also lie in the printable ASCII range, so
// they must be escaped before that branch can write them bare and break the group structure. The
// text ends at its first zero.
void WriteRtfText(FILE* file, const char16_t* text) {
    for (; *text; ++text) {
        const char16_t c = *text;
        if (c == u'\\' || c == u'{' || c == u'}') {
            std::fputc('\\', file);
            std::fputc(static_cast<char>(c), file);
        } else if (c >= 0x20 && c < 0x80) {
            std::fputc(static_cast<char>(c), file);
        } else if (IsPinyinLetter(c)) {
            WriteWithFallback(file, c, WideToGbkCode(c));
        } else if (IsCjkIdeograph(c)) {
            // Codes of the symbol font's private range stand for themselves.
            const bool symbolRange = c >= 0xF000 && c <= 0xF0FF;
            // For 0xF041 the fallback bytes are thus f0 and 41, with no code page lookup.
            WriteWithFallback(file, c, symbolRange ? WORD(c) : WideToGbkCode(c));
        } else {
            // Control characters too, so that the RTF stays printable text.
            std::fprintf(file, "\\uc1\\u%u\\'00", static_cast<unsigned>(c));
        }
    }
}

const char* UnderlineWord(int kind) {
    switch (kind) {
    case CCharFormat::underlineSingle:
        return "\\ul";
    case CCharFormat::underlineDouble:
        return "\\uldb";
    case CCharFormat::underlineDotted:
        return "\\uld";
    default:
        return "\\ul0";
    }
}

// Writes the attributes of format that differ from the run, then the text.
void WriteChars(FILE* file, CRtfFontTable* fonts, CRtfColorTable* colors, const CCharFormat& format,
                const CString& face, const char16_t* text, CRtfRunState* run) {
    // The run state mirrors what the reader of the RTF currently has in force. Each attribute is
    // therefore stored and written together; updating one without the other would make later
    // characters skip a needed word.
    bool changed = false;
    if (face.Str() != run->m_strFace.Str()) {
        run->m_strFace = face;
        fonts->WriteFontRef(file, face);
        changed = true;
    }
    if (format.m_crColor != run->m_crColor) {
        run->m_crColor = format.m_crColor;
        colors->WriteColorRef(file, format.m_crColor);
        changed = true;
    }
    if (format.m_nSize != run->m_nSize) {
        run->m_nSize = format.m_nSize;
        // Sizes are in twips and "\fs" counts half-points of ten twips each, so 240 becomes \fs24,
        // which is 12 points.
        std::fprintf(file, "\\fs%d", run->m_nSize / 10);
        changed = true;
    }
    // Reduced to 0 or 1 so that two different nonzero flags do not look like a change.
    const int bold = format.m_bBold ? 1 : 0;
    if (bold != run->m_bBold) {
        run->m_bBold = bold;
        std::fputs(bold ? "\\b" : "\\b0", file);
        changed = true;
    }
    const int italic = format.m_bItalic ? 1 : 0;
    if (italic != run->m_bItalic) {
        run->m_bItalic = italic;
        std::fputs(italic ? "\\i" : "\\i0", file);
        changed = true;
    }
    if (format.m_nUnderline != run->m_nUnderline) {
        run->m_nUnderline = format.m_nUnderline;
        std::fputs(UnderlineWord(format.m_nUnderline), file);
        changed = true;
    }
    // The space ends the last control word and is swallowed by the reader. Without it the text "1"
    // after \fs24 would read as \fs241; written when nothing changed, it would show up as a real
    // space.
    if (changed)
        std::fputc(' ', file);
    WriteRtfText(file, text);
}

// A symbol character: its glyph's code points in the glyph's face, each with its own italic
// flag; a glyph of the control's own symbol font as a picture.
BOOL WriteRtfSymbol(FILE* file, CIkoDoc* document, CRtfFontTable* fonts, CRtfColorTable* colors,
                    CInlineElement* e, CRtfRunState* run) {
    const SymbolGlyph glyph = MapSymbolCode(static_cast<CCharElement*>(e)->GetCode());
    if (glyph.ownSymbolFont)
        return CTextBlock::WriteRtfPicture(file, document, e);
    // A copy, because the italic flag is replaced for each code point while size, colour, bold and
    // underline stay those of the element.
    CCharFormat format = e->GetFormat();
    // A zero code ends the glyph early, and four is the most it holds. As all parts share one run
    // state, the italic word appears only where the flag flips between parts.
    for (int k = 0; k < 4 && glyph.codes[k]; ++k) {
        format.m_bItalic = glyph.italic[k];
        const char16_t text[] = {static_cast<char16_t>(glyph.codes[k]), 0};
        WriteChars(file, fonts, colors, format, CString(glyph.face), text, run);
    }
    return TRUE;
}

} // namespace

// The second argument tells the table which sort of face it gets: 1 for Western, 0 for Chinese. A
// date field passes both tests and registers its face twice, once each way. Repeated faces are
// handed on as they come.
void CTextBlock::CollectRtfFonts(CRtfFontTable* fonts) {
    for (int i = 0; i < GetCount(); ++i) {
        const CInlineElement* e = GetElement(i);
        const WORD kind = e->GetKind();
        if (HasWesternFace(kind) || kind == kElemDateField)
            fonts->AddFont(e->GetFormat().m_strFace, 1);
        if (HasChineseFace(kind) || kind == kElemDateField)
            fonts->AddFont(e->GetFormat().m_strFace, 0);
    }
}

void CTextBlock::CollectRtfColors(CRtfColorTable* colors) {
    for (int i = 0; i < GetCount(); ++i) {
        const CInlineElement* e = GetElement(i);
        const WORD kind = e->GetKind();
        if ((IsCharKind(kind) && kind != kElemUnused19) || kind == kElemDateField)
            colors->AddColor(e->GetFormat().m_crColor);
    }
}

void CTextBlock::WriteRtfParagraphFormat(FILE* file, int index) {
    // Indexed by CParaFormat::Align; an unset alignment writes no word.
    static const char* const kAlignWords[] = {nullptr, "\\ql", "\\qr", "\\qc", "\\qj"};
    const CParaFormat p = FindParagraphFormat(index);
    // The range test also protects the array index; a value outside it leaves the alignment word
    // out.
    if (p.m_nAlign >= CParaFormat::alignLeft && p.m_nAlign <= CParaFormat::alignJustify)
        std::fputs(kAlignWords[p.m_nAlign], file);
    // RTF counts the first-line indent from the left indent, while the format holds both from the
    // same edge, hence the subtraction. A first indent of 720 with a left indent of 480 gives
    // \fi240; a first indent of 0 gives \fi-480, a hanging line. The 64-bit type keeps the
    // difference from overflowing.
    std::fprintf(file, "\\fi%lld\\li%d\\ri%d\\sl%d\n",
                 static_cast<long long>(p.m_nFirstIndent) - p.m_nLeftIndent, p.m_nLeftIndent,
                 p.m_nRightIndent, RtfLineSpacing(p.m_nLineSpacing));
}

// Writes every attribute without comparing, so that the state and the output agree at the start of
// a paragraph whatever the run held before. WriteChars relies on this for its comparisons.
void CTextBlock::WriteRtfRunReset(FILE* file, CIkoDoc*, CRtfFontTable* fonts,
                                  CRtfColorTable* colors, CInlineElement* element,
                                  CRtfRunState* run) {
    const CCharFormat& format = element->GetFormat();
    run->m_strFace = format.m_strFace;
    fonts->WriteFontRef(file, run->m_strFace);
    run->m_crColor = format.m_crColor;
    colors->WriteColorRef(file, run->m_crColor);
    run->m_nSize = format.m_nSize;
    std::fprintf(file, "\\fs%d", run->m_nSize / 10);
    // Bold, italic and underline are switched off even if the element has them; the zeros stored
    // below make the next WriteChars switch on what is needed.
    std::fputs(" \\b0 \\i0 \\ul0 ", file);
    run->m_bBold = run->m_bItalic = run->m_nUnderline = 0;
}

// Gives code outside this file the same writing of differences. The face is passed separately from
// the element's format, so text can be written in a face other than the element's own.
void CTextBlock::WriteRtfChars(FILE* file, CIkoDoc*, CRtfFontTable* fonts, CRtfColorTable* colors,
                               CInlineElement* element, const CString& face, const char16_t* text,
                               CRtfRunState* run) {
    WriteChars(file, fonts, colors, element->GetFormat(), face, text, run);
}

// Draws the element into a bitmap at screen resolution and embeds that. An element without a
// visible size writes nothing and still counts as success; FALSE means that a picture was due but
// could not be made.
BOOL CTextBlock::WriteRtfPicture(FILE* file, CIkoDoc* document, CInlineElement* element) {
    CDC desktop;
    desktop.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    const CPoint size = TwipsToPixelsPt(&desktop, 1.0, element->m_nWidth, element->m_nHeight);
    if (size.x <= 0 || size.y <= 0)
        return TRUE;
    // Two more rows, so that nothing of the baseline row is lost.
    const int cx = size.x;
    const int cy = size.y + 2;
    if (!IsImageSizeAllowed(cx, cy))
        return FALSE;
    // The negated position shifts the element to the corner of the bitmap: one at x 1440 is drawn
    // with an offset of -1440 twips, turned into pixels.
    const CPoint origin = TwipsToPixelsPt(&desktop, 1.0, -element->m_x, 1 - element->GetY());
    CMemoryDC surface(cx, cy, RGB(254, 254, 254));
    {
        // The measure owns the fonts it selects, so Restore has to put the surface's own font back
        // before the block ends and those fonts are destroyed.
        CTextMeasure measure(document, &surface);
        element->Draw(&surface, 1.0, origin.x, origin.y, 0, &measure);
        measure.Restore(&surface);
    }
    surface.DeselectBitmap();
    CRtfPicture picture;
    if (!picture.SetBitmap(surface.GetBitmap()))
        return FALSE;
    // "\dn" lowers by half-points, so the twips are divided by ten. With height 600, ascent 400
    // and two extra rows worth 30 twips, the picture goes down by 23, which brings its baseline to
    // that of the text.
    const int descent =
        (PixelsToTwips(&desktop, 1.0, 2) + element->m_nHeight - element->m_nAscent) / 10;
    std::fprintf(file, "{\\dn%d{\\pict", descent);
    picture.Write(file, cx, cy, PixelsToTwips(&desktop, 1.0, cx), PixelsToTwips(&desktop, 1.0, cy));
    std::fputs("}\n\\up0}\n", file);
    return TRUE;
}

// Tries the cheapest form first and falls back to a picture for any kind not handled above it.
// FALSE can therefore come only from a picture, including that of a symbol.
BOOL CTextBlock::WriteRtfElement(FILE* file, CInlineElement* e, CRtfFontTable* fonts,
                                 CRtfColorTable* colors, CRtfRunState* run) {
    const WORD kind = e->GetKind();
    if (kind == kElemSpace) {
        WriteChars(file, fonts, colors, e->GetFormat(), e->GetFormat().m_strFace,
                   IsWideSpace(e) ? u"  " : u" ", run);
        return TRUE;
    }
    if (IsWrittenAsChar(kind)) {
        const char16_t text[] = {static_cast<char16_t>(static_cast<CCharElement*>(e)->GetCode()),
                                 0};
        WriteChars(file, fonts, colors, e->GetFormat(), e->GetFormat().m_strFace, text, run);
        return TRUE;
    }
    CIkoDoc* document = GetDocument();
    if (kind == kElemSymbol)
        return WriteRtfSymbol(file, document, fonts, colors, e, run);
    if (kind == kElemDateField) {
        // The field writes its own text but gets the same run state, so the characters after it
        // still compare against what was really written last.
        CRtfContext context;
        context.m_pBlock = this;
        context.m_pFile = file;
        context.m_pDocument = document;
        context.m_pFonts = fonts;
        context.m_pColors = colors;
        context.m_pRun = run;
        e->WriteRtf(context);
        return TRUE;
    }
    return WriteRtfPicture(file, document, e);
}

// Writes the elements from start up to but not including end. The paragraph format comes first,
// then the run reset, since characters are written as differences from that reset.
BOOL CTextBlock::WriteRtfRange(FILE* file, int start, int end, CRtfFontTable* fonts,
                               CRtfColorTable* colors) {
    const int count = GetCount();
    // Start is clamped first because end is then held at or above it: 5 and 3 become 5 and 5,
    // which writes the format but no element. An empty block, or a start at its end, writes
    // nothing.
    start = std::clamp(start, 0, count);
    end = std::clamp(end, start, count);
    if (start == count)
        return TRUE;
    CIkoDoc* document = GetDocument();
    CRtfRunState run;
    WriteRtfParagraphFormat(file, start);
    WriteRtfRunReset(file, document, fonts, colors, GetElement(start), &run);
    BOOL complete = TRUE;
    for (int i = start; i < end; ++i) {
        CInlineElement* e = GetElement(i);
        const WORD kind = e->GetKind();
        if (kind == kElemParagraph || kind == kElemPageBreak) {
            std::fputs("\n\\par\n", file);
            // The test is against the block's count and not against end, so a range that stops on
            // a paragraph mark still writes the format of the paragraph after it.
            if (i + 1 < count) {
                WriteRtfParagraphFormat(file, i + 1);
                WriteRtfRunReset(file, document, fonts, colors, GetElement(i + 1), &run);
            }
        } else if (kind == kElemEndOfText) {
            // In a table cell the end of the text closes the cell, where other blocks close a
            // paragraph.
            std::fputs(GetType() == CBoxTextBlock::typeTableCell ? "\n\\cell\n" : "\n\\par\n",
                       file);
        } else {
            // The right side runs even after a failure, so one picture that could not be made
            // leaves a gap and the rest is still written.
            complete &= WriteRtfElement(file, e, fonts, colors, &run);
        }
    }
    return complete;
}

// Once both ends are lifted they can be compared as indices into this block's elements. Caret 9
// and anchor 4 write elements 4 to 8, whichever end came first; if both land on 6, that one
// element is written whole.
BOOL CTextBlock::WriteRtfSelection(FILE* file, CRtfFontTable* fonts, CRtfColorTable* colors) {
    CTextPosition caret = GetCaret();
    CTextPosition anchor = GetAnchor();
    LiftToTopLevel(&caret);
    LiftToTopLevel(&anchor);
    const int start = std::min(caret.m_nIndex, anchor.m_nIndex);
    const int end =
        caret.m_nIndex == anchor.m_nIndex ? start + 1 : std::max(caret.m_nIndex, anchor.m_nIndex);
    return WriteRtfRange(file, start, end, fonts, colors);
}
