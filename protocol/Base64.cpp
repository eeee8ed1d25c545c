#include "protocol/Base64.h"

#include <array>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLineLength = 76;

constexpr std::array<signed char, 256> MakeDecodeTable() {
    std::array<signed char, 256> table{};
    for (auto& v : table)
        v = -1;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
    return table;
}
constexpr auto kDecode = MakeDecodeTable();

} // namespace

std::string CBase64::Encode(const BYTE* data, size_t size) const {
    std::string out;
    const size_t chars = (size + 2) / 3 * 4;
    out.reserve(chars + chars / kLineLength * 2);
    size_t column = 0;
    auto put = [&](char c) {
        out.push_back(c);
        if (++column == kLineLength) {
            out += "\r\n";
            column = 0;
        }
    };
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const DWORD v = (DWORD(data[i]) << 16) | (DWORD(data[i + 1]) << 8) | data[i + 2];
        put(kAlphabet[(v >> 18) & 63]);
        put(kAlphabet[(v >> 12) & 63]);
        put(kAlphabet[(v >> 6) & 63]);
        put(kAlphabet[v & 63]);
    }
    const size_t rest = size - i;
    if (rest) {
        const DWORD v = (DWORD(data[i]) << 16) | (rest == 2 ? DWORD(data[i + 1]) << 8 : 0);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

std::vector<BYTE> CBase64::Decode(std::string_view text) {
    std::vector<BYTE> out;
    out.reserve(text.size() / 4 * 3);
    DWORD bits = 0;
    int count = 0;
    for (const char c : text) {
        if (c == '=')
            break;
        const int v = kDecode[static_cast<unsigned char>(c)];
        if (v < 0) {
            if (c != '\r' && c != '\n')
                m_bSkippedForeign = true;
            continue;
        }
        bits = (bits << 6) | static_cast<DWORD>(v);
        if (++count == 4) {
            out.push_back(static_cast<BYTE>(bits >> 16));
            out.push_back(static_cast<BYTE>(bits >> 8));
            out.push_back(static_cast<BYTE>(bits));
            bits = 0;
            count = 0;
        }
    }
    if (count >= 2) {
        bits <<= 6 * (4 - count);
        out.push_back(static_cast<BYTE>(bits >> 16));
        if (count == 3)
            out.push_back(static_cast<BYTE>(bits >> 8));
    }
    return out;
}
