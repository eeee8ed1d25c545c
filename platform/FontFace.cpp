#include "platform/FontFace.h"

#include "platform/Font.h"
#include "platform/SymbolFontMap.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainterPath>
#include <QThread>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Fallbacks for characters the primary font lacks: the Song/Ming face for Chinese, then a
// broad sans face.
const char* const kFallbackFamilies[] = {"AR PL UMing CN", "DejaVu Sans"};
// Draws the Unicode counterparts of the Wingdings and Webdings symbols.
const char* const kSymbolFamily = "Symbola";
// Cell height used for a LOGFONT height of 0.
constexpr int kDefaultCellHeight = 16;

QRawFont MakeRawFont(const QString& family, int pixelSize, const LOGFONT& lf) {
    QFont font(family);
    font.setPixelSize(std::max(1, pixelSize));
    font.setWeight(static_cast<QFont::Weight>(
        lf.lfWeight <= 0 ? 400 : std::clamp(static_cast<int>(lf.lfWeight), 100, 900)));
    font.setItalic(lf.lfItalic != 0);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::ForceOutline));
    return QRawFont::fromFont(font);
}

} // namespace

CFontFace::CFontFace(const LOGFONT& logFont) : m_logFont(logFont) {}

namespace {

// The faces kept for sharing, most recently asked for first.
constexpr size_t kSharedFaces = 32;

bool SameLogFont(const LOGFONT& a, const LOGFONT& b) {
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight &&
           a.lfItalic == b.lfItalic && a.lfUnderline == b.lfUnderline &&
           a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::memcmp(a.lfFaceName, b.lfFaceName, sizeof a.lfFaceName) == 0;
}

} // namespace

std::shared_ptr<const CFontFace> CFontFace::Shared(const LOGFONT& logFont) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return std::make_shared<const CFontFace>(logFont);
    // Never destroyed: the fonts it holds must not be closed after the application is gone.
    static auto* recent = new std::vector<std::shared_ptr<const CFontFace>>();
    const auto found = std::find_if(recent->begin(), recent->end(), [&](const auto& face) {
        return SameLogFont(face->GetLogFont(), logFont);
    });
    if (found != recent->end()) {
        std::rotate(recent->begin(), found, found + 1);
        return recent->front();
    }
    if (recent->size() == kSharedFaces)
        recent->pop_back();
    recent->insert(recent->begin(), std::make_shared<const CFontFace>(logFont));
    return recent->front();
}

QString CFontFace::GetFamily() const {
    return GetRawFont(0).familyName();
}

const QRawFont& CFontFace::GetRawFont(int index) const {
    Font& font = Realised().m_fonts[static_cast<size_t>(index)];
    if (!font.raw)
        font.raw = MakeRawFont(font.family, m_em, m_logFont);
    return *font.raw;
}

const CFontFace& CFontFace::Realised() const {
    if (!m_realised)
        const_cast<CFontFace*>(this)->Realise();
    return *this;
}

