// Small helpers shared by the tests: byte strings for golden comparisons, the path of the
// test data, and event delivery.
#pragma once

#include "platform/Archive.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class QObject;

namespace vzxtest {

using Bytes = std::vector<unsigned char>;

// Runs a store function on a fresh archive over a memory file and returns what it wrote.
template <typename Fn>
Bytes StoreBytes(Fn&& store) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const auto* data = file.GetBuffer();
    return Bytes(data, data + file.GetLength());
}

// Wraps bytes in a loading archive for the duration of `load`.
template <typename Fn>
void LoadBytes(const Bytes& bytes, Fn&& load) {
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    load(ar);
}

// Loads bytes and returns the cause of the archive exception the load raised, or
// CArchiveException::none when it raised none.
template <typename Fn>
CArchiveException::Cause LoadFailure(const Bytes& bytes, Fn&& load) {
    try {
        LoadBytes(bytes, load);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

// Little-endian byte builders for golden data.
Bytes Le16(unsigned v);
Bytes Le32(unsigned long v);
// The eight bytes of a double as the archive writes it.
Bytes LeDouble(double v);
Bytes Cat(std::initializer_list<Bytes> parts);
std::string Hex(const Bytes& bytes);
// A copy of bytes with value written over them at offset.
Bytes Patch(const Bytes& bytes, size_t offset, const Bytes& value);
// The archive's wide form of a short text (below 255 characters): 0xFF 0xFFFE, length byte,
// UTF-16LE units.
Bytes WideStr(std::u16string_view text);

// The path of a file under tests/data: $VZX_TEST_DATA_DIR/name when that is set, otherwise
// found from the test executable's own folder in the build tree.
std::string TestDataPath(std::string_view name);

// Lets the event loop deliver what is posted: a few rounds, for events that post further events.
void Drain();

// Delivers input event 0 of count at once and the others from a timer of context: inside a
// capture loop when the first one starts one, as a person's later moves arrive there.
void RunGesture(QObject* context, size_t count, const std::function<void(size_t index)>& deliver);

} // namespace vzxtest
