// The RTF reader's pictures: \pict groups (inline), \object groups (their first picture,
// inline) and \shp shapes (their picture as a free picture item). Picture data are hex digit
// pairs written into a file in the private temporary folder, which the sink takes over.
#include "convert/ImportSink.h"
#include "convert/RtfReader.h"
#include "objects/gdi/FileUtils.h"

#include <QFile>

#include <algorithm>

namespace {

// Turns the hex digits of a picture group into a temporary file and hands its path to the sink.
// ReadPicture and ReadShape walk a group token by token and at \pict call ReadPictureProps, which
// gathers type and scale up to the first data character and lets SavePicture decode the rest. On
// success each reader leaves its group's closing brace unread, so that the walking loop's depth
// count, or the caller at depth 0, still meets it. One walk delivers at most one picture.
enum PictureKind { kindNone = 0, kindPng = 1, kindJpeg = 2, kindWmf = 3, kindEmf = 4 };

const char16_t* Extension(int kind) {
    switch (kind) {
    case kindPng:
        return u".png";
    case kindJpeg:
        return u".jpg";
    case kindWmf:
        return u".wmf";
    // SavePicture turns kindNone away first, so only EMF gets here.
    default:
        return u".emf";
    }
}

// Writes the low byte first: 0x9AC6CDD7 in 4 bytes becomes D7 CD C6 9A.
void AppendWord(std::vector<BYTE>* out, unsigned value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out->push_back(static_cast<BYTE>(value >> (8 * i)));
}

// The standard placeable header a WMF file starts with: magic, handle 0, bounding box 0, 0,
// width, height, 2540 units per inch, reserved 0, checksum 0.
void AppendPlaceableHeader(std::vector<BYTE>* out, int width, int height) {
    AppendWord(out, 0x9AC6CDD7u, 4);
    AppendWord(out, 0, 2);
    AppendWord(out, 0, 2);
    AppendWord(out, 0, 2);
    AppendWord(out, static_cast<unsigned>(static_cast<uint16_t>(width)), 2);
    AppendWord(out, static_cast<unsigned>(static_cast<uint16_t>(height)), 2);
    AppendWord(out, 2540, 2);
    AppendWord(out, 0, 4);
    AppendWord(out, 0, 2);
}

} // namespace

// TRUE covers a saved and a dropped picture alike; FALSE means that the input ended or the group
// closed before any data. The width and height passed in count only for floating pictures.
BOOL CRtfReader::ReadPictureProps(bool floating, int width, int height, int wrap, int x) {
    int kind = kindNone;
    int picw = 0;
    int pich = 0;
    int scaleX = 100;
    int scaleY = 100;
    for (;;) {
        const int c = ReadChar();
        if (c < 0 || c == '}')
            return FALSE;
        if (c == '{') {
            // Skipped with its closing brace, so a '}' met by this loop is the picture group's
            // own.
            if (!SkipGroup(true))
                return FALSE;
            continue;
        }
        if (c == '\\') {
            Word word;
            if (!ReadControlWord(&word))
                return FALSE;
            const std::string& name = word.name;
            if (name == "pngblip")
                kind = kindPng;
            else if (name == "jpegblip")
                kind = kindJpeg;
            else if (name == "wmetafile")
                kind = kindWmf;
            else if (name == "emfblip")
                kind = kindEmf;
            else if (name == "picw")
                picw = word.parameter;
            else if (name == "pich")
                pich = word.parameter;
            else if (name == "picscalex")
                scaleX = word.parameter;
            else if (name == "picscaley")
                scaleY = word.parameter;
            else if (name == "bin")
                return SkipGroup(false);
            continue;
        }
        // This character may be the first hex digit; without it the pairs would shift and the
        // count come out odd.
        UngetChar();
        if (!floating) {
            // Multiplied in 64 bits, as two large parameters overflow an int: \picw 2000 at
            // \picscalex 50 gives 1000. The limit fits the 16-bit fields of the WMF header, the
            // only use of an inline picture's size.
            width = static_cast<int>(
                std::clamp(static_cast<long long>(scaleX) * picw / 100, -0x7FFFLL, 0x7FFFLL));
            height = static_cast<int>(
                std::clamp(static_cast<long long>(scaleY) * pich / 100, -0x7FFFLL, 0x7FFFLL));
        }
        const int saved = SavePicture(kind, floating, width, height, wrap, x);
        if (saved < 0)
            return FALSE;
        // With no known kind the digits are still unread and are skipped here; after damaged data
        // the brace comes next.
        if (saved == 0)
            return SkipGroup(false);
        return TRUE;
    }
}

