// The Word parser's paragraph indents where libwv gives zeros: a paragraph's indents are set by
// its style (and the styles it is based on), by its list level and by its own properties, in
// that order, and newer writers set them with sprms libwv does not know (WordSprms.h). The
// parser reads those property lists itself: the style sheet and the paragraph property pages
// (FKPs) from the file's streams, the list levels from libwv's list tables. Every count and
// offset is checked against the bytes read.
#include "convert/WordParserState.h"
#include "convert/WordSprms.h"

#include <algorithm>

namespace {

constexpr size_t kBxSize = 13;
constexpr unsigned kNoStyle = 0x0FFF;
constexpr int kMaxStyleDepth = 16;
constexpr unsigned kParagraphStyle = 1;
// The style sheet is small; a larger claim is a damaged file.
constexpr size_t kMaxTableBytes = size_t{16} << 20;

} // namespace

void CWordParser::LoadParagraphProperties() {
    if (m_nVersion < WORD8)
        return;
    LoadStyles();
    const FIB& fib = m_ps->fib;
    LoadPropertyPages(fib.fcPlcfbtePapx, fib.lcbPlcfbtePapx, &m_paragraphPages);
    LoadPropertyPages(fib.fcPlcfbteChpx, fib.lcbPlcfbteChpx, &m_characterPages);
}

// The style sheet: a header, then per style its length and definition; a paragraph style's
// first property block is its style number and its paragraph properties.
void CWordParser::LoadStyles() {
    const FIB& fib = m_ps->fib;
    std::vector<BYTE> sheet;
    if (fib.fcStshf < 0 || fib.lcbStshf < 2 || fib.lcbStshf > kMaxTableBytes ||
        !ReadWordStream(m_ps->tablefd, static_cast<size_t>(fib.fcStshf), fib.lcbStshf, &sheet))
        return;
    const BYTE* p = sheet.data();
    const size_t size = sheet.size();
    const size_t headerSize = WordGet16(p);
    if (headerSize < 4 || 2 + headerSize > size)
        return;
    const size_t count = WordGet16(p + 2);
    const size_t baseSize = WordGet16(p + 4);
    size_t at = 2 + headerSize;
    for (size_t i = 0; i < count && at + 2 <= size; ++i) {
        const size_t length = WordGet16(p + at);
        at += 2;
        if (length > size - at)
            return;
        m_styles.push_back(ReadStyle(p + at, length, baseSize));
        at += length;
    }
}

CWordParser::StyleProperties CWordParser::ReadStyle(const BYTE* p, size_t size, size_t baseSize) {
    StyleProperties style;
    if (size < 10 || baseSize < 10 || baseSize > size)
        return style;
    if ((WordGet16(p + 2) & 0xF) != kParagraphStyle || (WordGet16(p + 4) & 0xF) == 0)
        return style;
    style.base = WordGet16(p + 2) >> 4;
    // The name: a length, that many characters and a terminating zero.
    size_t at = baseSize;
    if (at + 2 > size)
        return style;
    at += 2 + 2 * (WordGet16(p + at) + size_t{1});
    if (at + 2 > size)
        return style;
    const size_t length = WordGet16(p + at);
    at += 2;
    if (length < 2 || length > size - at)
        return style;
    style.grpprl.assign(p + at + 2, p + at + length);
    return style;
}

// The paragraph's own property list, in the page that holds file position fc.
void CWordParser::ApplyDirectIndents(U32 fc, WordIndents* indents) {
    const BYTE* list = nullptr;
    size_t size = 0;
    // The list begins with the paragraph's style number.
    if (FindPropertyList(fc, kBxSize, true, &m_paragraphPages, &list, &size) && size >= 2)
        ApplyIndentSprms(list + 2, size - 2, indents);
}

void CWordParser::ApplyStyleIndents(unsigned istd, int depth, WordIndents* indents) const {
    if (istd >= m_styles.size() || depth > kMaxStyleDepth)
        return;
    const StyleProperties& style = m_styles[istd];
    if (style.base != kNoStyle)
        ApplyStyleIndents(style.base, depth + 1, indents);
    ApplyIndentSprms(style.grpprl.data(), style.grpprl.size(), indents);
}

void CWordParser::ApplyListIndents(const PAP* pap, WordIndents* indents) const {
    const LVL* lvl = ListLevelOf(pap);
    if (lvl && lvl->grpprlPapx)
        ApplyIndentSprms(lvl->grpprlPapx, lvl->lvlf.cbGrpprlPapx, indents);
}

void CWordParser::Indents(const PAP* pap, WordParagraph* out) {
    if (m_nVersion < WORD8)
        return;
    WordIndents indents;
    ApplyStyleIndents(pap->istd, 0, &indents);
    ApplyListIndents(pap, &indents);
    // libwv begins a paragraph with the position of the mark that ended the one before.
    const U32 cp = std::max(m_ps->currentcp, m_nParagraphStart);
    ApplyDirectIndents(wvConvertCPToFC(cp, &m_ps->clx), &indents);
    if (!indents.newForm)
        return;
    out->left = indents.left;
    out->firstLine = indents.firstLine;
    out->right = indents.right;
}
