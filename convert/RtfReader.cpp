/*
 * Reads RTF byte by byte and hands text, formats, paragraphs and tables to CImportSink. ReadFile
 * and ReadMemory set the input and call Parse; Step sends each character to ParseControl, the
 * group stack or OutputChar, and DispatchKeyword carries out the control words. Text gathers in
 * m_pending until FlushText sends it with the formats then in effect, so whatever changes a format
 * has to flush first. The group stack holds escape states, not character formats. A FALSE from
 * Step ends the parse, and footnotes are sent after the body.
 */
#include "convert/RtfReader.h"

#include "convert/ImportSink.h"
#include "convert/RtfCharsets.h"
#include "documents/document/ContentLimits.h"
#include "platform/Codepage936.h"
#include "richtext/elements/CharClass.h"
#include "richtext/elements/FontSize.h"
#include "richtext/elements/InlineElement.h"

#include <QFile>

#include <algorithm>
#include <climits>
#include <string_view>
#include <unordered_map>

namespace {

constexpr const char16_t* kDefaultFace = u"Times New Roman";

enum class Kw {
    hex,
    literal,
    underscore,
    star,
    ansicpg,
    // Like a word missing from the table, such a word has no effect and does not end the text run.
    nothing,
    bold,
    italic,
    ul,
    ulDotted,
    ulDouble,
    ulSingle,
    ulNone,
    cf,
    font,
    fs,
    plain,
    fi,
    li,
    ri,
    // The four alignment words have to stay together in this order, because DispatchKeyword works
    // out the alignment from their distance to ql.
    ql,
    qr,
    qc,
    qj,
    pard,
    par,
    page,
    tab,
    emdash,
    endash,
    space,
    lquote,
    rquote,
    ldblquote,
    rdblquote,
    bullet,
    uc,
    u,
    dn,
    paperw,
    paperh,
    margl,
    margr,
    margt,
    margb,
    fonttbl,
    colortbl,
    pict,
    object,
    shp,
    trowd,
    row,
    cell,
    footnote,
    skip,
    bin,
    dbch,
    otherChars,
    af,
    afs,
    ab,
    ai,
};

// Several spellings may share one action, as \par and \line do. The keys are views of string
// literals, which live as long as the program; a key made from a temporary string would dangle.
const std::unordered_map<std::string_view, Kw>& Keywords() {
    static const std::unordered_map<std::string_view, Kw> words = {
        {"'", Kw::hex},
        {"\\", Kw::literal},
        {"{", Kw::literal},
        {"}", Kw::literal},
        {"_", Kw::underscore},
        {"*", Kw::star},
        {"ansicpg", Kw::ansicpg},
        {"ansi", Kw::nothing},
        {"rtf", Kw::nothing},
        {"deleted", Kw::nothing},
        {"chftn", Kw::nothing},
        {"cs", Kw::nothing},
        {"cellx", Kw::nothing},
        {"brdrs", Kw::nothing},
        {"brdrdot", Kw::nothing},
        {"brdrdash", Kw::nothing},
        {"brdrw", Kw::nothing},
        {"brdrcf", Kw::nothing},
        {"b", Kw::bold},
        {"i", Kw::italic},
        {"ul", Kw::ul},
        {"uld", Kw::ulDotted},
        {"uldash", Kw::ulDotted},
        {"uldashd", Kw::ulDotted},
        {"uldashdd", Kw::ulDotted},
        {"uldb", Kw::ulDouble},
        {"ulwave", Kw::ulDouble},
        {"ulth", Kw::ulDouble},
        {"ulthd", Kw::ulDouble},
        {"ulthdash", Kw::ulDouble},
        {"ulthdashd", Kw::ulDouble},
        {"ulthdashdd", Kw::ulDouble},
        {"ulthldash", Kw::ulDouble},
        {"ululdbwave", Kw::ulDouble},
        {"ulldash", Kw::ulSingle},
        {"ulw", Kw::ulSingle},
        {"ulnone", Kw::ulNone},
        {"cf", Kw::cf},
        {"f", Kw::font},
        {"fs", Kw::fs},
        {"plain", Kw::plain},
        {"fi", Kw::fi},
        {"li", Kw::li},
        {"ri", Kw::ri},
        {"ql", Kw::ql},
        {"qr", Kw::qr},
        {"qc", Kw::qc},
        {"qj", Kw::qj},
        {"pard", Kw::pard},
        {"par", Kw::par},
        {"line", Kw::par},
        {"page", Kw::page},
        {"tab", Kw::tab},
        {"emdash", Kw::emdash},
        {"endash", Kw::endash},
        {"emspace", Kw::space},
        {"enspace", Kw::space},
        {"lquote", Kw::lquote},
        {"rquote", Kw::rquote},
        {"ldblquote", Kw::ldblquote},
        {"rdblquote", Kw::rdblquote},
        {"bullet", Kw::bullet},
        {"uc", Kw::uc},
        {"u", Kw::u},
        {"dn", Kw::dn},
        {"paperw", Kw::paperw},
        {"paperh", Kw::paperh},
        {"margl", Kw::margl},
        {"margr", Kw::margr},
        {"margt", Kw::margt},
        {"margb", Kw::margb},
        {"fonttbl", Kw::fonttbl},
        {"colortbl", Kw::colortbl},
        {"pict", Kw::pict},
        {"object", Kw::object},
        {"shp", Kw::shp},
        {"trowd", Kw::trowd},
        {"row", Kw::row},
        {"cell", Kw::cell},
        {"footnote", Kw::footnote},
        {"stylesheet", Kw::skip},
        {"info", Kw::skip},
        {"header", Kw::skip},
        {"headerl", Kw::skip},
        {"headerr", Kw::skip},
        {"footer", Kw::skip},
        {"footerl", Kw::skip},
        {"footerr", Kw::skip},
        {"fchars", Kw::skip},
        {"lchars", Kw::skip},
        {"listtable", Kw::skip},
        {"pntxta", Kw::skip},
        {"pntxtb", Kw::skip},
        {"bin", Kw::bin},
        {"dbch", Kw::dbch},
        {"loch", Kw::otherChars},
        {"hich", Kw::otherChars},
        {"rtlch", Kw::otherChars},
        {"ltrch", Kw::otherChars},
        {"af", Kw::af},
        {"afs", Kw::afs},
        {"ab", Kw::ab},
        {"ai", Kw::ai},
    };
    return words;
}

// Tests ASCII letters alone, whatever the locale, and gives false for the -1 that marks the end of
// input.
bool IsLetter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Words that give characters, or change nothing the text shows: the text run goes on.
bool KeepsTextRun(Kw kw) {
    switch (kw) {
    case Kw::hex:
    case Kw::literal:
    case Kw::underscore:
    case Kw::nothing:
    case Kw::tab:
    case Kw::emdash:
    case Kw::endash:
    case Kw::space:
    case Kw::lquote:
    case Kw::rquote:
    case Kw::ldblquote:
    case Kw::rdblquote:
    case Kw::bullet:
    case Kw::uc:
    case Kw::u:
    case Kw::dn:
    case Kw::bin:
        return true;
    // When in doubt a word belongs here: a needless flush only splits a run, while a format word
    // listed above would give the text before it the new format.
    default:
        return false;
    }
}

// The character set of text that no font names, by the document's code page.
int CharsetOfCodePage(int codePage) {
    switch (codePage) {
    case 936:
        return charsetSimplifiedChinese;
    case 950:
        return charsetTraditionalChinese;
    case 932:
        return charsetJapanese;
    case 949:
        return charsetKorean;
    default:
        return charsetWestern;
    }
}

// The test is a range, so it relies on the East Asian kinds lying next to each other from kElemCjk
// to kElemCjkClosing.
bool IsEastAsianChar(char16_t c) {
    WORD code = c;
    int fontClass = 0;
    WORD kind = 0;
    ClassifyChar(&code, &fontClass, &kind);
    return kind >= kElemCjk && kind <= kElemCjkClosing;
}

} // namespace

