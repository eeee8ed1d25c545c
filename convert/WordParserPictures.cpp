// The Word parser's pictures: an inline picture is a picture descriptor in the data stream
// followed by drawing records that hold, or point to, the picture's blip; a drawn object is an
// anchor in the text whose shape names its blip. Our own walk reads the drawing records of
// inline pictures (libwv's gives up on those LibreOffice writes); drawn objects go through
// libwv's anchor and blip lookup. Every length is checked against the bytes there.
#include "convert/WordParserState.h"
#include "convert/WordSprms.h"

#include <algorithm>
#include <cstring>

namespace {

// These values go out as WordPicture::kind. LoadWordRecord accepts only 1 to 6 there, so kindNone
// must not accompany a picture, and a new kind also needs kMaxKind raised.
enum BlipKind : BYTE { kindNone, kindEmf, kindWmf, kindPict, kindJpeg, kindPng, kindDib };

constexpr U16 kBse = 0xF007;
// The range is wider than the six types KindOf knows: FindBlip treats any type in it as a blip,
// and ParseBlip then refuses those without a kind.
constexpr U16 kFirstBlip = 0xF018;
constexpr U16 kLastBlip = 0xF117;
constexpr size_t kRecordHeader = 8;
constexpr size_t kFbseSize = 36;
constexpr size_t kPicfSize = 68;
constexpr int kShapeFile = 0x66;
// Bounds FindBlip's recursion, because the nesting depth comes from the file and could otherwise
// exhaust the stack.
constexpr int kMaxRecordDepth = 8;

U16 Get16(const BYTE* p) {
    return static_cast<U16>(WordGet16(p));
}

U32 Get32(const BYTE* p) {
    return WordGet32(p);
}

BlipKind KindOf(U16 fbt) {
    switch (fbt) {
    case 0xF01A:
        return kindEmf;
    case 0xF01B:
        return kindWmf;
    case 0xF01C:
        return kindPict;
    case 0xF01D:
        return kindJpeg;
    case 0xF01E:
        return kindPng;
    case 0xF01F:
        return kindDib;
    default:
        return kindNone;
    }
}

bool IsMetafile(BYTE kind) {
    return kind == kindEmf || kind == kindWmf || kind == kindPict;
}

// A blip record's content (after its header).
bool ParseBlip(U16 fbt, U16 instance, const BYTE* p, size_t size, WordPicture* out) {
    const BlipKind kind = KindOf(fbt);
    if (kind == kindNone)
        return false;
    // The odd instance of each blip signature carries a second identity.
    const size_t uids = (instance & 1) ? 32 : 16;
    // The kind is set before the sizes are checked, so a failed call can leave it behind. Callers
    // go by the return value and set hasPicture only on success.
    out->kind = kind;
    if (IsMetafile(kind)) {
        constexpr size_t kMetafileHeader = 34;
        // With one identity the data start at 16 + 34 = 50, with two at 32 + 34 = 66; a shorter
        // record cannot hold the fields read below.
        if (size < uids + kMetafileHeader)
            return false;
        std::memcpy(out->uid.data(), p, 16);
        const BYTE* h = p + uids;
        out->unpackedSize = Get32(h);
        // The edges are subtracted unsigned and converted afterwards, so negative edges work
        // without signed overflow: left -100 (0xFFFFFF9C) and right 200 give 300.
        out->boundsWidth = static_cast<int>(Get32(h + 12) - Get32(h + 4));
        out->boundsHeight = static_cast<int>(Get32(h + 16) - Get32(h + 8));
        out->emuWidth = static_cast<int>(Get32(h + 20));
        out->emuHeight = static_cast<int>(Get32(h + 24));
        const size_t saved = Get32(h + 28);
        out->compressed = h[32] == 0 ? 1 : 0;
        const size_t start = uids + kMetafileHeader;
        // The stored length may claim more than the record holds, so the smaller wins: in a
        // 100-byte record with start 50, a claimed 80 yields 50 bytes.
        out->data.assign(p + start, p + start + std::min(saved, size - start));
        return true;
    }
    // Bitmap blips have a single byte between the identities and the image data; it is skipped,
    // not kept.
    if (size < uids + 1)
        return false;
    std::memcpy(out->uid.data(), p, 16);
    out->data.assign(p + uids + 1, p + size);
    return true;
}

} // namespace

