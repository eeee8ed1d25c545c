/*
 * Serialises a picture as three consecutive records: header, stretched bitmap and end record. All
 * of them go through one Writer, which appends fields in file order; sizes that are not known in
 * time are written as zero and patched later. Field order and widths are the format itself, so
 * adding, dropping or moving a write shifts all that follows and breaks the fixed offsets.
 */
#include "platform/EnhMetaFile.h"

#include <cstring>

namespace {

constexpr DWORD kHeaderRecord = 1;
constexpr DWORD kEofRecord = 14;
constexpr DWORD kStretchDibitsRecord = 81;
constexpr DWORD kSignature = 0x464D4520; // " EMF"
constexpr DWORD kVersion = 0x10000;
constexpr DWORD kSrcCopy = 0x00CC0020;
constexpr size_t kHeaderSize = 88;
constexpr size_t kStretchSize = 80;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kEofSize = 20;
// The reference device the frame is measured against: 1920 x 1080 pixels at 96 per inch.
constexpr int kDeviceWidth = 1920;
constexpr int kDeviceHeight = 1080;
constexpr int kDeviceWidthMm = 508;
constexpr int kDeviceHeightMm = 286;

// Splits values into bytes by shifting, so the output is little-endian on any host. Put overwrites
// four bytes that must already have been appended.
class Writer {
public:
    void U32(DWORD v) {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
    }
    void I32(int v) { U32(static_cast<DWORD>(v)); }
    void U16(unsigned v) {
        m_bytes.push_back(static_cast<BYTE>(v));
        m_bytes.push_back(static_cast<BYTE>(v >> 8));
    }
    void Rect(int left, int top, int right, int bottom) {
        I32(left);
        I32(top);
        I32(right);
        I32(bottom);
    }
    void PadTo4() {
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
    }
    void Put(DWORD value, size_t at) {
        for (int i = 0; i < 4; ++i)
            m_bytes[at + static_cast<size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
    }
    size_t Size() const { return m_bytes.size(); }
    std::vector<BYTE>& Bytes() { return m_bytes; }

private:
    std::vector<BYTE> m_bytes;
};

} // namespace

std::vector<BYTE> MakeEnhMetaFile(const QImage& picture, const CString& description) {
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {};
    // This format has four bytes per pixel, so rows need no padding and can be copied whole. On a
    // little-endian host the bytes already lie in the DIB's blue, green, red order.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int width = image.width();
    const int height = image.height();
    // The frame in 0.01 mm at 96 pixels per inch.
    const int frameWidth = static_cast<int>(static_cast<long long>(width) * 2540 / 96);
    const int frameHeight = static_cast<int>(static_cast<long long>(height) * 2540 / 96);
    const std::u16string& text = description.Str();
    // Counts the terminating zero as well as the text.
    const DWORD chars = static_cast<DWORD>(text.size() + 1);

    Writer w;
    // Header; the total size and the record size are filled in at the end.
    w.U32(kHeaderRecord);
    w.U32(0);
    // Bounds are inclusive: a width of 100 gives 0 to 99.
    w.Rect(0, 0, width - 1, height - 1);
    w.Rect(0, 0, frameWidth - 1, frameHeight - 1);
    w.U32(kSignature);
    w.U32(kVersion);
    w.U32(0);
    // The number of records; it must change if a record is added or removed below.
    w.U32(3);
    w.U16(1);
    w.U16(0);
    w.U32(chars);
    // The description starts right after the fixed part of the header.
    w.U32(static_cast<DWORD>(kHeaderSize));
    w.U32(0);
    w.I32(kDeviceWidth);
    w.I32(kDeviceHeight);
    w.I32(kDeviceWidthMm);
    w.I32(kDeviceHeightMm);
    for (char16_t c : text)
        w.U16(c);
    w.U16(0);
    // Record lengths must be multiples of four. A four-character description takes 10 bytes with
    // its terminator and is padded to 12, making the record 100 bytes long.
    w.PadTo4();
    // Only the header has been written so far, so the current size is its record size.
    w.Put(static_cast<DWORD>(w.Size()), 4);

    // The picture: a 32-bit bottom-up DIB stretched over the frame.
    const size_t bits = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    w.U32(kStretchDibitsRecord);
    // For a 10 by 10 picture this is 80 + 40 + 400 = 520 bytes.
    w.U32(static_cast<DWORD>(kStretchSize + kInfoHeaderSize + bits));
    w.Rect(0, 0, width - 1, height - 1);
    w.I32(0);
    w.I32(0);
    w.I32(0);
    w.I32(0);
    w.I32(width);
    w.I32(height);
    w.U32(static_cast<DWORD>(kStretchSize));
    w.U32(static_cast<DWORD>(kInfoHeaderSize));
    w.U32(static_cast<DWORD>(kStretchSize + kInfoHeaderSize));
    w.U32(static_cast<DWORD>(bits));
    w.U32(0);
    w.U32(kSrcCopy);
    w.I32(width);
    w.I32(height);
    w.U32(static_cast<DWORD>(kInfoHeaderSize));
    w.I32(width);
    // A positive height declares bottom-up rows, which the loop below must match by starting at
    // the last row.
    w.I32(height);
    w.U16(1);
    w.U16(32);
    w.U32(0);
    w.U32(static_cast<DWORD>(bits));
    // 96 pixels per inch expressed in pixels per metre, rounded.
    w.I32(3780);
    w.I32(3780);
    w.U32(0);
    w.U32(0);
    std::vector<BYTE>& out = w.Bytes();
    for (int y = height - 1; y >= 0; --y) {
        const BYTE* row = image.constScanLine(y);
        out.insert(out.end(), row, row + static_cast<size_t>(width) * 4);
    }

    w.U32(kEofRecord);
    w.U32(static_cast<DWORD>(kEofSize));
    w.U32(0);
    w.U32(16);
    // The end record repeats its size in its last field, so a reader can locate it from the end of
    // the data.
    w.U32(static_cast<DWORD>(kEofSize));
    // The total size at offset 48 is right only once the last record is complete.
    w.Put(static_cast<DWORD>(w.Size()), 48);
    // A reference to the writer's member would be copied on return without the move.
    return std::move(out);
}