// Gives -1 for anything else, the end of input included, so callers need one test for both.
int CRtfReader::HexDigit(int c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

CRtfReader::CRtfReader() {
    // This font serves text for which the document has no font; \ansicpg later sets its character
    // set.
    m_defaultFont.face = kDefaultFace;
}
CRtfReader::~CRtfReader() = default;

// ---- Entry points -----------------------------------------------------------------------

BOOL CRtfReader::ReadFile(const CString& path) {
    QFile file(path.ToQString());
    // The size is checked before readAll, so a file that is too large is not loaded into memory.
    if (!file.open(QIODevice::ReadOnly) || static_cast<size_t>(file.size()) > kMaxDocumentFileBytes)
        return FALSE;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return FALSE;
    // m_data points into this copy for the whole parse, so the bytes must outlive the local array
    // and stay unchanged until reading ends.
    m_fileBytes.assign(bytes.begin(), bytes.end());
    m_fileMode = true;
    // The defaults of RTF in twips, 1440 to the inch: paper of 8.5 by 11 inches, side margins of
    // 1.25 inches, top and bottom margins of 1 inch. They are set before parsing so that the
    // document's own words can replace them.
    CImportSink::SetPageSetup(12240, 15840, 1800, 1800, 1440, 1440);
    m_data = m_fileBytes.data();
    m_size = m_fileBytes.size();
    m_pos = 0;
    const BOOL parsed = Parse();
    // The input may end without a closing brace, and then the last text is still pending. It is
    // sent even when the parse failed.
    FlushText();
    if (!parsed)
        return FALSE;
    return EmitFootnotes();
}

BOOL CRtfReader::ReadMemory(const BYTE* data, size_t size) {
    m_data = data;
    // Null data is read as an empty input, whatever size says.
    m_size = data ? size : 0;
    m_pos = 0;
    const BOOL parsed = Parse();
    FlushText();
    if (!parsed)
        return FALSE;
    return EmitFootnotes();
}

// ---- Input ------------------------------------------------------------------------------

int CRtfReader::ReadByte() {
    return m_pos < m_size ? m_data[m_pos++] : -1;
}

// Line breaks in RTF only wrap the source and are no text. Control words and binary data are read
// with ReadByte instead, where a line break counts.
int CRtfReader::ReadChar() {
    for (;;) {
        const int c = ReadByte();
        if (c != '\r' && c != '\n')
            return c;
    }
}

// Goes back one byte, so call it only after a read that gave a byte: a read that returned -1 did
// not move, and stepping back would repeat an older byte.
void CRtfReader::UngetChar() {
    if (m_pos > 0)
        --m_pos;
}

// ---- Main loop --------------------------------------------------------------------------

BOOL CRtfReader::Parse() {
    // Lets Parse run inside a group: called with three groups open, it returns when a closing
    // brace brings the stack down to two. Called with none open, it runs to the end of input.
    const size_t base = m_groups.size();
    BOOL result = TRUE;
    while (m_groups.size() >= base && !AtEnd()) {
        // A full sink stops the import as a failure instead of reading on for nothing.
        if (CImportSink::IsFull())
            return FALSE;
        const int c = ReadChar();
        if (c < 0)
            break;
        result = Step(c);
        if (!result)
            break;
    }
    return result;
}

BOOL CRtfReader::Step(int c) {
    // The \' word only sets the flag, so c is the first digit here and the second is read now:
    // \'e4 gives 14 * 16 + 4 = 228. Anything but two hex digits fails the parse.
    if (m_escape.hexPending) {
        const int high = HexDigit(c);
        const int low = HexDigit(ReadChar());
        if (high < 0 || low < 0)
            return FALSE;
        m_escape.hexPending = false;
        return OutputChar(high * 16 + low);
    }
    switch (c) {
    case '\\':
        return ParseControl();
    case '{':
        // Has to come before ResetCharacterState, or the text in front of the brace would lose its
        // formats.
        FlushText();
        if (!PushGroup())
            return FALSE;
        ResetCharacterState();
        return TRUE;
    case '}':
        FlushText();
        PopGroup();
        return TRUE;
    default:
        return OutputChar(c);
    }
}

BOOL CRtfReader::ParseControl() {
    Word word;
    if (!ReadControlWord(&word))
        return FALSE;
    return DispatchKeyword(word);
}

BOOL CRtfReader::ReadControlWord(Word* word) {
    word->name.clear();
    word->parameter = 0;
    word->hasParameter = false;
    int c = ReadByte();
    if (c < 0)
        return TRUE;
    if (!IsLetter(c)) {
        // A control symbol is one character without parameter, and a space after it is text, so
        // nothing more is read.
        word->name.assign(1, static_cast<char>(c));
        return TRUE;
    }
    while (IsLetter(c)) {
        if (static_cast<int>(word->name.size()) == kMaxWordLetters)
            return FALSE;
        word->name += static_cast<char>(c);
        c = ReadByte();
    }
    bool negative = false;
    if (c == '-') {
        negative = true;
        c = ReadByte();
    }
    long long value = 0;
    int digits = 0;
    while (c >= '0' && c <= '9') {
        if (++digits > kMaxParameterDigits)
            return FALSE;
        // The cap keeps a long row of digits from overflowing before the clamp below: 99999999999
        // fits here and then becomes INT_MAX, 2147483647.
        value = std::min<long long>(value * 10 + (c - '0'), 1LL << 40);
        c = ReadByte();
    }
    if (digits > 0) {
        word->hasParameter = true;
        value = negative ? -value : value;
        word->parameter = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
    } else if (negative) {
        // A '-' that no digit follows is text, not part of the word.
        UngetChar();
        // The character after the '-' goes back as well, but at the end of input there was none,
        // and a second step would go back too far.
        if (c >= 0)
            UngetChar();
        return TRUE;
    }
    // One space or line break after the word belongs to it and is swallowed; any other character
    // is the start of what follows.
    if (c >= 0 && c != ' ' && c != '\r' && c != '\n')
        UngetChar();
    return TRUE;
}

// A simpler reader for callers that take the input piece by piece: it reports braces, words and
// characters without touching the group stack or the text. A control word that cannot be read
// counts as the end of input.
int CRtfReader::ReadToken(Word* word, bool skipSpaces) {
    int c = ReadChar();
    while (skipSpaces && c == ' ')
        c = ReadChar();
    switch (c) {
    case -1:
        return tokenEnd;
    case '{':
        return tokenOpen;
    case '}':
        return tokenClose;
    case '\\':
        if (!ReadControlWord(word) || word->name.empty())
            return tokenEnd;
        // The two hex digits are still unread; the caller has to take them.
        if (word->name == "'")
            return tokenHex;
        if (word->name == "bin") {
            // Binary data may hold braces and backslashes, so it is jumped over and the token
            // after it is returned instead.
            SkipBinary(word->parameter);
            return ReadToken(word, skipSpaces);
        }
        return tokenWord;
    default:
        word->name.assign(1, static_cast<char>(c));
        return tokenChar;
    }
}

BOOL CRtfReader::PushGroup() {
    // The limit bounds the stack for input that only opens groups; reaching it fails the import.
    if (static_cast<int>(m_groups.size()) >= kMaxGroupDepth)
        return FALSE;
    m_groups.push_back(m_escape);
    m_escape = EscapeState();
    return TRUE;
}

void CRtfReader::PopGroup() {
    // A closing brace without an open group is ignored, so a surplus one does not stop the import.
    if (m_groups.empty())
        return;
    const bool hex = m_groups.back().hexPending;
    m_groups.pop_back();
    m_escape = EscapeState();
    m_escape.hexPending = hex;
}

// Reads to the end of the group the reader is in; its opening brace is already behind, so depth
// starts at 1. Without consume the closing brace is put back, so that Step still sees it and pops
// the group. FALSE when the input ends first.
BOOL CRtfReader::SkipGroup(bool consume) {
    int depth = 1;
    for (;;) {
        const int c = ReadByte();
        if (c < 0)
            return FALSE;
        if (c == '\\') {
            // Control words are read whole, so escaped braces and \bin data never count.
            Word word;
            if (!ReadControlWord(&word))
                return FALSE;
            if (word.name == "bin")
                SkipBinary(word.parameter);
            continue;
        }
        if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            if (!consume)
                UngetChar();
            return TRUE;
        }
    }
}