bool ReadWordStream(wvStream* stream, size_t offset, size_t size, std::vector<BYTE>* out) {
    if (!stream)
        return false;
    const size_t total = wvStream_size(stream);
    // Comparing size with total - offset avoids the overflow that offset + size could have: in a
    // 150-byte stream, offset 100 leaves 50, so a size of 60 is refused. The limit also keeps a
    // damaged length from causing a huge allocation.
    if (offset > total || size > total - offset || size > WordPicture::kMaxBytes)
        return false;
    out->assign(size, 0);
    // libwv reads from the same streams while it decodes, so the position is put back after the
    // read, whether or not that read was complete.
    const long saved = static_cast<long>(wvStream_tell(stream));
    wvStream_goto(stream, static_cast<long>(offset));
    const size_t read = size == 0 ? 0 : wvStream_read(out->data(), 1, size, stream);
    wvStream_goto(stream, saved);
    return read == size;
}

// Walks sibling records and descends into containers until a blip turns up. A blip or a blip store
// entry settles the result for its own level; if it fails inside a container, the level above goes
// on with the next sibling.
bool CWordParser::FindBlip(const BYTE* data, size_t size, int level, WordPicture* out) const {
    if (level > kMaxRecordDepth)
        return false;
    size_t at = 0;
    while (at + kRecordHeader <= size) {
        const U16 verInst = Get16(data + at);
        const U16 fbt = Get16(data + at + 2);
        const size_t length = Get32(data + at + 4);
        const BYTE* content = data + at + kRecordHeader;
        const size_t room = size - at - kRecordHeader;
        // A record that claims more than is there is still searched in the bytes that exist; the
        // walk stops after it, since no next record can be located.
        const size_t used = std::min(length, room);
        if (fbt >= kFirstBlip && fbt <= kLastBlip)
            return ParseBlip(fbt, static_cast<U16>(verInst >> 4), content, used, out);
        if (fbt == kBse && used >= kFbseSize) {
            const size_t name = content[33];
            // Bytes left after the fixed part and the name mean that the blip is embedded in the
            // entry. With a name of 10 bytes it starts at 46; if the entry ends there, the blip is
            // fetched from the main stream by its offset instead.
            if (kFbseSize + name < used)
                return FindBlip(content + kFbseSize + name, used - kFbseSize - name, level + 1,
                                out);
            return ReadDelayedBlip(Get32(content + 28), out);
        }
        // A low nibble of 0xF marks a container, whose content is itself a list of records.
        if ((verInst & 0xF) == 0xF && FindBlip(content, used, level + 1, out))
            return true;
        if (length > room)
            return false;
        // Each step moves at least the 8 header bytes, so even records of length zero cannot stall
        // the loop.
        at += kRecordHeader + length;
    }
    return false;
}

// Reads the header first to learn the type and length, then the content. Unlike FindBlip it does
// not clip: a length that runs past the stream or over the picture limit fails the read.
bool CWordParser::ReadDelayedBlip(size_t offset, WordPicture* out) const {
    std::vector<BYTE> header;
    if (!ReadWordStream(m_ps->mainfd, offset, kRecordHeader, &header))
        return false;
    const U16 fbt = Get16(header.data() + 2);
    if (fbt < kFirstBlip || fbt > kLastBlip)
        return false;
    std::vector<BYTE> content;
    if (!ReadWordStream(m_ps->mainfd, offset + kRecordHeader, Get32(header.data() + 4), &content))
        return false;
    return ParseBlip(fbt, static_cast<U16>(Get16(header.data()) >> 4), content.data(),
                     content.size(), out);
}

