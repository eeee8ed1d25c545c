/*
 * Supplies the message benchmarks with input bytes, a command that carries them and a plain base64
 * codec to compare against. Both encoders share EncodeGroup and EncodeTail and differ in their
 * line breaks, while ReferenceDecode builds its reverse table from the same alphabet.
 */
#include "MessageBenchSupport.h"

#include "platform/Archive.h"

#include <array>
#include <random>

namespace vzxbench {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes as four characters at out.
inline void EncodeGroup(const BYTE* in, char* out) {
    // The bytes 4D 61 6E split into the six-bit values 19, 22, 5 and 46, which give "TWFu".
    out[0] = kAlphabet[in[0] >> 2];
    out[1] = kAlphabet[((in[0] & 3) << 4) | (in[1] >> 4)];
    out[2] = kAlphabet[((in[1] & 15) << 2) | (in[2] >> 6)];
    out[3] = kAlphabet[in[2] & 63];
}

// The last one or two bytes with their padding.
void EncodeTail(const BYTE* in, size_t count, char* out) {
    // in[1] is read only when it exists. The byte 4D alone gives "TQ==", and 4D 61 gives "TWE=".
    const unsigned b1 = count > 1 ? in[1] : 0;
    out[0] = kAlphabet[in[0] >> 2];
    out[1] = kAlphabet[((in[0] & 3) << 4) | (b1 >> 4)];
    out[2] = count > 1 ? kAlphabet[(b1 & 15) << 2] : '=';
    out[3] = '=';
}

} // namespace

void CBlobCommand::Store(CArchive& ar) {
    // The base class writes first, so the bytes follow its header. m_bytes is borrowed and must
    // outlive every call of Store.
    CPeerCommand::Store(ar);
    ar.Write(m_bytes->data(), static_cast<UINT>(m_bytes->size()));
}

std::vector<BYTE> Payload(size_t size) {
    std::vector<BYTE> bytes(size);
    // The fixed seed gives the same bytes in each run, and a shorter payload is the start of a
    // longer one.
    std::mt19937 rng(14);
    for (size_t i = 0; i < size; ++i) {
        const unsigned r = rng();
        // Of every 16 bytes, the first ten lie in 0 to 7 and the other six use the full range.
        bytes[i] = (i % 16 < 10) ? static_cast<BYTE>(r % 8) : static_cast<BYTE>(r);
    }
    return bytes;
}

std::string ReferenceEncode(const BYTE* data, size_t size) {
    std::string out((size + 2) / 3 * 4, '=');
    size_t i = 0;
    for (; i + 3 <= size; i += 3)
        EncodeGroup(data + i, &out[i / 3 * 4]);
    if (i < size)
        EncodeTail(data + i, size - i, &out[i / 3 * 4]);
    return out;
}

std::string ReferenceEncodeLines(const BYTE* data, size_t size) {
    // One pass: each 57 bytes make a line of 76 characters and its newline.
    constexpr size_t kLineBytes = 57;
    const size_t chars = (size + 2) / 3 * 4;
    // Filled with newlines in advance, so the loops write only characters. For 58 bytes, 80
    // characters need 2 newlines, 82 in all.
    std::string out(chars + (chars + 75) / 76, '\n');
    char* o = out.data();
    size_t i = 0;
    // Stepping 77 leaves the prefilled newline after each 76 characters.
    for (; i + kLineBytes <= size; i += kLineBytes, o += 77) {
        for (size_t g = 0; g < kLineBytes; g += 3)
            EncodeGroup(data + i + g, o + g / 3 * 4);
    }
    for (; i + 3 <= size; i += 3, o += 4)
        EncodeGroup(data + i, o);
    if (i < size)
        EncodeTail(data + i, size - i, o);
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
        // Older bits fall off the top; the byte casts below pick out the last 24.
        bits = (bits << 6) | static_cast<unsigned>(v);
        if (++count == 4) {
            out[o++] = static_cast<BYTE>(bits >> 16);
            out[o++] = static_cast<BYTE>(bits >> 8);
            out[o++] = static_cast<BYTE>(bits);
            count = 0;
        }
    }
    // Two leftover characters hold 12 bits and give one byte (shift 4); three hold 18 and give two
    // (shifts 10 and 2).
    if (count >= 2)
        out[o++] = static_cast<BYTE>(bits >> (6 * count - 8));
    if (count == 3)
        out[o++] = static_cast<BYTE>(bits >> 2);
    out.resize(o);
    return out;
}

} // namespace vzxbench
