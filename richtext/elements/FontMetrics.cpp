#include "richtext/elements/FontMetrics.h"

#include "richtext/elements/CharClass.h"
#include "richtext/elements/CharElement.h"
#include "richtext/text/ElementBlock.h"

#include <QFont>
#include <QFontMetrics>

namespace {

// The resolution every side measures at, whatever the real screen says.
constexpr int kDpi = 96;

// A font as the measuring code creates it: em height in pixels, weight 700 or 400.
QFont MakeFont(const CString& face, int pixels, int bold, int italic, int underline) {
    QFont font(face.ToQString());
    font.setPixelSize(pixels > 0 ? pixels : 1);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic != 0);
    font.setUnderline(underline != 0);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace

CFontMetrics::CFontMetrics(const CString& face, int size, int bold, int italic, int underline)
    : m_strFace(face), m_nSize(size), m_nBold(bold), m_nItalic(italic), m_nUnderline(underline),
      m_widths(kCharCount, 0) {
    const QFontMetrics metrics(MakeFont(face, size * kDpi / 1440, bold, italic, underline));
    m_nHeight = m_nLineHeight = metrics.height() * 1440 / kDpi;
    m_nAscent = metrics.ascent() * 1440 / kDpi;
    for (int i = 0; i < kCharCount; ++i) {
        const QChar ch(static_cast<char16_t>(kFirstChar + i));
        m_widths[static_cast<size_t>(i)] = metrics.horizontalAdvance(ch) * 1440 / kDpi;
    }
}

CFontMetrics* CFontMetricsCache::Find(const CString& face, int size, int bold, BYTE italic,
                                      BYTE underline) {
    for (const auto& entry : m_entries) {
        if (entry->Matches(face, size, bold, italic, underline))
            return entry.get();
    }
    m_entries.push_back(std::make_unique<CFontMetrics>(face, size, bold, italic, underline));
    return m_entries.back().get();
}

namespace {

bool InRange(WORD kind, WORD first, WORD last) {
    return kind >= first && kind <= last;
}

CString LookupFace(const CInlineElement* element) {
    const WORD kind = element->GetKind();
    if (InRange(kind, kElemLetter, kElemFullStop) || InRange(kind, kElemPinyin, kElemUnused24))
        return element->m_format.m_strFace;
    if (InRange(kind, kElemCjk, kElemCjkClosing))
        return CString(u"SimSun");
    return CString(u"Times New Roman");
}

int LevelSlot(const CInlineElement* element) {
    const CElementBlock* block = element->GetBlock();
    const int level = block ? block->GetLevel() : 0;
    return level == 2 ? 1 : level == 3 ? 2 : 0;
}

} // namespace

void CFontMetricsCache::MeasureChar(const CInlineElement* element, int* width, int* height,
                                    int* ascent) {
    const WORD kind = element->GetKind();
    if (kind == kElemUnused19)
        return;
    const CCharFormat& format = element->m_format;
    const CString face = LookupFace(element);
    const int size = element->GetScaledFontSize();
    CFontMetrics*& last = m_pLast[LevelSlot(element)];
    if (!last || !last->Matches(face, size, format.m_bBold, format.m_bItalic, format.m_nUnderline))
        last = Find(face, size, format.m_bBold, format.m_bItalic, format.m_nUnderline);
    const CFontMetrics& m = *last;

    const WORD code = IsCharKind(kind) ? static_cast<const CCharElement*>(element)->m_nCode : 0;
    auto direct = [&](WORD ch, const CString& directFace) {
        MeasureCharWithFont(ch, directFace, size, format.m_bBold, format.m_bItalic,
                            format.m_nUnderline, width, height, ascent);
    };
    auto square = [&] {
        *width = *height = m.m_nLineHeight;
        *ascent = m.m_nAscent;
    };
    if (IsBreakMark(kind) || !IsCharKind(kind)) {
        *width = 0;
        *height = m.m_nLineHeight;
        *ascent = m.m_nAscent;
    } else if (kind == kElemSpace) {
        *width = m.Width(0x20);
        *height = m.m_nLineHeight;
        *ascent = m.m_nAscent;
    } else if (InRange(kind, kElemLetter, kElemFullStop)) {
        if (code >= CFontMetrics::kFirstChar && code < 0x500) {
            *width = m.Width(code);
            *height = m.m_nLineHeight;
            *ascent = m.m_nAscent;
        } else {
            direct(code, format.m_strFace);
        }
    } else if (InRange(kind, kElemCjk, kElemCjkClosing)) {
        square();
    } else if (kind == kElemPinyin) {
        direct(code, format.m_strFace);
    } else if (kind == kElemSymbol) {
        const SymbolGlyph glyph = MapSymbolCode(code);
        if (glyph.phonetic)
            MeasureStringWithFont(glyph, size, format.m_bBold, format.m_nUnderline, width, height,
                                  ascent);
        else
            direct(glyph.codes[0], CString(glyph.face));
    } else if (code == 0x2225 || code == 0x2264 || code == 0x2265) {
        square();
    } else {
        direct(code, CString(u"Lucida Sans Unicode"));
    }
}

CFontMetricsCache& GetFontMetricsCache() {
    static CFontMetricsCache cache;
    return cache;
}

void MeasureCharCached(const CInlineElement* element, int* width, int* height, int* ascent) {
    GetFontMetricsCache().MeasureChar(element, width, height, ascent);
}

void MeasureCharWithFont(WORD ch, const CString& face, int size, int bold, BYTE italic,
                         BYTE underline, int* width, int* height, int* ascent) {
    const QFontMetrics metrics(MakeFont(face, size, bold, italic, underline));
    *height = metrics.height();
    *ascent = metrics.ascent();
    *width = metrics.horizontalAdvance(QChar(static_cast<char16_t>(ch)));
}

void MeasureStringWithFont(const SymbolGlyph& glyph, int size, int bold, BYTE underline, int* width,
                           int* height, int* ascent) {
    *width = 0;
    const CString face(glyph.face);
    for (int i = 0; i < 3 && glyph.codes[i] != 0; ++i) {
        int w = 0;
        MeasureCharWithFont(glyph.codes[i], face, size, bold, glyph.italic[i], underline, &w,
                            height, ascent);
        *width += w;
    }
}
