/*
 * Packs files and buffers into blocks in memory and reads them back, both intact and altered. A
 * block is the unpacked size in four bytes, the packed size in four more, then gzip data from
 * offset 8. Stored captures what a writer puts into an archive, and the tests open a loading
 * archive over those bytes. Readers refuse in two ways: they return false when the expansion does
 * not match the announced size, and throw CArchiveException when that size is above the cap or the
 * data runs out.
 */
#include "protocol/PackedFile.h"
#include "platform/Archive.h"
#include "platform/TempFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <zlib.h>

namespace {

CString TempPath(const char* name) {
    return PrivateTempFolder() + u"/" + CString(name);
}

// A failed ASSERT leaves this helper but not the test that called it. The file is closed on
// return, so the content can be read straight afterwards.
void WriteBytes(const CString& path, const QByteArray& bytes) {
    QFile file(path.ToQString());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a missing target fails a comparison with real
// content.
QByteArray ReadBytes(const CString& path) {
    QFile file(path.ToQString());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The archive is closed before the file's buffer is read, so that nothing it still holds is
// missed. The result is a copy because the buffer belongs to the local file.
std::vector<BYTE> Stored(const std::function<void(CArchive&)>& store) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

// Callers compare the count before and after their work, so temporary files that were already in
// the folder do not matter.
int StagingFiles() {
    return static_cast<int>(
        QDir(PrivateTempFolder().ToQString()).entryList({QStringLiteral("*.tmp")}).size());
}

TEST(PackedFile, FileRoundTripLeavesNoStagingFiles) {
    QByteArray content;
    // Multiplying by 7 and keeping the low byte runs through all 256 byte values before repeating,
    // zero and values above 127 included.
    for (int i = 0; i < 100000; ++i)
        content.append(static_cast<char>(i * 7));
    const CString source = TempPath("packed-source.bin");
    const CString target = TempPath("packed-target.bin");
    WriteBytes(source, content);
    const int before = StagingFiles();
    const auto bytes = Stored([&](CArchive& ar) { WritePackedFile(ar, source); });
    DWORD unpacked = 0;
    std::memcpy(&unpacked, bytes.data(), 4);
    EXPECT_EQ(unpacked, 100000u);
    // The block is a gzip file after the two sizes.
    EXPECT_EQ(bytes[8], 0x1F);
    EXPECT_EQ(bytes[9], 0x8B);

    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    EXPECT_TRUE(ReadPackedFile(ar, target));
    EXPECT_EQ(ReadBytes(target), content);
    EXPECT_EQ(StagingFiles(), before);
}

TEST(PackedFile, BufferRoundTrip) {
    const std::vector<BYTE> data = {1, 2, 3, 4, 5, 250};
    const auto bytes = Stored([&](CArchive& ar) { WritePackedBuffer(ar, data.data(), 6); });
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    std::vector<BYTE> out;
    EXPECT_TRUE(ReadPackedBuffer(ar, out));
    EXPECT_EQ(out, data);
}

// A block whose gzip data expands to more, or less, than it announces is refused; so is an
// announcement above the cap, without allocating it.
TEST(PackedFile, HostileBlocksAreRefused) {
    const std::vector<BYTE> big(1 << 20, 0); // 1 MB of zeros packs into about 1 kB
    const auto packed = Stored(
        [&](CArchive& ar) { WritePackedBuffer(ar, big.data(), static_cast<DWORD>(big.size())); });
    // Changes just the unpacked size at the front of a copy. The packed size and the gzip data
    // stay valid, so a refusal comes from the announced number.
    auto withAnnouncement = [&](DWORD announced) {
        std::vector<BYTE> bytes = packed;
        std::memcpy(bytes.data(), &announced, 4);
        return bytes;
    };
    // The data expands to 1048576 bytes: 1000 is too small an announcement and 1048577 is one too
    // many. Either way the output must stay empty.
    for (DWORD announced : {DWORD(1000), DWORD((1 << 20) + 1)}) {
        const auto bytes = withAnnouncement(announced);
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        std::vector<BYTE> out;
        EXPECT_FALSE(ReadPackedBuffer(ar, out)) << announced;
        EXPECT_TRUE(out.empty());
    }
    {
        // One byte above the cap ends in an exception, unlike the mismatches above, which return
        // false.
        const auto bytes = withAnnouncement(kMaxUnpackedBytes + 1);
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        std::vector<BYTE> out;
        EXPECT_THROW(ReadPackedBuffer(ar, out), CArchiveException);
    }
    {
        // Packed size beyond the data.
        const std::vector<BYTE> bytes(packed.begin(), packed.begin() + 20);
        // 20 bytes hold the two sizes and 12 bytes of gzip data, while the packed size still
        // announces the full length.
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        std::vector<BYTE> out;
        EXPECT_THROW(ReadPackedBuffer(ar, out), CArchiveException);
    }
    {
        // An expansion that fails leaves no target behind.
        const auto bytes = withAnnouncement(1000);
        const CString target = TempPath("packed-refused.bin");
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        EXPECT_FALSE(ReadPackedFile(ar, target));
        EXPECT_FALSE(QFile::exists(target.ToQString()));
    }
}

// A missing source still produces a block, with an unpacked size of 0, so the reader finds its
// sizes and returns false without throwing.
TEST(PackedFile, FailedCompressionAnnouncesZero) {
    const auto bytes = Stored([](CArchive& ar) { WritePackedFile(ar, TempPath("no-such-file")); });
    // Starts at 1 so that the zero checked below must come from the block.
    DWORD unpacked = 1;
    std::memcpy(&unpacked, bytes.data(), 4);
    EXPECT_EQ(unpacked, 0u);
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    EXPECT_FALSE(ReadPackedFile(ar, TempPath("packed-none.bin")));
}

} // namespace
