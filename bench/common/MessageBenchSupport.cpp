#include "MessageBenchSupport.h"

#include "platform/Archive.h"

#include <array>
#include <random>

namespace vzxbench {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

} // namespace

void CBlobCommand::Store(CArchive& ar) {
    CPeerCommand::Store(ar);
    ar.Write(m_bytes->data(), static_cast<UINT>(m_bytes->size()));
}

std::vector<BYTE> Payload(size_t size) {
    std::vector<BYTE> bytes(size);
    std::mt19937 rng(14);
    for (size_t i = 0; i < size; ++i) {
        const unsigned r = rng();
        bytes[i] = (i % 16 < 10) ? static_cast<BYTE>(r % 8) : static_cast<BYTE>(r);
    }
    return bytes;
}

std::string ReferenceEncode(const BYTE* data, size_t size) {
    std::string out((size + 2) / 3 * 4, '=');
    size_t o = 0;
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        out[o++] = kAlphabet[data[i] >> 2];
        out[o++] = kAlphabet[((data[i] & 3) << 4) | (data[i + 1] >> 4)];
        out[o++] = kAlphabet[((data[i + 1] & 15) << 2) | (data[i + 2] >> 6)];
        out[o++] = kAlphabet[data[i + 2] & 63];
    }
    if (i < size) {
        const unsigned b1 = i + 1 < size ? data[i + 1] : 0;
        out[o++] = kAlphabet[data[i] >> 2];
        out[o++] = kAlphabet[((data[i] & 3) << 4) | (b1 >> 4)];
        if (i + 1 < size)
            out[o++] = kAlphabet[(b1 & 15) << 2];
    }
    return out;
}

std::string ReferenceEncodeLines(const BYTE* data, size_t size) {
    const std::string encoded = ReferenceEncode(data, size);
    std::string out;
    out.reserve(encoded.size() + encoded.size() / 76 + 1);
    for (size_t i = 0; i < encoded.size(); i += 76) {
        out.append(encoded, i, 76);
        out.push_back('\n');
    }
    return out;
}

std::vector<BYTE> ReferenceDecode(const std::string& text) {
    static const std::array<signed char, 256> table = [] {
        std::array<signed char, 256> t{};
        t.fill(-1);
        for (int i = 0; i < 64; ++i)
            t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
        return t;
    }();
    std::vector<BYTE> out(text.size() / 4 * 3);
    size_t o = 0;
    unsigned bits = 0;
    int count = 0;
    for (const char c : text) {
        const int v = table[static_cast<unsigned char>(c)];
        if (v < 0) {
            if (c == '=')
                break;
            continue;
        }
        bits = (bits << 6) | static_cast<unsigned>(v);
        if (++count == 4) {
            out[o++] = static_cast<BYTE>(bits >> 16);
            out[o++] = static_cast<BYTE>(bits >> 8);
            out[o++] = static_cast<BYTE>(bits);
            count = 0;
        }
    }
    if (count >= 2)
        out[o++] = static_cast<BYTE>(bits >> (6 * count - 8));
    if (count == 3)
        out[o++] = static_cast<BYTE>(bits >> 2);
    out.resize(o);
    return out;
}

} // namespace vzxbench