bool CWordParser::InlinePicture(const CHP* chp, WordSpecial* out) const {
    const long long offset = chp->fcPic_fcObj_lTagObj;
    std::vector<BYTE> header;
    // The offset is signed in the CHP, so a negative one is refused before the cast would turn it
    // into a huge position.
    if (offset < 0 || !ReadWordStream(m_ps->data, static_cast<size_t>(offset), kPicfSize, &header))
        return false;
    const size_t total = Get32(header.data());
    const size_t headerSize = Get16(header.data() + 4);
    // The total includes the header, so the check keeps the subtraction below from wrapping: a
    // total of 500 with a 68-byte header leaves 432 bytes of records.
    if (headerSize < kPicfSize || total < headerSize)
        return false;
    std::vector<BYTE> body;
    if (!ReadWordStream(m_ps->data, static_cast<size_t>(offset) + headerSize, total - headerSize,
                        &body))
        return false;
    size_t skip = 0;
    // A shape file's picture starts with the file's name.
    if (static_cast<S16>(Get16(header.data() + 6)) == kShapeFile && !body.empty())
        skip = 1 + body[0];
    // The name is a count byte and its characters, so a count of 12 skips 13 bytes. The count is
    // checked against the body before the pointer and size are derived from it.
    if (skip > body.size() || !FindBlip(body.data() + skip, body.size() - skip, 0, &out->picture))
        return false;
    // Set only once the blip is complete, because StoreWordRecord sends the picture exactly when
    // this flag is set.
    out->hasPicture = 1;
    // The goal sizes are signed 16-bit values, while the scales are taken as unsigned.
    out->goalWidth = static_cast<S16>(Get16(header.data() + 28));
    out->goalHeight = static_cast<S16>(Get16(header.data() + 30));
    out->scaleX = Get16(header.data() + 32);
    out->scaleY = Get16(header.data() + 34);
    return true;
}

// Finds the anchor at the current character position, then the blip by the anchor's shape id. The
// anchor's edges and wrap side are passed on only when the picture's bytes could be read.
bool CWordParser::DrawnObject(WordSpecial* out) {
    if (!m_ps->fspa || !m_ps->fspapos)
        return false;
    const FSPA* anchor =
        wvGetFSPAFromCP(m_ps->currentcp, m_ps->fspa, m_ps->fspapos, m_ps->nooffspa);
    if (!anchor)
        return false;
    Blip blip;
    std::memset(&blip, 0, sizeof blip);
    if (!wv0x08(&blip, static_cast<S32>(anchor->spid), m_ps))
        return false;
    WordPicture& picture = out->picture;
    // Copies the whole stream into the picture, so nothing in it depends on the blip after its
    // release. A missing or oversized stream counts as no picture.
    const auto readBits = [&picture](wvStream* bits) {
        return bits && ReadWordStream(bits, 0, wvStream_size(bits), &picture.data);
    };
    bool found = false;
    switch (blip.type) {
    case msoblipEMF:
    case msoblipWMF:
    case msoblipPICT: {
        const MetaFileBlip& meta = blip.blip.metafile;
        picture.kind = blip.type == msoblipEMF   ? kindEmf
                       : blip.type == msoblipWMF ? kindWmf
                                                 : kindPict;
        std::memcpy(picture.uid.data(), meta.m_rgbUid, 16);
        picture.unpackedSize = meta.m_cb;
        picture.boundsWidth = meta.m_rcBounds.right - meta.m_rcBounds.left;
        picture.boundsHeight = meta.m_rcBounds.bottom - meta.m_rcBounds.top;
        picture.emuWidth = meta.m_ptSize.x;
        picture.emuHeight = meta.m_ptSize.y;
        // Has the same meaning as in ParseBlip: 1 when the data are deflated.
        picture.compressed = meta.m_fCompression == msocompressionDeflate ? 1 : 0;
        found = readBits(meta.m_pvBits);
        break;
    }
    case msoblipJPEG:
    case msoblipPNG:
    case msoblipDIB:
        picture.kind = blip.type == msoblipJPEG  ? kindJpeg
                       : blip.type == msoblipPNG ? kindPng
                                                 : kindDib;
        std::memcpy(picture.uid.data(), blip.blip.bitmap.m_rgbUid, 16);
        found = readBits(blip.blip.bitmap.m_pvBits);
        break;
    default:
        break;
    }
    // Comes after the copy and before the test of found, so that the blip is released on both
    // outcomes.
    wvReleaseBlip(&blip);
    if (!found)
        return false;
    out->hasPicture = 1;
    out->left = anchor->xaLeft;
    out->top = anchor->yaTop;
    out->right = anchor->xaRight;
    out->bottom = anchor->yaBottom;
    out->wrapSide = static_cast<int>(anchor->wrk);
    return true;
}
