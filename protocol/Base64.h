// CBase64: MIME base64 over bytes. The encoder breaks the output with CR LF after every 76th
// character (also at the very end when the last line is exactly full); the decoder skips
// CR, LF and every other character outside the alphabet and stops at the first "=".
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

private:
    bool m_bSkippedForeign = false;
};