void CRtfReader::SkipBinary(int count) {
    if (count > 0)
        Seek(m_pos + static_cast<size_t>(count));
}

// Only the font size goes to the sink at once; the other formats wait in the members until
// FlushText pushes them. Pending text must therefore be flushed before the call.
void CRtfReader::ResetCharacterState() {
    m_bold = 0;
    m_italic = 0;
    m_underline = 0;
    m_color = 0;
    m_eastAsian = EastAsianFormat();
    CImportSink::SetFontSize(kDefaultSize);
}

void CRtfReader::EndParagraph() {
    // The format is sent before the paragraph ends, and only when a word has changed it. The first
    // line is counted from the margin, not from the left indent: \li720 with \fi-360 gives 360.
    if (m_formatChanged) {
        // \li and \fi may each be as large as an int holds; their sum is taken in 64 bits and
        // held within an int (the sink brings indents into range).
        const long long first = static_cast<long long>(m_leftIndent) + m_firstIndent;
        CImportSink::SetParagraphFormat(
            static_cast<int>(std::clamp<long long>(first, INT_MIN, INT_MAX)), m_leftIndent,
            m_rightIndent, m_alignment);
        m_formatChanged = false;
    }
    CImportSink::NewParagraph();
}

// ---- Control words ----------------------------------------------------------------------

