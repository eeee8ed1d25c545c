/*
 * Writes the parser's records to an archive and reads them back on the import side. Apart from the
 * document info, each stored record starts with its kind byte, which the reader must consume to
 * choose the loader; the loaders begin at the first field. No field carries a tag, so a store
 * function and its loader must keep the same order and types. Counts and sizes are checked against
 * a limit and the bytes remaining before memory is reserved, and bad ones raise an archive
 * exception.
 */
#include "convert/WordRecords.h"

namespace {

constexpr int kMaxFaceLength = 256;
constexpr int kMaxLevelText = 256;
constexpr int kMaxKind = 6;

void Check(bool good) {
    if (!good)
        AfxThrowArchiveException(CArchiveException::badIndex);
}

// A count read before the values it announces, each at least min bytes long.
int ReadCount(CArchive& ar, int max, size_t min) {
    // The product is formed in 64 bits so that it cannot overflow. A count of 1000 with min 4
    // needs 4000 bytes still in the archive, so a short, damaged input cannot force a large
    // allocation.
    int count = 0;
    ar >> count;
    if (count < 0 || count > max)
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (static_cast<ULONGLONG>(count) * min > ar.RemainingBytes())
        AfxThrowArchiveException(CArchiveException::endOfFile);
    return count;
}

void StoreInts(CArchive& ar, const std::vector<int>& values) {
    ar << static_cast<int>(values.size());
    for (int v : values)
        ar << v;
}

std::vector<int> LoadInts(CArchive& ar, int max) {
    // The vector is sized only after ReadCount has accepted the count; 4 is the stored size of an
    // int.
    std::vector<int> values(static_cast<size_t>(ReadCount(ar, max, 4)));
    for (int& v : values)
        ar >> v;
    return values;
}

} // namespace

// Has no kind byte, as its place at the start of the stream identifies it.
void StoreWordRecord(CArchive& ar, const WordDocumentInfo& info) {
    ar << info.status << info.version << info.textLength << info.footnoteLength;
}

void LoadWordRecord(CArchive& ar, WordDocumentInfo* info) {
    // Reading into a local leaves the caller's record untouched when a read or check throws.
    WordDocumentInfo read;
    ar >> read.status >> read.version >> read.textLength >> read.footnoteLength;
    Check(read.status <= WordDocumentInfo::unreadable);
    *info = read;
}

void StoreWordRecord(CArchive& ar, const WordSection& s) {
    ar << BYTE{wordSection} << s.width << s.height << s.left << s.right << s.top << s.bottom;
}

void LoadWordRecord(CArchive& ar, WordSection* s) {
    ar >> s->width >> s->height >> s->left >> s->right >> s->top >> s->bottom;
}

void StoreWordRecord(CArchive& ar, const WordParagraph& p) {
    ar << BYTE{wordParagraph} << p.cp << p.justification << p.left << p.firstLine << p.right
       << p.inTable << p.cellEnded << p.listParagraph << p.list.present << p.list.id << p.list.level
       << p.list.format << p.list.start << p.list.text << p.tableRows;
    StoreInts(ar, p.tableBounds);
    StoreInts(ar, p.cellLefts);
    // The cell count is followed by three bytes per cell, which is the minimum the loader passes
    // to ReadCount. A field added to WordCell's record must change that number too.
    ar << static_cast<int>(p.cells.size());
    for (const WordCell& c : p.cells)
        ar << c.vertMerge << c.vertRestart << c.vertAlign;
}

void LoadWordRecord(CArchive& ar, WordParagraph* p) {
    WordParagraph read;
    ar >> read.cp >> read.justification >> read.left >> read.firstLine >> read.right >>
        read.inTable >> read.cellEnded >> read.listParagraph >> read.list.present >> read.list.id >>
        read.list.level >> read.list.format >> read.list.start;
    ar.ReadString(read.list.text, kMaxLevelText);
    ar >> read.tableRows;
    read.tableBounds = LoadInts(ar, WordParagraph::kMaxBounds);
    // A row has one more left edge than cells, so 64 cells need 65 edges.
    read.cellLefts = LoadInts(ar, WordParagraph::kMaxCells + 1);
    read.cells.resize(static_cast<size_t>(ReadCount(ar, WordParagraph::kMaxCells, 3)));
    for (WordCell& c : read.cells)
        ar >> c.vertMerge >> c.vertRestart >> c.vertAlign;
    // The level comes from the other process, so only 0 to 31 is let through to the import.
    Check(read.list.level >= 0 && read.list.level < 32);
    *p = std::move(read);
}

