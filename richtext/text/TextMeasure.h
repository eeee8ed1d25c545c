// CTextMeasure: the text drawing context of one paint. It keeps the last few fonts it created
// (text that goes back and forth between a few faces costs no font creation), draws characters,
// symbol glyphs and underlines, and puts back the font, text colour, alignment and background mode
// it changed in the device context.
#pragma once

#include "platform/GdiDefs.h"
#include "platform/String.h"
#include "richtext/elements/CharFormat.h"

#include <climits>
#include <memory>
#include <utility>
#include <vector>

class CDC;
class CFont;
class CIkoDoc;
class CTextBatch;
struct SymbolGlyph;

class CTextMeasure {
public:
    // Sets a transparent background and baseline alignment, remembering the earlier values.
    CTextMeasure(CIkoDoc* document, CDC* dc);
    CTextMeasure(const CTextMeasure&) = delete;
    CTextMeasure& operator=(const CTextMeasure&) = delete;
    virtual ~CTextMeasure();

    // size in twips; nothing happens when the font is already the current one.
    void SelectFont(CDC* dc, double scale, const CString& face, int size, int bold, int italic,
                    int underline);
    // A context without a document draws every text black.
    void SetTextColor(CDC* dc, COLORREF color);
    void SetTextAlign(CDC* dc, UINT align);
    void SetBkMode(CDC* dc, int mode);
    // Puts back what this context changed in the device context.
    void Restore(CDC* dc);

    // The columns and rows (logical, right and bottom exclusive) that the paint shows, when it
    // tells them; a character whose glyph paints none of them is passed over. Returns the area
    // set before.
    struct Shown {
        int left = INT_MIN;
        int right = INT_MAX;
        int top = INT_MIN;
        int bottom = INT_MAX;
    };
    Shown SetShown(Shown shown) { return std::exchange(m_shown, shown); }

    // While a batch is set, the characters drawn wait in it to be drawn with the ones after
    // them (see CDC::TextOut with a batch); whoever sets it draws it before anything else
    // draws on the context. Returns the batch set before.
    CTextBatch* SetBatch(CTextBatch* batch) { return std::exchange(m_pBatch, batch); }

    // One character with its baseline at (x, y).
    void DrawRun(CDC* dc, double scale, int x, int y, WCHAR code, int size, const CString& face,
                 int italic, int underline, const CCharFormat& format);
    // The code points of a symbol glyph one after another from (x, y).
    void DrawGlyphs(CDC* dc, double scale, int x, int y, const SymbolGlyph& glyph, int size,
                    int underline, const CCharFormat& format);
    // Underline kinds 1 single, 2 double, 3 a dot centred under the character; others nothing.
    void DrawUnderline(CDC* dc, double scale, int kind, int x, int y, int width, int selectionWidth,
                       COLORREF color);

    const LOGFONT& GetLogFont() const { return m_logFont; }

private:
    // A font this context created, with what it was created from.
    struct MadeFont {
        double height = 0.0; // size * scale
        CString face;
        int bold = 0;
        int italic = 0;
        int underline = 0;
        LOGFONT logFont;
        std::unique_ptr<CFont> font;
    };
    // The made font of these values, created (in place of the oldest one not selected) when
    // there is none.
    MadeFont& MadeFontOf(CDC* dc, double scale, const CString& face, int size, int bold, int italic,
                         int underline);

    CIkoDoc* m_pDocument;
    LOGFONT m_logFont;
    std::vector<MadeFont> m_madeFonts;
    size_t m_nNextReplaced = 0;
    CFont* m_pDisplacedFont = nullptr;
    bool m_bFontDisplaced = false;
    COLORREF m_crSavedColor = static_cast<COLORREF>(-1);
    UINT m_nSavedAlign = 0;
    int m_nSavedBkMode = 0;
    bool m_bColorSaved = false;
    bool m_bAlignSaved = false;
    bool m_bBkModeSaved = false;

    double m_dScale = 0.0;
    CString m_strFace;
    int m_nSize = 0;
    int m_nBold = 0;
    int m_nItalic = 0;
    int m_nUnderline = 0;
    UINT m_nAlign = 0;
    COLORREF m_crColor = static_cast<COLORREF>(-1);
    int m_nBkMode = 0;
    Shown m_shown;
    CTextBatch* m_pBatch = nullptr;
};