BOOL CRtfReader::DispatchKeyword(const Word& word) {
    // An unknown word is passed over alone; text that follows it in the same group is still read.
    const auto found = Keywords().find(word.name);
    if (found == Keywords().end())
        return TRUE;
    // Pending text was written under the old formats and has to leave before the switch below
    // changes them.
    if (!KeepsTextRun(found->second))
        FlushText();
    const int n = word.parameter;
    switch (found->second) {
    case Kw::hex:
        m_escape.hexPending = true;
        return TRUE;
    case Kw::literal:
        return OutputChar(static_cast<unsigned char>(word.name[0]));
    case Kw::underscore:
        return OutputChar('-');
    case Kw::star: {
        const int c = ReadChar();
        // Without a control word behind it the star means nothing, and the character goes back to
        // be read as usual.
        if (c != '\\') {
            if (c >= 0)
                UngetChar();
            return TRUE;
        }
        Word next;
        if (!ReadControlWord(&next))
            return FALSE;
        // Footnotes are read whatever the writer marked them with; other starred
        // destinations are skipped.
        if (next.name == "footnote")
            return ReadFootnote();
        if (next.name == "bin")
            SkipBinary(next.parameter);
        // The closing brace stays unread, so the main loop pops the group that was opened before
        // the star.
        SkipGroup(false);
        return TRUE;
    }
    case Kw::ansicpg:
        // A code page the reader has no table for leaves the text to its Unicode forms
        // (\u), which most writers give; the document is read all the same.
        m_defaultFont.charset = CharsetOfCodePage(n);
        return TRUE;
    case Kw::nothing:
        return TRUE;
    case Kw::bold:
        // \b and \b1 switch bold on, \b0 off; hasParameter tells a missing number from a 0.
        m_bold = word.hasParameter ? n : 1;
        return TRUE;
    case Kw::italic:
        m_italic = word.hasParameter ? n : 1;
        return TRUE;
    case Kw::ul:
        m_underline = (word.hasParameter && n == 0) ? 0 : 1;
        return TRUE;
    case Kw::ulDotted:
        m_underline = 3;
        return TRUE;
    case Kw::ulDouble:
        m_underline = 2;
        return TRUE;
    case Kw::ulSingle:
        m_underline = 1;
        return TRUE;
    case Kw::ulNone:
        m_underline = 0;
        return TRUE;
    case Kw::cf:
        // An index outside the colour table gives colour 0, so a damaged number cannot read past
        // the vector.
        m_color =
            n >= 0 && n < static_cast<int>(m_colors.size()) ? m_colors[static_cast<size_t>(n)] : 0;
        return TRUE;
    case Kw::font:
        // An unknown number leaves -1, and CurrentFont then falls back to font 0 or the default
        // font.
        m_nCurrentFont = FindFontIndex(n);
        if (m_nCurrentFont >= 0)
            CImportSink::SetFontFace(m_fonts[static_cast<size_t>(m_nCurrentFont)].face);
        return TRUE;
    case Kw::fs:
        // The parameter counts half points, and ten times that is twentieths of a point: \fs24
        // gives 240, which is 12 points. The clamp keeps the product within an int.
        CImportSink::SetFontSize(SnapFontSize(std::clamp(n, 0, 0xFFFF) * 10));
        return TRUE;
    case Kw::plain:
        // The sink and the members are reset together, since PushCharacterState sends the members
        // again with the next text.
        CImportSink::SetFont(kDefaultFace, kDefaultSize, 0, 0, 0, 0);
        m_bold = m_italic = m_underline = 0;
        m_color = 0;
        m_eastAsian = EastAsianFormat();
        return TRUE;
    case Kw::fi:
        m_firstIndent = n;
        m_formatChanged = true;
        return TRUE;
    case Kw::li:
        m_leftIndent = n;
        m_formatChanged = true;
        return TRUE;
    case Kw::ri:
        m_rightIndent = n;
        m_formatChanged = true;
        return TRUE;
    case Kw::ql:
    case Kw::qr:
    case Kw::qc:
    case Kw::qj:
        // Gives 1 for left, 2 for right, 3 for centred and 4 for justified: \qc lies 2 past \ql,
        // so 1 + 2 = 3.
        m_alignment = 1 + static_cast<int>(found->second) - static_cast<int>(Kw::ql);
        m_formatChanged = true;
        return TRUE;
    case Kw::pard:
        // The paragraph's own format starts from the default: what it does not set is not
        // taken over from the paragraph before.
        m_firstIndent = 0;
        m_leftIndent = 0;
        m_rightIndent = 0;
        m_alignment = 1;
        m_formatChanged = true;
        return TRUE;
    case Kw::par:
        EndParagraph();
        return TRUE;
    case Kw::page:
        CImportSink::NewParagraph();
        return TRUE;
    case Kw::tab:
        return OutputChar(9);
    case Kw::emdash:
        OutputString(u"\uFF0D");
        return TRUE;
    case Kw::endash:
        return OutputChar('-');
    case Kw::space:
        return OutputChar(' ');
    case Kw::lquote:
        OutputString(u"\u2018");
        return TRUE;
    case Kw::rquote:
        OutputString(u"\u2019");
        return TRUE;
    case Kw::ldblquote:
        OutputString(u"\u201C");
        return TRUE;
    case Kw::rdblquote:
        OutputString(u"\u201D");
        return TRUE;
    case Kw::bullet:
        OutputString(u"\u2022");
        return TRUE;
    case Kw::uc:
        m_escape.ucCount = std::max(n, 0);
        return TRUE;
    case Kw::u:
        OutputUnicode(n);
        return TRUE;
    case Kw::dn:
        m_lowering = n;
        return TRUE;
    case Kw::paperw:
        CImportSink::SetPaperWidth(n);
        return TRUE;
    case Kw::paperh:
        CImportSink::SetPaperHeight(n);
        return TRUE;
    case Kw::margl:
        if (m_fileMode)
            CImportSink::SetMarginLeft(n);
        return TRUE;
    case Kw::margr:
        if (m_fileMode)
            CImportSink::SetMarginRight(n);
        return TRUE;
    case Kw::margt:
        if (m_fileMode)
            CImportSink::SetMarginTop(n);
        return TRUE;
    case Kw::margb:
        if (m_fileMode)
            CImportSink::SetMarginBottom(n);
        return TRUE;
    case Kw::fonttbl:
        return ReadFontTableGroup();
    case Kw::colortbl:
        return ReadColorTable();
    case Kw::pict:
        return ReadPictureProps(false, 0, 0, 0, 0);
    case Kw::object:
        return ReadPicture();
    case Kw::shp:
        return ReadShape();
    case Kw::trowd:
        // A row definition met while the table body is being read starts no new table.
        if (m_inTableBody)
            return TRUE;
        // Each definition passed over here lowers the count, until \trowd again starts a table.
        if (m_ignoreRowDefs > 0) {
            --m_ignoreRowDefs;
            return TRUE;
        }
        // A FALSE from ReadTableRow only means that no table is read; the import stops when
        // ReadTable fails.
        if (ReadTableRow() && !ReadTable())
            return FALSE;
        m_alignment = 4;
        return TRUE;
    // Nothing to do: the \cell words are counted and move on to the next row by themselves.
    case Kw::row:
        return TRUE;
    case Kw::cell:
        if (m_inTableBody && m_pTable && !m_pTable->finished) {
            TableLayout& table = *m_pTable;
            // Keeps the index below the row limit even if currentRow has run past it.
            const int row = std::min(table.currentRow, kMaxTableRows - 1);
            // \cell closes a cell, so the position moves on. With two rows of three cells the
            // third \cell leads to row 1, cell 0, and the sixth makes currentRow 2, which equals
            // rowCount and ends the table. Further \cell words are then ignored because finished
            // is set.
            if (++table.currentCell >= table.rows[static_cast<size_t>(row)].cellCount) {
                if (++table.currentRow >= table.rowCount) {
                    CImportSink::EndTable();
                    table.finished = true;
                    return TRUE;
                }
                table.currentCell = 0;
                // The merges of the new row are sent before its first cell is selected.
                SendRowMerges(table.currentRow);
            }
            SelectTableCell(table.currentRow, table.currentCell);
        }
        return TRUE;
    case Kw::footnote:
        return ReadFootnote();
    case Kw::skip:
        SkipGroup(false);
        return TRUE;
    case Kw::bin:
        SkipBinary(n);
        return TRUE;
    case Kw::dbch:
    case Kw::otherChars:
        // Decides whom the \af, \afs, \ab and \ai words after it concern: they are kept after
        // \dbch and ignored after the other three kinds.
        m_dbch = found->second == Kw::dbch;
        return TRUE;
    case Kw::af:
        if (m_dbch)
            m_eastAsian.font = FindFontIndex(n);
        return TRUE;
    case Kw::afs:
        if (m_dbch)
            m_eastAsian.size = std::clamp(n, 0, 0xFFFF);
        return TRUE;
    case Kw::ab:
        // Stores 0 or 1; a negative value means not set, and East Asian text then keeps the bold
        // of the text around it.
        if (m_dbch)
            m_eastAsian.bold = word.hasParameter ? (n != 0 ? 1 : 0) : 1;
        return TRUE;
    case Kw::ai:
        if (m_dbch)
            m_eastAsian.italic = word.hasParameter ? (n != 0 ? 1 : 0) : 1;
        return TRUE;
    }
    return TRUE;
}

