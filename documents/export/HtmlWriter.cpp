/*
 * Puts text into the web page's output so that it cannot be read as markup, and saves the page's
 * pictures. One table-driven replacement serves element text, attribute values and relative URLs;
 * the table chosen depends on where the text will stand. A picture is saved first and its image
 * element written after, so the page refers to no picture whose saving failed.
 */
#include "documents/export/HtmlWriter.h"

#include "objects/pictures/ImageFileWriter.h"
#include "platform/Archive.h"

namespace {

struct Replacement {
    char16_t c;
    const char16_t* text;
};

// The text with each character of the table replaced by its text.
template <size_t N>
CString Replace(const CString& text, const Replacement (&table)[N]) {
    // One pass over the source, and replacements are not scanned again, so the ampersand of an
    // inserted entity is not escaped a second time: "a<b" becomes "a&lt;b".
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char16_t c = text[i];
        const Replacement* found = nullptr;
        for (const Replacement& r : table)
            found = r.c == c ? &r : found;
        if (found)
            out += found->text;
        else
            out += c;
    }
    return out;
}

constexpr Replacement kEntities[] = {
    {u'&', u"&amp;"}, {u'<', u"&lt;"}, {u'>', u"&gt;"}, {u'"', u"&quot;"}};
constexpr Replacement kAttributeEntities[] = {
    {u'&', u"&amp;"}, {u'<', u"&lt;"}, {u'>', u"&gt;"}, {u'"', u"&quot;"}, {u'\'', u"&#39;"}};
// In a relative URL: characters that would end the path or start an escape, so that the src
// attribute names the file that was written.
constexpr Replacement kUrlEscapes[] = {{u'%', u"%25"}, {u'#', u"%23"}, {u'?', u"%3F"}};

} // namespace

CHtmlWriter::CHtmlWriter(CIkoDoc* document, CPageSet* pageSet, CArchive* output, CDC* dc,
                         const CString& name, const CString& pictureFolder)
    : m_pDocument(document), m_pPageSet(pageSet), m_pOutput(output), m_pDC(dc), m_strName(name),
      m_strPictureFolder(pictureFolder) {}

CHtmlWriter::~CHtmlWriter() = default;

void CHtmlWriter::Write(const CString& text) {
    m_pOutput->WriteString(text);
}

void CHtmlWriter::WriteEscaped(const CString& text) {
    Write(EscapeHtml(text));
}

CString CHtmlWriter::EscapeHtml(const CString& text) {
    return Replace(text, kEntities);
}

CString CHtmlWriter::EscapeHtmlAttribute(const CString& text) {
    return Replace(text, kAttributeEntities);
}

namespace {

bool IsAsciiLetter(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsPlainFontName(const CString& face) {
    // Set at the start and after each space. A leading or double space therefore fails as a name
    // that starts with no letter, and a trailing space fails at the final return: "Times New
    // Roman" passes, "Arial " does not.
    bool nameStart = true;
    for (int i = 0; i < face.GetLength(); ++i) {
        const char16_t c = face[i];
        const bool letter = IsAsciiLetter(c) || c == u'_' || c >= 0x80;
        if (nameStart && !letter)
            return false;
        if (c == u' ') {
            nameStart = true;
            continue;
        }
        if (!letter && c != u'-' && !(c >= u'0' && c <= u'9'))
            return false;
        nameStart = false;
    }
    return !face.IsEmpty() && !nameStart;
}

} // namespace

CString CHtmlWriter::CssFontFamily(const CString& face) {
    if (IsPlainFontName(face))
        return face;
    // A CSS string: the quote, the backslash and control characters as hexadecimal escapes,
    // each ended by a space.
    CString out(u"\"");
    for (int i = 0; i < face.GetLength(); ++i) {
        const char16_t c = face[i];
        if (c == u'"' || c == u'\\' || c < 0x20 || c == 0x7F) {
            CString escape;
            // The space after the digits keeps a following hexadecimal digit out of the escape: a
            // quote before "b" gives "\22 b", where "\22b" would be read as one other character.
            escape.Format(u"\\%X ", static_cast<unsigned>(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + u"\"";
}

CString CHtmlWriter::PicturePath(const CString& folder, const CString& name, int number) {
    CString path;
    path.Format(u"%s/%s%08d.jpg", folder.GetString(), name.GetString(), number);
    return path;
}

BOOL CHtmlWriter::WriteImage(CBitmap* bitmap, int cx, int cy, int* counter) {
    // The number is used up before saving, so a failed picture leaves a gap and no later picture
    // takes its number.
    const int number = (*counter)++;
    if (!CImageFileWriter::SaveBitmap(bitmap, GetPicturePath(number))) {
        ++m_nFailedPictures;
        return FALSE;
    }
    // The URL escapes come first and the entities last, because the browser undoes them in the
    // opposite order. A name "50%" is written "50%25" here, while the file on disk keeps "50%".
    const CString name = Replace(m_strName, kUrlEscapes);
    CString source;
    // Must keep the same pattern as PicturePath, eight digits included, or the page points to a
    // file that does not exist.
    source.Format(u"./%s.files/%s%08d.jpg", name.GetString(), name.GetString(), number);
    CString line;
    line.Format(u"<img width=%d height=%d align=middle border=0 src=\"%s\">", cx, cy,
                EscapeHtml(source).GetString());
    Write(line);
    return TRUE;
}
