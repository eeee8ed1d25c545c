#include "protocol/Base64.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr size_t kLineLength = 76;
constexpr size_t kGroupsPerLine = kLineLength / 4;

// Two characters for every 12 bits, in the order they are written (little-endian units).
template <typename Unit>
constexpr std::array<Unit, 4096> MakePairTable() {
    std::array<Unit, 4096> table{};
    constexpr int shift = sizeof(Unit) * 4;
    for (unsigned v = 0; v < 4096; ++v)
        table[v] = static_cast<Unit>(static_cast<Unit>(kAlphabet[v >> 6]) |
                                     (static_cast<Unit>(kAlphabet[v & 63]) << shift));
    return table;
}
constexpr auto kPairs8 = MakePairTable<std::uint16_t>();
constexpr auto kPairs16 = MakePairTable<std::uint32_t>();

// Values of the alphabet's characters, kPad for "=", kForeign for every other UTF-16 unit
// (the table covers them all, so decoding needs no range check).
constexpr std::uint8_t kForeign = 0x80;
constexpr std::uint8_t kPad = 0xC0;
constexpr std::array<std::uint8_t, 65536> MakeDecodeTable() {
    std::array<std::uint8_t, 65536> table{};
    for (auto& v : table)
        v = kForeign;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    table['='] = kPad;
    return table;
}
constexpr auto kDecode = MakeDecodeTable();

template <typename Char>
std::uint8_t ValueOf(Char c) {
    return kDecode[static_cast<std::make_unsigned_t<Char>>(c)];
}

// Three bytes as four characters.
template <typename Char>
Char* PutGroup(const BYTE* p, Char* out) {
    const unsigned v = (unsigned(p[0]) << 16) | (unsigned(p[1]) << 8) | p[2];
    if constexpr (sizeof(Char) == 1) {
        std::memcpy(out, &kPairs8[v >> 12], 2);
        std::memcpy(out + 2, &kPairs8[v & 0xFFF], 2);
    } else {
        std::memcpy(out, &kPairs16[v >> 12], 4);
        std::memcpy(out + 2, &kPairs16[v & 0xFFF], 4);
    }
    return out + 4;
}

template <typename Char>
void EncodeText(const BYTE* data, size_t size, Char* out) {
    size_t groups = size / 3;
    // Whole lines of 19 groups, each followed by CR LF.
    for (; groups >= kGroupsPerLine; groups -= kGroupsPerLine) {
        for (size_t g = 0; g < kGroupsPerLine; ++g, data += 3)
            out = PutGroup(data, out);
        *out++ = Char('\r');
        *out++ = Char('\n');
    }
    for (; groups > 0; --groups, data += 3)
        out = PutGroup(data, out);
    // The last one or two bytes, padded; never followed by a line end.
    const size_t rest = size % 3;
    if (rest) {
        const unsigned v = (unsigned(data[0]) << 16) | (rest == 2 ? unsigned(data[1]) << 8 : 0);
        *out++ = Char(kAlphabet[(v >> 18) & 63]);
        *out++ = Char(kAlphabet[(v >> 12) & 63]);
        *out++ = rest == 2 ? Char(kAlphabet[(v >> 6) & 63]) : Char('=');
        *out++ = Char('=');
    }
}

} // namespace

size_t CBase64::EncodedLength(size_t size) {
    const size_t groups = size / 3;
    return groups * 4 + groups / kGroupsPerLine * 2 + (size % 3 ? 4 : 0);
}

void CBase64::EncodeTo(const BYTE* data, size_t size, char* out) {
    EncodeText(data, size, out);
}

void CBase64::EncodeTo(const BYTE* data, size_t size, char16_t* out) {
    EncodeText(data, size, out);
}

std::string CBase64::Encode(const BYTE* data, size_t size) const {
    std::string out(EncodedLength(size), '\0');
    EncodeTo(data, size, out.data());
    return out;
}

namespace {

// Decodes one group of four characters to out; returns the characters' values ORed, whose
// kForeign bit says that the group was not four alphabet characters (out is then garbage).
template <typename Char>
unsigned PutBytes(const Char* text, BYTE* out) {
    const unsigned a = ValueOf(text[0]), b = ValueOf(text[1]);
    const unsigned c = ValueOf(text[2]), d = ValueOf(text[3]);
    const unsigned v = (a << 18) | (b << 12) | (c << 6) | d;
    out[0] = static_cast<BYTE>(v >> 16);
    out[1] = static_cast<BYTE>(v >> 8);
    out[2] = static_cast<BYTE>(v);
    return a | b | c | d;
}

} // namespace

template <typename Char>
size_t CBase64::DecodeText(const Char* text, size_t length, BYTE* out) {
    BYTE* const start = out;
    DWORD bits = 0;
    int count = 0;
    size_t i = 0;
    while (i < length) {
        if (count == 0) {
            // Whole lines of 76 alphabet characters and CR LF, checked once per line; a line
            // with anything else in it is taken again below, group by group. The bytes of a
            // line never pass the room DecodedCapacity gives, however many were skipped.
            while (length - i >= kLineLength + 2 && text[i + kLineLength] == Char('\r') &&
                   text[i + kLineLength + 1] == Char('\n')) {
                unsigned seen = 0;
                for (size_t g = 0; g < kGroupsPerLine; ++g)
                    seen |= PutBytes(text + i + 4 * g, out + 3 * g);
                if (seen & kForeign)
                    break;
                out += 3 * kGroupsPerLine;
                i += kLineLength + 2;
            }
            // A whole group at a group boundary.
            if (length - i >= 4 && !(PutBytes(text + i, out) & kForeign)) {
                out += 3;
                i += 4;
                continue;
            }
            if (i >= length)
                break;
        }
        const Char ch = text[i++];
        const unsigned v = ValueOf(ch);
        if (v == kPad)
            break;
        if (v & kForeign) {
            if (ch != Char('\r') && ch != Char('\n'))
                m_bSkippedForeign = true;
            continue;
        }
        bits = (bits << 6) | v;
        if (++count == 4) {
            out[0] = static_cast<BYTE>(bits >> 16);
            out[1] = static_cast<BYTE>(bits >> 8);
            out[2] = static_cast<BYTE>(bits);
            out += 3;
            bits = 0;
            count = 0;
        }
    }
    if (count >= 2) {
        bits <<= 6 * (4 - count);
        *out++ = static_cast<BYTE>(bits >> 16);
        if (count == 3)
            *out++ = static_cast<BYTE>(bits >> 8);
    }
    return static_cast<size_t>(out - start);
}

size_t CBase64::DecodeTo(const char* text, size_t length, BYTE* out) {
    return DecodeText(text, length, out);
}

size_t CBase64::DecodeTo(const char16_t* text, size_t length, BYTE* out) {
    return DecodeText(text, length, out);
}

std::vector<BYTE> CBase64::Decode(std::string_view text) {
    std::vector<BYTE> out(DecodedCapacity(text.size()));
    out.resize(DecodeTo(text.data(), text.size(), out.data()));
    return out;
}
