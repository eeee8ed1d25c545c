// A command that stores a block of bytes after its own fields, so a test can send a message of
// the size it needs; the receiver reads the command and leaves the padding unread.
#pragma once

#include "platform/Archive.h"

#include <cstddef>
#include <vector>

namespace vzxtest {

template <typename Command>
class PaddedCommand : public Command {
public:
    explicit PaddedCommand(size_t padding) : m_padding(padding, 0x5A) {}
    void Store(CArchive& ar) override {
        Command::Store(ar);
        ar.Write(m_padding.data(), static_cast<UINT>(m_padding.size()));
    }

private:
    std::vector<BYTE> m_padding;
};

} // namespace vzxtest