void CFontFace::Realise() {
    m_realised = true;
    // Qt's own text (widgets) gets the same substitutions, even where start-up did not ask.
    static const bool registered = [] {
        RegisterFontSubstitutions();
        return true;
    }();
    (void)registered;
    const QString face = QString::fromUtf16(m_logFont.lfFaceName).left(LF_FACESIZE);
    const QString family = ResolveFontFamily(face);
    m_bSymbolFace = IsSymbolFace(face);
    // A positive height is the cell height (ascent + descent), a negative one the character
    // (em) height.
    if (m_logFont.lfHeight < 0) {
        m_em = -m_logFont.lfHeight;
    } else {
        const int cell = m_logFont.lfHeight == 0 ? kDefaultCellHeight : m_logFont.lfHeight;
        const QRawFont probe = MakeRawFont(family, 1000, m_logFont);
        const double units = probe.ascent() + probe.descent();
        m_em = units > 0 ? static_cast<int>(std::lround(cell * 1000.0 / units)) : cell;
    }
    m_em = std::max(1, m_em);
    m_fonts.push_back({family, MakeRawFont(family, m_em, m_logFont)});
    for (const char* fallback : kFallbackFamilies)
        m_fonts.push_back({QString::fromLatin1(fallback), std::nullopt});
    m_symbolFont = SymbolFontOf(face);
    if (m_symbolFont != SymbolFont::none) {
        m_nCounterpartFont = static_cast<int>(m_fonts.size());
        m_fonts.push_back({QString::fromLatin1(kSymbolFamily), std::nullopt});
    }

    const QRawFont& raw = *m_fonts.front().raw;
    TEXTMETRIC& tm = m_metrics;
    tm.tmAscent = static_cast<LONG>(std::ceil(raw.ascent()));
    tm.tmDescent = static_cast<LONG>(std::lround(raw.descent()));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = std::max<LONG>(0, tm.tmHeight - m_em);
    tm.tmExternalLeading = static_cast<LONG>(std::lround(raw.leading()));
    tm.tmAveCharWidth = static_cast<LONG>(std::lround(raw.averageCharWidth()));
    tm.tmMaxCharWidth = static_cast<LONG>(std::lround(raw.maxCharWidth()));
    tm.tmWeight = m_logFont.lfWeight <= 0 ? FW_NORMAL : m_logFont.lfWeight;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFFFC;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = m_logFont.lfItalic ? 1 : 0;
    tm.tmUnderlined = m_logFont.lfUnderline ? 1 : 0;
    tm.tmStruckOut = m_logFont.lfStrikeOut ? 1 : 0;
    tm.tmPitchAndFamily = TMPF_VECTOR | TMPF_TRUETYPE | (m_logFont.lfPitchAndFamily & 0xF0);
    tm.tmCharSet = m_logFont.lfCharSet;

    m_lineThickness = std::max(1, static_cast<int>(std::lround(raw.lineThickness())));
    m_underlinePos = std::max(1, static_cast<int>(std::lround(raw.underlinePosition())));
    m_strikePos = std::max(1, static_cast<int>(std::lround(raw.xHeight() / 2)));
}

// Symbol faces take the private-use codes U+F020 to U+F0FF as their codes 0x20 to 0xFF (the
// form in which symbol characters are usually written); a font that has the code itself keeps it.
char32_t CFontFace::SymbolCode(char32_t ch) const {
    if (!m_bSymbolFace || ch < 0xF020 || ch > 0xF0FF)
        return ch;
    const QRawFont& primary = GetRawFont(0);
    if (!primary.isValid() || primary.supportsCharacter(static_cast<uint>(ch)) ||
        !primary.supportsCharacter(static_cast<uint>(ch - 0xF000)))
        return ch;
    return ch - 0xF000;
}

// A Wingdings or Webdings symbol with a counterpart that the symbol font has: that
// counterpart; else 0.
char32_t CFontFace::Counterpart(char32_t ch) const {
    if (m_nCounterpartFont < 0)
        return 0;
    const char32_t counterpart = SymbolToUnicode(m_symbolFont, ch);
    const QRawFont& font = GetRawFont(m_nCounterpartFont);
    return counterpart && font.isValid() && font.supportsCharacter(static_cast<uint>(counterpart))
               ? counterpart
               : 0;
}

namespace {

// A value made once per character: an ASCII character's in a table read by code (most text is
// ASCII), any other's in a hash map.
template <typename Value, typename Make>
Value MadeOnce(char32_t ch, std::array<std::optional<Value>, 128>& ascii,
               std::unordered_map<char32_t, Value>& others, Make make) {
    if (ch < ascii.size()) {
        std::optional<Value>& kept = ascii[ch];
        if (!kept)
            kept = make(ch);
        return *kept;
    }
    if (auto it = others.find(ch); it != others.end())
        return it->second;
    const Value value = make(ch);
    others.emplace(ch, value);
    return value;
}

} // namespace

CFontFace::Glyph CFontFace::GetGlyph(char32_t ch) const {
    return MadeOnce(ch, m_asciiGlyphs, m_glyphs, [this](char32_t c) { return MakeGlyph(c); });
}

