// The Word parser's property pages (FKPs): a bin table in the table stream gives, for each
// range of file positions, the 512-byte page of the main stream that holds the character or
// paragraph properties of the runs in it. The parser reads them itself for what libwv does
// not know (newer paragraph indents, a run's exact colour). Every count and offset is checked
// against the bytes read.
#include "convert/WordParserState.h"
#include "convert/WordSprms.h"

#include <algorithm>

namespace {

constexpr size_t kPageSize = 512;
// The bin tables are small; a larger claim is a damaged file.
constexpr size_t kMaxTableBytes = size_t{16} << 20;

} // namespace

void CWordParser::LoadPropertyPages(S32 fc, U32 size, PropertyPages* out) const {
    std::vector<BYTE> plcf;
    if (fc < 0 || size < 4 || size > kMaxTableBytes ||
        !ReadWordStream(m_ps->tablefd, static_cast<size_t>(fc), size, &plcf))
        return;
    // n + 1 file positions, then n page numbers.
    const size_t n = (plcf.size() - 4) / 8;
    for (size_t i = 0; i <= n; ++i)
        out->starts.push_back(WordGet32(plcf.data() + 4 * i));
    for (size_t i = 0; i < n; ++i)
        out->pages.push_back(WordGet32(plcf.data() + 4 * (n + 1) + 4 * i) & 0x3FFFFF);
}

bool CWordParser::FindPropertyList(U32 fc, size_t entrySize, bool paragraph, PropertyPages* pages,
                                   const BYTE** list, size_t* size) {
    const std::vector<U32>& starts = pages->starts;
    const auto after = std::upper_bound(starts.begin(), starts.end(), fc);
    if (after == starts.begin() || after == starts.end())
        return false;
    const size_t index = static_cast<size_t>(after - starts.begin()) - 1;
    if (index >= pages->pages.size())
        return false;
    if (pages->loaded != pages->pages[index]) {
        pages->loaded = pages->pages[index];
        if (!ReadWordStream(m_ps->mainfd, size_t{pages->loaded} * kPageSize, kPageSize,
                            &pages->page))
            pages->page.clear();
    }
    if (pages->page.size() != kPageSize)
        return false;
    const BYTE* p = pages->page.data();
    const size_t runs = p[kPageSize - 1];
    if (4 * (runs + 1) + entrySize * runs > kPageSize - 1)
        return false;
    size_t run = 0;
    while (run < runs && WordGet32(p + 4 * (run + 1)) <= fc)
        ++run;
    if (run == runs || WordGet32(p + 4 * run) > fc)
        return false;
    const size_t offset = 2 * size_t{p[4 * (runs + 1) + entrySize * run]};
    if (offset == 0 || offset + 2 > kPageSize - 1)
        return false;
    size_t start = offset + 1;
    size_t length = p[offset];
    // A paragraph's count is in words: 0 is followed by the count of words, otherwise the
    // list is 2 * count - 1 long.
    if (paragraph && p[offset] == 0)
        start = offset + 2, length = 2 * size_t{p[offset + 1]};
    else if (paragraph)
        length = 2 * length - 1;
    if (start + length > kPageSize - 1)
        return false;
    *list = p + start;
    *size = length;
    return true;
}

int CWordParser::TrueColour() {
    if (m_nVersion < WORD8)
        return -1;
    const BYTE* list = nullptr;
    size_t size = 0;
    const U32 fc = wvConvertCPToFC(m_ps->currentcp, &m_ps->clx);
    if (!FindPropertyList(fc, 1, false, &m_characterPages, &list, &size))
        return -1;
    return TrueColourSprm(list, size);
}