int CRtfReader::SavePicture(int kind, bool floating, int width, int height, int wrap, int x) {
    if (kind == kindNone)
        return 0;
    std::vector<BYTE> bytes;
    if (kind == kindWmf)
        AppendPlaceableHeader(&bytes, width, height);
    // The first digit of a pair, -1 between pairs: 4 then D gives 4 * 16 + 13 = 77.
    int high = -1;
    for (;;) {
        const int c = ReadChar();
        if (c < 0)
            return -1;
        if (c == '}') {
            UngetChar();
            break;
        }
        const int digit = HexDigit(c);
        // Line breaks and other bytes between digits do not break up a pair.
        if (digit < 0)
            continue;
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<BYTE>(high * 16 + digit));
            high = -1;
        }
    }
    // An odd count of digits: the data are damaged and the picture is dropped.
    if (high >= 0)
        return 0;
    const CString path = GetTempFolder() + NewGuidName() + Extension(kind);
    QFile file(path.ToQString());
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        file.close();
        DeleteFileForce(path);
        return 0;
    }
    file.close();
    if (floating)
        CImportSink::AddPictureItem(path, width, height, static_cast<BYTE>(wrap), x);
    else
        CImportSink::AddPicture(path, m_lowering, 0, 0, 1000, 1000);
    // The \dn value serves one saved picture and must not lower the next.
    m_lowering = 0;
    return 1;
}

BOOL CRtfReader::ReadPicture() {
    int depth = 0;
    bool pictureRead = false;
    for (;;) {
        Word word;
        switch (ReadToken(&word, false)) {
        case tokenEnd:
            return FALSE;
        case tokenOpen:
            if (!PushGroup())
                return FALSE;
            ++depth;
            break;
        case tokenClose:
            if (depth == 0) {
                UngetChar();
                return TRUE;
            }
            PopGroup();
            --depth;
            break;
        case tokenWord:
            if (word.name == "dn") {
                m_lowering = word.parameter;
            } else if (word.name == "pict" && !pictureRead) {
                // Any later \pict in the group is walked through like other words.
                pictureRead = true;
                if (!ReadPictureProps(false, 0, 0, 0, 0))
                    return FALSE;
            }
            break;
        default:
            break;
        }
    }
}

BOOL CRtfReader::ReadShape() {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int wrap = 0;
    int wrapSide = 0;
    int depth = 0;
    bool done = false;
    for (;;) {
        Word word;
        switch (ReadToken(&word, false)) {
        case tokenEnd:
            return FALSE;
        case tokenOpen:
            // Only counted: unlike ReadPicture, this loop saves no reader state for inner groups.
            ++depth;
            break;
        case tokenClose:
            if (depth == 0) {
                UngetChar();
                return TRUE;
            }
            --depth;
            break;
        case tokenWord: {
            if (done)
                break;
            const std::string& name = word.name;
            const int n = word.parameter;
            if (name == "shpleft") {
                left = n;
            } else if (name == "shptop") {
                top = n;
            } else if (name == "shpright") {
                right = n;
            } else if (name == "shpbottom") {
                bottom = n;
            } else if (name == "shpwr") {
                wrap = n;
            } else if (name == "shpwrk") {
                wrapSide = n;
            } else if (name == "sn") {
                // Stops before the brace that ends the property name, which the loop then counts
                // as a close.
                if (!SkipGroup(false))
                    return FALSE;
            } else if (name == "shprslt") {
                // Nothing after this word is used; the loop runs on only to find the shape's
                // closing brace.
                done = true;
            } else if (name == "pict") {
                // \shpwr below 2 gives 0 whatever the side. From 2 up, \shpwrk1 gives 1, \shpwrk2
                // gives 2 and other values give 3.
                const int mode = wrap < 2 ? 0 : wrapSide == 1 ? 1 : wrapSide == 2 ? 2 : 3;
                // The edges count as read so far, so their words must precede \pict. 64 bits keep
                // the subtraction from overflowing: left 1000 and right 4000 give 3000, and
                // reversed edges are clamped to 0 below.
                const long long width = static_cast<long long>(right) - left;
                const long long height = static_cast<long long>(bottom) - top;
                if (!ReadPictureProps(true, static_cast<int>(std::clamp(width, 0LL, 0x7FFFFFFFLL)),
                                      static_cast<int>(std::clamp(height, 0LL, 0x7FFFFFFFLL)), mode,
                                      left))
                    return FALSE;
                done = true;
            }
            break;
        }
        default:
            break;
        }
    }
}
