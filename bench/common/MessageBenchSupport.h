// What the message benchmarks share: a command carrying a block of bytes, the payloads, and
// the reference codec: a table encoder that writes its lines of 76 characters and their
// newlines in one pass over the bytes (as `base64 -w 76` gives them), and a table decoder that
// skips newlines.
#pragma once

#include "protocol/PeerCommand.h"

#include <string>
#include <vector>

namespace vzxbench {

// Sent as the empty command (type 0), with the bytes after its header; received, it is the
// empty command again.
class CBlobCommand : public CPeerCommand {
public:
    explicit CBlobCommand(const std::vector<BYTE>* bytes) : m_bytes(bytes) { m_nType = 0; }
    void Store(CArchive& ar) override;

private:
    const std::vector<BYTE>* m_bytes;
};

// size bytes that look like archived drawing data (small numbers, some text, some noise).
std::vector<BYTE> Payload(size_t size);

std::string ReferenceEncode(const BYTE* data, size_t size);
std::string ReferenceEncodeLines(const BYTE* data, size_t size);
std::vector<BYTE> ReferenceDecode(const std::string& text);

} // namespace vzxbench
