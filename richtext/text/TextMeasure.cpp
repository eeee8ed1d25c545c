/*
 * Draws characters, symbol glyphs and underlines while remembering what is selected in the device
 * context, so that repeated fonts and colours cost no further calls. The first change of each
 * setting saves the value it displaces, and Restore puts those values back. SelectFont gets its
 * fonts from MadeFontOf, which keeps a small set for reuse. The object owns these fonts, so
 * Restore must run before it is destroyed. The remembered state describes one device context, so
 * the same one has to be passed from construction to Restore.
 */
#include "richtext/text/TextMeasure.h"

#include "objects/gdi/BrushSelector.h"
#include "objects/gdi/PenSelector.h"
#include "objects/gdi/Units.h"
#include "platform/DC.h"
#include "platform/Font.h"
#include "richtext/elements/CharClass.h"

#include <algorithm>

namespace {

constexpr WORD kSolidLine = 2; // line-style code of a thin solid line

} // namespace

// Nothing is saved yet, so both calls reach the device and record its former settings for Restore.
CTextMeasure::CTextMeasure(CIkoDoc* document, CDC* dc) : m_pDocument(document) {
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
}

CTextMeasure::~CTextMeasure() = default;

void CTextMeasure::SelectFont(CDC* dc, double scale, const CString& face, int size, int bold,
                              int italic, int underline) {
    // Size and scale are compared as a product, since only the resulting height matters: 240 at
    // scale 1.0 needs the same font as 120 at 2.0.
    if (size * scale == m_nSize * m_dScale && face == m_strFace && bold == m_nBold &&
        italic == m_nItalic && underline == m_nUnderline)
        return;
    m_dScale = scale;
    m_strFace = face;
    m_nSize = size;
    m_nBold = bold;
    m_nItalic = italic;
    m_nUnderline = underline;

    MadeFont& made = MadeFontOf(dc, scale, face, size, bold, italic, underline);
    m_logFont = made.logFont;
    CFont* previous = dc->SelectObject(made.font.get());
    // Only the first font displaced belongs to the caller. Later ones come from m_madeFonts and
    // must not be put back, as they die with this object.
    if (!m_bFontDisplaced) {
        m_bFontDisplaced = true;
        m_pDisplacedFont = previous;
    }
}

// Looks for a font with the same height, face and style, and otherwise fills a slot. A later call
// may refill the slot, which is why SelectFont copies the LOGFONT out of it.
CTextMeasure::MadeFont& CTextMeasure::MadeFontOf(CDC* dc, double scale, const CString& face,
                                                 int size, int bold, int italic, int underline) {
    const double height = size * scale;
    for (MadeFont& made : m_madeFonts) {
        if (made.height == height && made.face == face && made.bold == bold &&
            made.italic == italic && made.underline == underline)
            return made;
    }
    // A few fonts are enough for text that alternates faces; the one selected in the device
    // context stays alive until it is no longer selected.
    constexpr size_t kMadeFonts = 8;
    MadeFont* slot = nullptr;
    if (m_madeFonts.size() < kMadeFonts) {
        slot = &m_madeFonts.emplace_back();
    } else {
        // Slots are replaced in turn, stepping over the selected font: if slot 7 is next but in
        // use, slot 0 is refilled and slot 1 comes next.
        if (m_madeFonts[m_nNextReplaced].font.get() == dc->GetCurrentFont())
            m_nNextReplaced = (m_nNextReplaced + 1) % kMadeFonts;
        slot = &m_madeFonts[m_nNextReplaced];
        m_nNextReplaced = (m_nNextReplaced + 1) % kMadeFonts;
    }
    slot->height = height;
    slot->face = face;
    slot->bold = bold;
    slot->italic = italic;
    slot->underline = underline;

    LOGFONT& logFont = slot->logFont;
    logFont = LOGFONT();
    const int pixels = TwipsToPixels(dc, scale, size);
    // A negative height asks GDI for the character height without internal leading. Zero would
    // mean a default size, so text too small for one pixel gets -1 instead.
    logFont.lfHeight = pixels == 0 ? -1 : -pixels;
    logFont.lfWeight = bold ? 700 : 400;
    logFont.lfItalic = static_cast<BYTE>(italic);
    logFont.lfUnderline = static_cast<BYTE>(underline);
    logFont.lfCharSet = DEFAULT_CHARSET;
    // A longer name is cut to 31 characters; the cleared structure supplies the closing zero.
    const int length = std::min(face.GetLength(), LF_FACESIZE - 1);
    for (int i = 0; i < length; ++i)
        logFont.lfFaceName[i] = face[i];
    // The assignment destroys the slot's previous font, which must not be selected at that moment.
    slot->font = std::make_unique<CFont>();
    slot->font->CreateFontIndirect(&logFont);
    return *slot;
}

void CTextMeasure::SetTextColor(CDC* dc, COLORREF color) {
    if (color == m_crColor)
        return;
    m_crColor = color;
    // Without a document the text is drawn in black, whatever colour is asked for.
    const COLORREF previous = dc->SetTextColor(m_pDocument ? color : 0);
    if (!m_bColorSaved) {
        m_bColorSaved = true;
        m_crSavedColor = previous;
    }
}

void CTextMeasure::SetTextAlign(CDC* dc, UINT align) {
    // Until a value has been saved, m_nAlign says nothing about the device, so the flag is tested
    // along with it.
    if (m_bAlignSaved && align == m_nAlign)
        return;
    m_nAlign = align;
    const UINT previous = dc->SetTextAlign(align);
    if (!m_bAlignSaved) {
        m_bAlignSaved = true;
        m_nSavedAlign = previous;
    }
}