CFontFace::Glyph CFontFace::MakeGlyph(char32_t ch) const {
    Realised();
    Glyph glyph;
    char32_t found = SymbolCode(ch);
    if (const char32_t counterpart = Counterpart(ch)) {
        glyph.font = m_nCounterpartFont;
        found = counterpart;
    }
    for (int i = 0; i < GetFontCount() && glyph.font == 0; ++i) {
        const QRawFont& font = GetRawFont(i);
        if (font.isValid() && font.supportsCharacter(static_cast<uint>(found))) {
            glyph.font = i;
            break;
        }
    }
    const QRawFont& raw = GetRawFont(glyph.font);
    QVector<quint32> indexes = raw.glyphIndexesForString(QString::fromUcs4(&found, 1));
    if (!indexes.isEmpty()) {
        glyph.index = indexes.front();
        const QVector<QPointF> advances =
            raw.advancesForGlyphIndexes(QVector<quint32>{glyph.index}, QRawFont::UseDesignMetrics);
        if (!advances.isEmpty())
            glyph.advance = static_cast<int>(std::lround(advances.front().x()));
        const QRectF ink = raw.boundingRect(glyph.index);
        glyph.inkTop = static_cast<int>(std::floor(ink.top()));
        glyph.inkBottom = static_cast<int>(std::ceil(ink.bottom()));
    }
    return glyph;
}

// From the glyph's outline: the font engine's bounding box of a glyph it slants itself (a face
// without an italic) falls short of the slanted outline on the left. A pixel wider on each side:
// the outline comes from the font file's shared face, which may hold a fraction of a pixel's
// offset from what was drawn last (see ResetOutlineTransform).
CFontFace::InkColumns CFontFace::GetInkColumns(char32_t ch) const {
    return MadeOnce(ch, m_asciiInkColumns, m_inkColumns,
                    [this](char32_t c) { return MakeInkColumns(c); });
}

CFontFace::InkColumns CFontFace::MakeInkColumns(char32_t ch) const {
    const Glyph glyph = GetGlyph(ch);
    InkColumns columns{0, 0, glyph.advance, glyph.inkTop, glyph.inkBottom};
    const QRectF ink = GetRawFont(glyph.font).pathForGlyph(glyph.index).boundingRect();
    if (!ink.isEmpty()) {
        columns.from = static_cast<int>(std::floor(ink.left())) - 1;
        columns.to = static_cast<int>(std::ceil(ink.right())) + 1;
    }
    return columns;
}

std::pair<int, int> CFontFace::GetLetterInk() const {
    if (!m_letterInk) {
        int top = INT_MAX;
        int bottom = INT_MIN;
        for (const char32_t first : {U'A', U'a'}) {
            for (char32_t ch = first; ch < first + 26; ++ch) {
                const Glyph g = GetGlyph(ch);
                top = std::min(top, g.inkTop);
                bottom = std::max(bottom, g.inkBottom);
            }
        }
        m_letterInk.emplace(top, bottom);
    }
    return *m_letterInk;
}

// Qt loads the outline of a glyph it fills (one too large for its glyph cache) or returns as
// a path from the FreeType face that every font engine of the same file shares, under the
// transformation that face was last given. Rasterizing a glyph for the cache at a fractional
// position (any text, a widget's too, drawn at such a position) leaves that offset in the face,
// so the outlines loaded after it move by a fraction of a pixel until some other load sets the
// face again. A font engine sets the face back to no transformation as it starts: a copy of
// the font at another size starts one.
void CFontFace::ResetOutlineTransform(int index) const {
    QRawFont fresh = GetRawFont(index);
    fresh.setPixelSize(fresh.pixelSize() + 1);
}

const CGlyphCoverage* CFontFace::GetCoverage(int font, quint32 index) const {
    const quint64 key = (static_cast<quint64>(static_cast<quint32>(font)) << 32) | index;
    auto found = m_coverages.find(key);
    if (found == m_coverages.end())
        found = m_coverages.emplace(key, CGlyphCoverage::Capture(GetRawFont(font), index)).first;
    return found->second ? &*found->second : nullptr;
}

int CFontFace::GetTextWidth(const char16_t* text, int length) const {
    int width = 0;
    ForEachCharacter(text, length, [&](char32_t ch, int) { width += GetCharWidth(ch); });
    return width;
}
