// A small structural check of RTF text for the writer tests: groups balance, every control
// word, control symbol and \'hh escape is well formed, the text is 7-bit, and picture groups
// hold only hexadecimal data after their control words. It is no RTF reader; it catches the
// faults a writer can make in the syntax. Also the capture of what a writer puts on a C
// stream.
#pragma once

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace vzxtest {

// Empty when the text passes, else what is wrong and at which offset.
inline std::string CheckRtfStructure(std::string_view rtf) {
    auto fail = [](const char* what, size_t at) {
        return std::string(what) + " at offset " + std::to_string(at);
    };
    auto isHex = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f') ||
               (c >= 'A' && c <= 'F');
    };
    std::vector<bool> pictGroups; // per open group: whether it is a picture group
    size_t hexDigits = 0;
    size_t i = 0;
    while (i < rtf.size()) {
        const unsigned char c = static_cast<unsigned char>(rtf[i]);
        if (c >= 0x80 || (c < 0x20 && c != '\n' && c != '\r'))
            return fail("byte outside printable 7-bit text", i);
        if (c == '{') {
            pictGroups.push_back(false);
            ++i;
        } else if (c == '}') {
            if (pictGroups.empty())
                return fail("unbalanced '}'", i);
            if (pictGroups.back() && hexDigits % 2 != 0)
                return fail("odd number of hex digits in a picture", i);
            pictGroups.pop_back();
            ++i;
        } else if (c == '\\') {
            if (i + 1 >= rtf.size())
                return fail("backslash at the end", i);
            const char next = rtf[i + 1];
            if (std::islower(static_cast<unsigned char>(next))) {
                size_t j = i + 1;
                while (j < rtf.size() && std::islower(static_cast<unsigned char>(rtf[j])))
                    ++j;
                const std::string word(rtf.substr(i + 1, j - i - 1));
                if (j < rtf.size() && rtf[j] == '-')
                    ++j;
                const size_t digits = j;
                while (j < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[j])))
                    ++j;
                if (rtf[digits - 1] == '-' && j == digits)
                    return fail("'-' without a number", i);
                if (j - digits > 10)
                    return fail("parameter too long", i);
                if (j < rtf.size() && rtf[j] == ' ')
                    ++j;
                if (word == "pict" && !pictGroups.empty()) {
                    pictGroups.back() = true;
                    hexDigits = 0;
                }
                i = j;
            } else if (next == '\'') {
                if (i + 3 >= rtf.size() || !isHex(rtf[i + 2]) || !isHex(rtf[i + 3]))
                    return fail("\\' without two hex digits", i);
                i += 4;
            } else if (std::string_view("\\{}*~-_:|\n\r").find(next) != std::string_view::npos) {
                i += 2;
            } else {
                return fail("unknown control symbol", i);
            }
        } else {
            if (!pictGroups.empty() && pictGroups.back() && c != '\n' && c != '\r') {
                if (!isHex(static_cast<char>(c)))
                    return fail("non-hex text in a picture", i);
                ++hexDigits;
            }
            ++i;
        }
    }
    if (!pictGroups.empty())
        return fail("unclosed group", rtf.size());
    return {};
}

// What a writer writes to a C stream, as a string.
template <typename Fn>
std::string WrittenText(Fn&& write) {
    char* data = nullptr;
    size_t size = 0;
    FILE* file = open_memstream(&data, &size);
    write(file);
    std::fclose(file);
    std::string text(data, size);
    std::free(data);
    return text;
}

} // namespace vzxtest
