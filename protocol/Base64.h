// CBase64: MIME base64 over bytes. The encoder breaks the output with CR LF after every 76th
// character (also at the very end when the last line is exactly full); the decoder skips
// CR, LF and every other character outside the alphabet and stops at the first "=".
//
// Both work on 8-bit text and straight on UTF-16 text (the message texts), where a character
// above 0x7F is outside the alphabet like any other foreign character. Whole groups of four
// characters go through lookup tables; a group broken by a line end or a foreign character
// goes one character at a time, with the same result.
#pragma once

#include "platform/Types.h"

#include <string>
#include <string_view>
#include <vector>

class CBase64 {
public:
    std::string Encode(const BYTE* data, size_t size) const;
    std::vector<BYTE> Decode(std::string_view text);
    // Set by Decode when it skipped a character other than CR and LF.
    bool SkippedForeignCharacters() const { return m_bSkippedForeign; }

    // The length of the encoded text of size bytes, line ends included.
    static size_t EncodedLength(size_t size);
    // Writes the encoded text (EncodedLength(size) characters) to out.
    static void EncodeTo(const BYTE* data, size_t size, char* out);
    static void EncodeTo(const BYTE* data, size_t size, char16_t* out);
    // Room DecodeTo may need for a text of length characters.
    static size_t DecodedCapacity(size_t length) { return length / 4 * 3 + 3; }
    // Decodes text into out (DecodedCapacity(length) bytes) and returns the number of bytes.
    size_t DecodeTo(const char* text, size_t length, BYTE* out);
    size_t DecodeTo(const char16_t* text, size_t length, BYTE* out);

private:
    template <typename Char>
    size_t DecodeText(const Char* text, size_t length, BYTE* out);

    bool m_bSkippedForeign = false;
};
