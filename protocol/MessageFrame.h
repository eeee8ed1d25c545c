// The texts the host carries between the two controls: a command as "IKOZXCMD", eight
// decimal digits of its sequence number and the base64 text of its archived bytes; a
// package as one "IKOZXPLN" length announcement followed by "IKOZXPAK" chunks of such a
// command text.
#pragma once

#include "platform/String.h"
#include "protocol/PeerCommand.h"

#include <functional>
#include <memory>
#include <vector>

inline constexpr char16_t kCommandTag[] = u"IKOZXCMD";
inline constexpr char16_t kPackageLengthTag[] = u"IKOZXPLN";
inline constexpr char16_t kPackageChunkTag[] = u"IKOZXPAK";
// Tag and eight digits in front of every text.
inline constexpr int kFrameHeaderLength = 16;
// The largest package a control accepts: 256 MB of UTF-16 text.
inline constexpr int kMaxPackageChars = 128 * 1024 * 1024;
// The longest single message text a control accepts from the host: 8 MB of UTF-16 text, about
// 3 MB of archived command. Commands that carry more (files, pictures, pastes) go as packages.
inline constexpr int kMaxMessageChars = 4 * 1024 * 1024;

// The command's header and payload followed by the 16-byte zero trailer.
std::vector<BYTE> ArchiveCommand(CPeerCommand& command);
// The full message text of a command under the given sequence number.
CString EncodeCommandText(CPeerCommand& command, int sequence);
// Checks the tag and length, decodes the base64 text, builds the command through the factory
// and lets it load itself. Null for an empty, untagged or short text, an unknown type, a type
// that accept (when given) refuses, which then does not load, or a payload that ends early or
// is damaged; nothing is left behind then.
std::unique_ptr<CPeerCommand> DecodeCommandText(const CString& text, CVornaZxCtrl* ctrl,
                                                const std::function<bool(WORD)>& accept = {});

CString PackageLengthText(int total);
CString PackageChunkText(int offset, const char16_t* chars, int count);
// The total announced by a length text (its digits from position 8 on), or -1 when the text
// holds no number or announces more than kMaxPackageChars.
int ParsePackageLength(const CString& text);
