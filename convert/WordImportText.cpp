/*
 * Turns a zero-based list count into the label for its number format, splits a level's text around
 * its placeholder, and maps a token of a field instruction to an action code. The three functions
 * do not depend on each other and keep no state.
 */
#include "convert/WordImportText.h"

#include <algorithm>

namespace {

constexpr char16_t kChineseDigits[] = u"一二三四五六七八九十";

struct FieldKeyword {
    std::u16string_view word;
    int action;
};

// Searched in order; only TIME and HYPERLINK do something.
constexpr FieldKeyword kFieldKeywords[] = {
    {u"TIME", 1},    {u"\\@", 2},   {u"HYPERLINK", 3}, {u"TOC", 5},         {u"\\o", 6},
    {u"PAGEREF", 7}, {u"EMBED", 8}, {u"EDITTIME", 4},  {u"SPEICHERDAT", 9}, {u"DATEINAME", 10},
};

char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool CompareNoCase(std::u16string_view a, std::u16string_view b) {
    // The sizes are compared first because std::equal is given no end for b and would read past a
    // shorter one.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return Upper(x) == Upper(y); });
}

} // namespace

CString FormatListNumber(int format, int n) {
    n = std::max(n, 0);
    const int shown = std::min(n + 1, 99);
    CString text;
    switch (format) {
    case 1:
    case 2: {
        // Each code point starts a row of ready-made Roman numerals, so n = 3 gives the single
        // character for IV. From direct on the label is composed: n = 13 shows 14 as the ten
        // followed by the four.
        const char16_t one = format == 1 ? u'\u2160' : u'\u2170';
        const int direct = format == 1 ? 12 : 10;
        if (n < direct)
            return CString(static_cast<char16_t>(one + n));
        // Tens as repeated "X", then the unit's numeral.
        for (int t = 0; t < shown / 10; ++t)
            text += CString(static_cast<char16_t>(one + 9));
        if (shown % 10 != 0)
            text += CString(static_cast<char16_t>(one + shown % 10 - 1));
        return text;
    }
    case 3:
    case 4:
        return CString(static_cast<char16_t>((format == 3 ? u'A' : u'a') + std::min(n, 26)));
    case 11:
    case 35:
    case 39:
        if (shown <= 10)
            return CString(kChineseDigits[shown - 1]);
        // 11 to 19 carry no leading one: 14 is the ten and entry 3, the four, while 25 below
        // becomes two, ten, five.
        if (shown < 20)
            return CString(kChineseDigits[9]) + CString(kChineseDigits[shown - 11]);
        text = CString(kChineseDigits[shown / 10 - 1]) + CString(kChineseDigits[9]);
        if (shown % 10 != 0)
            text += CString(kChineseDigits[shown % 10 - 1]);
        return text;
    default:
        text.Format(u"%d", shown);
        return text;
    }
}

void SplitListLevelText(const CString& text, CString* prefix, CString* suffix) {
    int at = 0;
    while (at < text.GetLength() && text[at] >= 9)
        ++at;
    *prefix = text.Left(at);
    // Skips the placeholder itself. A lone closing bracket stays as the suffix; a dot, a second
    // placeholder and a dot are three characters and become one dot. Without a placeholder the
    // whole text is prefix and the suffix is empty.
    const CString rest = at < text.GetLength() ? text.Mid(at + 1) : CString();
    *suffix = rest.GetLength() <= 1 ? rest : CString(u".");
}

int LookupFieldToken(std::u16string_view token) {
    for (const FieldKeyword& keyword : kFieldKeywords) {
        if (CompareNoCase(token, keyword.word))
            return keyword.action;
    }
    return 0;
}