// ---- Text output ------------------------------------------------------------------------

int CRtfReader::FindFontIndex(int number) const {
    // When two fonts carry the same number, the first one counts.
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i].number == number)
            return static_cast<int>(i);
    }
    return -1;
}

// The result is not null. Font 0 is remembered once it is found and its face sent to the sink; the
// default font is not remembered, so a font table read later still takes effect. The pointer may
// lead into m_fonts and holds only until that vector changes.
const CRtfReader::FontDef* CRtfReader::CurrentFont() {
    if (m_nCurrentFont < 0) {
        m_nCurrentFont = FindFontIndex(0);
        if (m_nCurrentFont < 0)
            return &m_defaultFont;
        CImportSink::SetFontFace(m_fonts[static_cast<size_t>(m_nCurrentFont)].face);
    }
    return &m_fonts[static_cast<size_t>(m_nCurrentFont)];
}

BOOL CRtfReader::OutputChar(int byte) {
    if (m_escape.skip > 0) {
        --m_escape.skip;
        return TRUE;
    }
    // Control codes are dropped, apart from backspace, tab, line feed and carriage return, which a
    // hex escape can bring in.
    if (byte < 32 && byte != 8 && byte != 9 && byte != 10 && byte != 13)
        return TRUE;
    const FontDef* font = CurrentFont();
    const unsigned char b = static_cast<unsigned char>(byte);
    const int codePage = DoubleByteCodePage(font->charset);
    if (codePage == 0) {
        const WORD code = MapSingleByte(font->charset, b);
        // 0 marks a character set whose bytes are not kept, so the byte gives no text.
        if (code != 0)
            AppendText(std::u16string(1, static_cast<char16_t>(code)), false);
        return TRUE;
    }
    // The lead byte is held in a member until the next call, because the two halves may come as
    // two separate hex escapes: in code page 936, \'d6\'d0 gives the one character U+4E2D.
    if (m_expectLead) {
        if (b >= 0x80) {
            m_leadByte = b;
            m_expectLead = false;
            return TRUE;
        }
        const char single = static_cast<char>(b);
        // A byte below 0x80 in the lead position is a character of its own and waits for no second
        // byte.
        AppendText(Cp936ToUtf16(&single, 1).Str(), false);
        return TRUE;
    }
    const char pair[2] = {static_cast<char>(m_leadByte), static_cast<char>(b)};
    AppendText(DecodeCodePage(codePage, pair, 2).Str(), false);
    m_expectLead = true;
    return TRUE;
}