void CTextMeasure::SetBkMode(CDC* dc, int mode) {
    if (m_bBkModeSaved && mode == m_nBkMode)
        return;
    m_nBkMode = mode;
    // Text is always drawn over what lies below it.
    const int previous = dc->SetBkMode(TRANSPARENT);
    if (!m_bBkModeSaved) {
        m_bBkModeSaved = true;
        m_nSavedBkMode = previous;
    }
}

// Each flag is cleared once its value is back, so a second call does nothing. The fonts made so
// far are kept for reuse. The drawing methods set neither alignment nor background mode, so
// drawing again after this needs both set anew.
void CTextMeasure::Restore(CDC* dc) {
    if (m_bFontDisplaced) {
        if (m_pDisplacedFont)
            dc->SelectObject(m_pDisplacedFont);
        m_pDisplacedFont = nullptr;
        m_bFontDisplaced = false;
        // The next selection starts from the font of the current values again.
        m_nSize = 0;
        m_dScale = 0.0;
        m_strFace.Empty();
    }
    if (m_bColorSaved) {
        dc->SetTextColor(m_crSavedColor);
        m_bColorSaved = false;
        // No RGB value equals this, so the next SetTextColor is sure to reach the device.
        m_crColor = static_cast<COLORREF>(-1);
    }
    if (m_bAlignSaved) {
        dc->SetTextAlign(m_nSavedAlign);
        m_bAlignSaved = false;
    }
    if (m_bBkModeSaved) {
        dc->SetBkMode(m_nSavedBkMode);
        m_bBkModeSaved = false;
    }
}

// The font is selected before the extent is measured, because the measurement depends on it; the
// colour is set only once the character is known to be visible. Of the format only bold and colour
// are used, the rest coming from the caller.
void CTextMeasure::DrawRun(CDC* dc, double scale, int x, int y, WCHAR code, int size,
                           const CString& face, int italic, int underline,
                           const CCharFormat& format) {
    SelectFont(dc, scale, face, size, format.m_bBold, italic, underline);
    const char16_t text[1] = {static_cast<char16_t>(code)};
    // The glyph's own rows and columns, with two screen pixels for hinting, antialiasing and a
    // synthesised bold, as a run of letters is tested.
    const int reach = ScreenPixelsToDevice(dc, scale, 2);
    // With a reach of 2 and a shown area starting at 22, a glyph ending at 20 is skipped and one
    // ending at 21 is drawn.
    const auto misses = [reach](long long from, long long to, int shownFrom, int shownTo) {
        return from - reach >= shownTo || to + reach <= shownFrom;
    };
    const CDC::TextRunExtent extent = dc->MeasureTextRun(text, 1);
    // If the device reports no rows or no columns, that test cannot reject the character and it is
    // drawn.
    if (extent.hasRows && misses(y + extent.top, y + extent.bottom, m_shown.top, m_shown.bottom))
        return;
    if (extent.hasColumns && misses(x + extent.left, x + extent.right, m_shown.left, m_shown.right))
        return;
    SetTextColor(dc, format.m_crColor);
    dc->TextOut(x, y, text, 1, m_pBatch);
}

void CTextMeasure::DrawGlyphs(CDC* dc, double scale, int x, int y, const SymbolGlyph& glyph,
                              int size, int underline, const CCharFormat& format) {
    SetTextColor(dc, format.m_crColor);
    int count = 0;
    while (count < 4 && glyph.codes[count] != 0)
        ++count;
    const CString face(glyph.face);
    for (int i = 0; i < count; ++i) {
        SelectFont(dc, scale, face, size, format.m_bBold, glyph.italic[i], underline);
        const char16_t text[1] = {static_cast<char16_t>(glyph.codes[i])};
        dc->TextOut(x, y, text, 1, m_pBatch);
        // Only a glyph of several parts needs the advance, which places the next part; a single
        // code is spared the measurement.
        if (count > 1) {
            SIZE extent{};
            dc->GetTextExtentPoint32(text, 1, &extent);
            x += extent.cx;
        }
    }
}

// The lines span selectionWidth, while width serves only to centre the dot. Other kinds draw
// nothing.
void CTextMeasure::DrawUnderline(CDC* dc, double scale, int kind, int x, int y, int width,
                                 int selectionWidth, COLORREF color) {
    const int p1 = ScreenPixelsToDevice(dc, scale, 1);
    const int p3 = ScreenPixelsToDevice(dc, scale, 3);
    CPenSelector pen(dc, scale, kSolidLine, color);
    switch (kind) {
    case 1:
        // The line overhangs by one screen pixel on each side: x 100 and width 20 run from 99 to
        // 121, with the end point itself left out by LineTo.
        dc->MoveTo(x - p1, y);
        dc->LineTo(x + p1 + selectionWidth, y);
        break;
    case 2:
        dc->MoveTo(x - p1, y);
        dc->LineTo(x + p1 + selectionWidth, y);
        dc->MoveTo(x - p1, y + p3);
        dc->LineTo(x + p1 + selectionWidth, y + p3);
        break;
    case 3: {
        CBrushSelector brush(dc, color);
        // With x 100, width 20 and a dot of 3 the left edge is 100 + 17 / 2 = 108.
        const int left = x + (width - p3) / 2;
        dc->Ellipse(left, y, left + p3, y + p3);
        brush.Restore(dc);
        break;
    }
    default:
        break;
    }
    pen.Restore(dc);
}
