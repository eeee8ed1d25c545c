// CFontFace: a font realised for drawing and measuring: the primary font file at a whole pixel
// em size, the fallback fonts for characters the primary lacks (Chinese first), for the
// Wingdings and Webdings faces the symbol font that draws their symbols' Unicode
// counterparts (the metrics stay the primary's), GDI-style
// text metrics and integer advance widths. The font files are opened on first use (so that
// contexts can be made before any text is measured; a fallback font when a character needs it);
// apart from that and its width cache it does not change.
#pragma once

#include "platform/GdiDefs.h"
#include "platform/GlyphCoverage.h"
#include "platform/SymbolFontMap.h"

#include <QRawFont>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class CFontFace {
public:
    struct Glyph {
        int font = 0; // index into the fonts: 0 is the primary font
        quint32 index = 0;
        int advance = 0;
        // The rows (pixels from the baseline, down positive) its outline covers: from inkTop
        // to inkBottom, exclusive.
        int inkTop = 0;
        int inkBottom = 0;
    };

    explicit CFontFace(const LOGFONT& logFont);
    // The face for logFont, shared with the fonts made lately with the same description on the
    // program's main thread: opening the font files costs as much as drawing a few dozen text
    // runs, and a page's text selects the same few fonts again and again. Other threads get a
    // face of their own, since a face fills its caches as it is used.
    static std::shared_ptr<const CFontFace> Shared(const LOGFONT& logFont);

    const LOGFONT& GetLogFont() const { return m_logFont; }
    const TEXTMETRIC& GetTextMetrics() const { return Realised().m_metrics; }
    // The installed family that draws the face (after substitution).
    QString GetFamily() const;
    int GetEmSize() const { return Realised().m_em; }

    Glyph GetGlyph(char32_t ch) const;
    int GetCharWidth(char32_t ch) const { return GetGlyph(ch).advance; }
    // The columns (pixels from the origin, right positive) the glyph drawn for ch may cover,
    // from `from` to `to` exclusive, with its advance and its glyph's inkTop and inkBottom:
    // worked out once for each character, so that a run's extent, columns and rows take one
    // look-up a character.
    struct InkColumns {
        int from = 0;
        int to = 0;
        int advance = 0;
        int inkTop = 0;
        int inkBottom = 0;
    };
    InkColumns GetInkColumns(char32_t ch) const;
    // The rows the outlines of the ASCII letters (A-Z, a-z) cover together, from the highest
    // inkTop to the lowest inkBottom of their glyphs; worked out once.
    std::pair<int, int> GetLetterInk() const;
    // Sum of the advances of the UTF-16 text (a surrogate pair is one character).
    int GetTextWidth(const char16_t* text, int length) const;
    // Font index, opened on first use: a fallback font is opened only when a character needs
    // it.
    const QRawFont& GetRawFont(int index) const;
    // The fonts a glyph may come from (GetGlyph's font is below this).
    int GetFontCount() const { return static_cast<int>(Realised().m_fonts.size()); }
    // Before glyphs of font index are filled or recorded as outlines: sets the font file's
    // shared FreeType face back to no transformation, so that the outlines do not move with
    // what was drawn before (see the definition).
    void ResetOutlineTransform(int index) const;
    // The coverage Qt blends for glyph index of font index drawn at a whole pixel (captured on
    // first use), or null when Qt does not draw it as a plain coverage mask.
    const CGlyphCoverage* GetCoverage(int font, quint32 index) const;

    int GetUnderlinePosition() const { return Realised().m_underlinePos; }
    int GetStrikeOutPosition() const { return Realised().m_strikePos; }
    int GetLineThickness() const { return Realised().m_lineThickness; }

    // Calls visit(character, units) for each character (code point) of text in order, with
    // its UTF-16 length; a lone surrogate is a character of its own.
    template <typename Visit>
    static void ForEachCharacter(const char16_t* text, int length, Visit visit) {
        for (int i = 0; i < length; ++i) {
            const char16_t c = text[i];
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 &&
                text[i + 1] < 0xE000) {
                visit(
                    static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00)),
                    2);
                ++i;
            } else {
                visit(static_cast<char32_t>(c), 1);
            }
        }
    }

private:
    const CFontFace& Realised() const;
    // The record GetInkColumns keeps for ch, worked out from its glyph.
    InkColumns MakeInkColumns(char32_t ch) const;
    // The glyph GetGlyph keeps for ch, looked up in the fonts.
    Glyph MakeGlyph(char32_t ch) const;
    void Realise();
    // The code to look up for a character: symbol faces take U+F020-U+F0FF as 0x20-0xFF.
    char32_t SymbolCode(char32_t ch) const;
    char32_t Counterpart(char32_t ch) const;

    LOGFONT m_logFont;
    bool m_realised = false;
    bool m_bSymbolFace = false;
    SymbolFont m_symbolFont = SymbolFont::none;
    int m_nCounterpartFont = -1; // the font that draws the counterparts, or -1
    int m_em = 16;
    // Each font's family and, once opened, the font.
    struct Font {
        QString family;
        std::optional<QRawFont> raw;
    };
    mutable std::vector<Font> m_fonts;
    TEXTMETRIC m_metrics;
    int m_underlinePos = 1;
    int m_strikePos = 4;
    int m_lineThickness = 1;
    mutable std::unordered_map<char32_t, Glyph> m_glyphs;
    // The ASCII characters' glyphs, read by code without a hash, as their records below.
    mutable std::array<std::optional<Glyph>, 128> m_asciiGlyphs;
    mutable std::optional<std::pair<int, int>> m_letterInk;
    mutable std::unordered_map<char32_t, InkColumns> m_inkColumns;
    // The ASCII characters' records, read by code without a hash: most text is ASCII.
    mutable std::array<std::optional<InkColumns>, 128> m_asciiInkColumns;
    // The glyphs' coverages by font and glyph index, nothing for a glyph left to Qt.
    mutable std::unordered_map<quint64, std::optional<CGlyphCoverage>> m_coverages;
};
