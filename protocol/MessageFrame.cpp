#include "protocol/MessageFrame.h"

#include "platform/Archive.h"
#include "protocol/Base64.h"
#include "protocol/CommandQueue.h"

#include <new>

namespace {

CString Tagged(const char16_t* tag, int number) {
    CString text;
    text.Format(u"%s%08d", tag, number);
    return text;
}

CString Widen(const std::string& ascii) {
    std::u16string wide(ascii.begin(), ascii.end());
    return CString(std::u16string_view(wide));
}

// Base64 text is ASCII; anything else becomes a character the decoder skips.
std::string Narrow(const char16_t* text, int length) {
    std::string narrow(static_cast<size_t>(length), '?');
    for (int i = 0; i < length; ++i) {
        if (text[i] < 0x80)
            narrow[static_cast<size_t>(i)] = static_cast<char>(text[i]);
    }
    return narrow;
}

} // namespace

std::vector<BYTE> ArchiveCommand(CPeerCommand& command) {
    CMemFile file(1024);
    {
        CArchive ar(&file, CArchive::store);
        command.Store(ar);
        for (int i = 0; i < 4; ++i)
            ar << DWORD(0);
        ar.Close();
    }
    const BYTE* data = file.GetBuffer();
    return std::vector<BYTE>(data, data + file.GetLength());
}

CString EncodeCommandText(CPeerCommand& command, int sequence) {
    const std::vector<BYTE> bytes = ArchiveCommand(command);
    return Tagged(kCommandTag, sequence) + Widen(CBase64().Encode(bytes.data(), bytes.size()));
}

std::unique_ptr<CPeerCommand> DecodeCommandText(const CString& text, CVornaZxCtrl* ctrl) {
    if (text.IsEmpty() || text.GetLength() < kFrameHeaderLength ||
        text.Left(8) != CString(kCommandTag))
        return nullptr;
    const std::string base64 =
        Narrow(text.GetString() + kFrameHeaderLength, text.GetLength() - kFrameHeaderLength);
    const std::vector<BYTE> bytes = CBase64().Decode(base64);
    std::unique_ptr<CPeerCommand> command;
    try {
        CMemFile file(bytes.data(), bytes.size());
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
