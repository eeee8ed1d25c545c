#include "protocol/MessageFrame.h"

#include "platform/Archive.h"
#include "protocol/Base64.h"
#include "protocol/CommandQueue.h"

#include <memory>
#include <new>

namespace {

CString Tagged(const char16_t* tag, int number) {
    CString text;
    text.Format(u"%s%08d", tag, number);
    return text;
}

// Writes the command's header, payload and the zero trailer into file.
void StoreCommand(CPeerCommand& command, CMemFile& file) {
    CArchive ar(&file, CArchive::store);
    command.Store(ar);
    for (int i = 0; i < 4; ++i)
        ar << DWORD(0);
    ar.Close();
}

// The archived bytes of the message being framed, in a buffer kept for the next message up to
// kKeptBytes: with glibc's default settings, a fresh buffer of some hundred kilobytes for every
// message makes the allocator give the heap's top back and fault it in again each time.
class ScratchFile {
public:
    ScratchFile() { File().SeekToBegin(); }
    ~ScratchFile() {
        CMemFile& file = File();
        if (file.GetLength() > kKeptBytes)
            file.Close();
        else
            file.SetLength(0);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    static CMemFile& File() {
        thread_local CMemFile file(1024);
        return file;
    }

private:
    static constexpr ULONGLONG kKeptBytes = 1 << 20;
};

} // namespace

std::vector<BYTE> ArchiveCommand(CPeerCommand& command) {
    CMemFile file(1024);
    StoreCommand(command, file);
    const BYTE* data = file.GetBuffer();
    return std::vector<BYTE>(data, data + file.GetLength());
}

// The text is built in place: the archived bytes are encoded straight into the UTF-16 text
// behind its tag, so a message costs its bytes and its text and no copy of either.
CString EncodeCommandText(CPeerCommand& command, int sequence) {
    const ScratchFile scratch;
    CMemFile& file = ScratchFile::File();
    StoreCommand(command, file);
    const auto size = static_cast<size_t>(file.GetLength());
    std::u16string text = Tagged(kCommandTag, sequence).Str();
    const size_t header = text.size();
    text.resize(header + CBase64::EncodedLength(size));
    CBase64::EncodeTo(file.GetBuffer(), size, text.data() + header);
    return CString(std::move(text));
}

std::unique_ptr<CPeerCommand> DecodeCommandText(const CString& text, CVornaZxCtrl* ctrl) {
    if (text.IsEmpty() || text.GetLength() < kFrameHeaderLength ||
        text.Left(8) != CString(kCommandTag))
        return nullptr;
    std::unique_ptr<CPeerCommand> command;
    try {
        // Decoded straight from the UTF-16 text; characters outside the alphabet are skipped.
        const auto length = static_cast<size_t>(text.GetLength() - kFrameHeaderLength);
        const auto bytes = std::make_unique_for_overwrite<BYTE[]>(CBase64::DecodedCapacity(length));
        const size_t size =
            CBase64().DecodeTo(text.GetString() + kFrameHeaderLength, length, bytes.get());
        CMemFile file(static_cast<const BYTE*>(bytes.get()), size);
        CArchive ar(&file, CArchive::load);
        WORD type = 0;
        ar >> type;
        command = CCommandQueue::CreateCommand(type);
        if (!command)
            return nullptr;
        command->Load(ar, ctrl);
    } catch (const CException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return command;
}

CString PackageLengthText(int total) {
    return Tagged(kPackageLengthTag, total);
}

CString PackageChunkText(int offset, const char16_t* chars, int count) {
    return Tagged(kPackageChunkTag, offset) + CString(chars, count);
}

int ParsePackageLength(const CString& text) {
    long long total = 0;
    int i = 8;
    while (i < text.GetLength() && text[i] == u' ')
        ++i;
    const int first = i;
    for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        total = total * 10 + (text[i] - u'0');
        if (total > kMaxPackageChars)
            return -1;
    }
    return i == first ? -1 : static_cast<int>(total);
}
