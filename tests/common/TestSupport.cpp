#include "TestSupport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace vzxtest {

Bytes Le16(unsigned v) {
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
}

Bytes Le32(unsigned long v) {
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
}

Bytes LeDouble(double v) {
    Bytes out(sizeof v);
    std::memcpy(out.data(), &v, sizeof v);
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::string Hex(const Bytes& bytes) {
    std::string out;
    char buf[4];
    for (unsigned char b : bytes) {
        std::snprintf(buf, sizeof buf, "%02x ", b);
        out += buf;
    }
    return out;
}

Bytes Patch(const Bytes& bytes, size_t offset, const Bytes& value) {
    Bytes out = bytes;
    std::copy(value.begin(), value.end(), out.begin() + static_cast<long>(offset));
    return out;
}

Bytes WideStr(std::u16string_view text) {
    Bytes out = {0xFF, 0xFE, 0xFF, static_cast<unsigned char>(text.size())};
    for (char16_t unit : text) {
        const Bytes le = Le16(unit);
        out.insert(out.end(), le.begin(), le.end());
    }
    return out;
}

std::string TestDataPath(std::string_view name) {
    if (const char* dir = std::getenv("VZX_TEST_DATA_DIR"); dir && *dir)
        return (std::filesystem::path(dir) / name).string();
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    return (exe.parent_path() / VZX_TEST_DATA_FROM_EXE / name).lexically_normal().string();
}

void Drain() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

void RunGesture(QObject* context, size_t count, const std::function<void(size_t)>& deliver) {
    bool done = false;
    QTimer::singleShot(0, context, [&] {
        for (size_t i = 1; i < count; ++i)
            deliver(i);
        done = true;
    });
    deliver(0);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace vzxtest
