// The Unicode counterparts of the Wingdings and Webdings symbols, from the published
// correspondence of the two symbol fonts with Unicode (most of the symbols were added to
// Unicode for them). Faces without a metric twin draw each such symbol as its counterpart
// from a packaged symbol font; the stored face and code stay as they are.
#pragma once

#include <QString>

enum class SymbolFont { none, wingdings, webdings };

// Which of the two faces a face name is (case does not matter).
SymbolFont SymbolFontOf(const QString& faceName);
// The counterpart of a symbol code (0x20 to 0xFF, or the same as U+F020 to U+F0FF), or 0 for
// a code without one.
char32_t SymbolToUnicode(SymbolFont font, char32_t code);