void CRtfReader::PushCharacterState() {
    CImportSink::SetBold(m_bold != 0);
    CImportSink::SetItalic(m_italic != 0);
    CImportSink::SetUnderline(static_cast<BYTE>(m_underline));
    CImportSink::SetColor(m_color);
}

// Characters given by \u and the named ones take the character formats in effect, as bytes do.
void CRtfReader::OutputString(const CString& text) {
    AppendText(text.Str(), true);
}

void CRtfReader::OutputReference(const CString& text) {
    // Flushed at once, so that the text behind the reference starts a run of its own.
    OutputString(text);
    FlushText();
}

void CRtfReader::OutputUnicode(int parameter) {
    OutputString(CString(static_cast<char16_t>(parameter & 0xFFFF)));
    // \uc0 gives no fallback characters; without \uc one follows.
    m_escape.skip = m_escape.ucCount < 0 ? 1 : m_escape.ucCount;
}

void CRtfReader::AppendText(const std::u16string& text, bool rawFace) {
    if (!m_pending.empty() && rawFace != m_pendingRawFace)
        FlushText();
    m_pendingRawFace = rawFace;
    m_pending += text;
}

void CRtfReader::FlushText() {
    if (m_pending.empty())
        return;
    std::u16string text;
    text.swap(m_pending);
    PushCharacterState();
    const FontDef* font = CurrentFont();
    const CString face = !m_pendingRawFace && font->face.CompareNoCase(u"Wingdings") == 0
                             ? CString(kDefaultFace)
                             : font->face;
    // Without associated formats there is nothing to tell apart, and the run goes out whole.
    if (!m_eastAsian.IsSet()) {
        CImportSink::AddText(face, face, CString(text));
        return;
    }
    // Double-byte text takes the associated formats, the rest its own.
    for (size_t start = 0; start < text.size();) {
        // Cuts the text wherever the kind changes: two Latin letters, two Chinese characters and
        // one Latin letter make three parts, sent in their order. end starts one past start, so
        // each round moves on.
        const bool eastAsian = IsEastAsianChar(text[start]);
        size_t end = start + 1;
        while (end < text.size() && IsEastAsianChar(text[end]) == eastAsian)
            ++end;
        const std::u16string part = text.substr(start, end - start);
        if (eastAsian)
            AddEastAsianText(face, part);
        else
            CImportSink::AddText(face, face, CString(part));
        start = end;
    }
}

void CRtfReader::AddEastAsianText(const CString& face, const std::u16string& text) {
    const EastAsianFormat& ea = m_eastAsian;
    // The size is not kept in a member, so it is asked from the sink and put back after the text;
    // bold and italic come back through PushCharacterState. Without this the next part would take
    // over the East Asian formats.
    const int size = CImportSink::GetFontSize();
    if (ea.size >= 0)
        CImportSink::SetFontSize(SnapFontSize(ea.size * 10));
    if (ea.bold >= 0)
        CImportSink::SetBold(static_cast<BYTE>(ea.bold));
    if (ea.italic >= 0)
        CImportSink::SetItalic(static_cast<BYTE>(ea.italic));
    // The font is an index into m_fonts, or negative when none was given or its number was
    // unknown; then the face of the surrounding text serves.
    const CString eastAsianFace = ea.font >= 0 ? m_fonts[static_cast<size_t>(ea.font)].face : face;
    CImportSink::AddText(eastAsianFace, face, CString(text));
    CImportSink::SetFontSize(size);
    PushCharacterState();
}