void StoreWordRecord(CArchive& ar, const WordParagraphEnd& end) {
    ar << BYTE{wordParagraphEnd} << end.cp;
}

void LoadWordRecord(CArchive& ar, WordParagraphEnd* end) {
    ar >> end->cp;
}

void StoreWordRecord(CArchive& ar, const WordRun& r) {
    ar << BYTE{wordRun} << r.latinFace << r.eastAsianFace << r.halfPoints << r.bold << r.italic
       << r.underline << r.color;
}

void LoadWordRecord(CArchive& ar, WordRun* r) {
    WordRun read;
    ar.ReadString(read.latinFace, kMaxFaceLength);
    ar.ReadString(read.eastAsianFace, kMaxFaceLength);
    ar >> read.halfPoints >> read.bold >> read.italic >> read.underline >> read.color;
    *r = std::move(read);
}

void StoreWordRecord(CArchive& ar, const WordRunColour& c) {
    ar << BYTE{wordRunColour} << c.color;
}

void LoadWordRecord(CArchive& ar, WordRunColour* c) {
    ar >> c->color;
    // Keeps the three colour bytes and drops the top one: 0x01FF8040 becomes 0x00FF8040.
    c->color &= 0xFFFFFF;
}

void StoreWordRecord(CArchive& ar, const WordChar& c) {
    ar << BYTE{wordChar} << c.code << c.cp;
}

void LoadWordRecord(CArchive& ar, WordChar* c) {
    ar >> c->code >> c->cp;
}

void StoreWordRecord(CArchive& ar, const WordSpecial& s) {
    ar << BYTE{wordSpecial} << s.code << s.cp << s.hasPicture << s.goalWidth << s.goalHeight
       << s.scaleX << s.scaleY << s.left << s.top << s.right << s.bottom << s.wrapSide;
    // Without a picture the record ends here, and the loader stops at the same place by testing
    // the same flag.
    if (!s.hasPicture)
        return;
    const WordPicture& p = s.picture;
    ar << p.kind;
    ar.Write(p.uid.data(), static_cast<UINT>(p.uid.size()));
    // The data size goes last, directly before the bytes it counts, so the loader can check it
    // before it reserves room.
    ar << p.compressed << p.unpackedSize << p.boundsWidth << p.boundsHeight << p.emuWidth
       << p.emuHeight << static_cast<DWORD>(p.data.size());
    ar.Write(p.data.data(), static_cast<UINT>(p.data.size()));
}

void LoadWordRecord(CArchive& ar, WordSpecial* s) {
    WordSpecial read;
    ar >> read.code >> read.cp >> read.hasPicture >> read.goalWidth >> read.goalHeight >>
        read.scaleX >> read.scaleY >> read.left >> read.top >> read.right >> read.bottom >>
        read.wrapSide;
    if (read.hasPicture) {
        WordPicture& p = read.picture;
        ar >> p.kind;
        // Zero is refused as well, since a record that announces a picture must name its kind.
        Check(p.kind >= 1 && p.kind <= kMaxKind);
        if (ar.Read(p.uid.data(), static_cast<UINT>(p.uid.size())) != p.uid.size())
            AfxThrowArchiveException(CArchiveException::endOfFile);
        DWORD size = 0;
        ar >> p.compressed >> p.unpackedSize >> p.boundsWidth >> p.boundsHeight >> p.emuWidth >>
            p.emuHeight >> size;
        // The fixed limit is the one ReadWordStream applies on the parser's side. Both this check
        // and the one for remaining bytes must precede the resize.
        Check(size <= WordPicture::kMaxBytes);
        if (size > ar.RemainingBytes())
            AfxThrowArchiveException(CArchiveException::endOfFile);
        p.data.resize(size);
        // An empty picture skips the read, as an empty vector's data pointer may be null.
        if (size > 0 && ar.Read(p.data.data(), size) != size)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    *s = std::move(read);
}

// The end is the kind byte alone, so it has no loader.
void StoreWordEnd(CArchive& ar) {
    ar << BYTE{wordEnd};
}
