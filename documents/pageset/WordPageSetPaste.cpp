// The text pastes of a board page from the bytes of a clipboard format: the own rich-text
// layout, Unicode text and code page 936 text. The peer's paste command runs them with the
// sender's bytes.
#include "documents/pageset/WordPageSet.h"
#include "richtext/elements/Gbk.h"

#include <string>

namespace {

// Long text goes in by chunks of at most this many units; a chunk is cut once it holds more
// than kChunkFull, never inside a CR LF pair or a double-byte character.
constexpr size_t kChunkSize = 10240;
constexpr size_t kChunkFull = 10200;

} // namespace

void CWordPageSet::PasteTextNativeData(const BYTE* data, int length) {
    InsertSerializedText(data, length, 3);
}

void CWordPageSet::PasteUnicodeTextData(const BYTE* data, int length) {
    BeginTextInsert(TRUE);
    CPageAttributes* attributes = GetPageAttributes();
    const auto insert = [&](const std::u16string& chunk) {
        InsertTextChunk(CString(chunk.c_str(), static_cast<int>(chunk.size())),
                        attributes->m_strLatinFace, attributes->m_strEastAsianFace,
                        attributes->m_charFormat);
    };
    const int units = length / 2;
    const auto unit = [data](int i) {
        return static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    };
    std::u16string chunk;
    chunk.reserve(kChunkSize);
    for (int i = 0; i < units && unit(i) != 0; ++i) {
        chunk += unit(i);
        if (unit(i) == u'\r' && i + 1 < units && unit(i + 1) == u'\n')
            chunk += unit(++i);
        if (chunk.size() > kChunkFull) {
            insert(chunk);
            chunk.clear();
        }
    }
    if (!chunk.empty())
        insert(chunk);
    EndTextInsert();
}

void CWordPageSet::PasteAnsiTextData(const BYTE* data, int length) {
    BeginTextInsert(TRUE);
    CPageAttributes* attributes = GetPageAttributes();
    const auto insert = [&](const std::string& chunk) {
        InsertTextChunk(GbkToWide(chunk.c_str()), attributes->m_strLatinFace,
                        attributes->m_strEastAsianFace, attributes->m_charFormat);
    };
    std::string chunk;
    chunk.reserve(kChunkSize);
    for (int i = 0; i < length && data[i] != 0; ++i) {
        chunk += static_cast<char>(data[i]);
        const bool pair = (data[i] & 0x80) || (data[i] == '\r');
        if (pair && i + 1 < length && data[i + 1] != 0 && ((data[i] & 0x80) || data[i + 1] == '\n'))
            chunk += static_cast<char>(data[++i]);
        if (chunk.size() > kChunkFull) {
            insert(chunk);
            chunk.clear();
        }
    }
    if (!chunk.empty())
        insert(chunk);
    EndTextInsert();
}
