// The RTF reader's footnotes: skipped where they stand, leaving the reference "(n)", and
// appended after the body, each as a paragraph led by its number.
#include "convert/ImportSink.h"
#include "convert/RtfReader.h"
#include "richtext/elements/FontSize.h"

#include <algorithm>

namespace {

// Notes are read twice from the same bytes. While the body is read, only a note's byte range and
// first font size are recorded, and its reference goes out in its place; later the reader seeks
// back to each range and runs it through the main loop's Step. A note's place in m_footnotes gives
// its number both times, so entries may only be appended.
constexpr int kNumberSize = 158;

CString Reference(int number) {
    CString text;
    text.Format(u"(%d)", number);
    return text;
}

} // namespace

BOOL CRtfReader::ReadFootnote() {
    if (static_cast<int>(m_footnotes.size()) >= kMaxFootnotes)
        return SkipGroup(false);
    Footnote note;
    note.start = Tell();
    bool sized = false;
    int depth = 0;
    for (;;) {
        Word word;
        switch (ReadToken(&word, false)) {
        case tokenEnd:
            return FALSE;
        case tokenOpen:
            if (!PushGroup())
                return FALSE;
            ++depth;
            ResetCharacterState();
            break;
        case tokenClose:
            if (depth == 0) {
                // The brace stays unread for the caller to close the group, and note.end lies just
                // before it.
                UngetChar();
                note.end = Tell();
                m_footnotes.push_back(note);
                OutputReference(Reference(static_cast<int>(m_footnotes.size())));
                return TRUE;
            }
            PopGroup();
            --depth;
            break;
        case tokenWord:
            if (word.name == "fs" && !sized) {
                // \fs counts half points, the size twentieths: \fs18 gives 180 before snapping.
                note.size = SnapFontSize(std::clamp(word.parameter, 0, 0xFFFF) * 10);
                sized = true;
            }
            break;
        default:
            break;
        }
    }
}

BOOL CRtfReader::EmitFootnotes() {
    // Footnotes inside footnotes join the list while it is walked; it never holds more than
    // kMaxFootnotes.
    for (size_t i = 0; i < m_footnotes.size(); ++i) {
        if (!EmitFootnote(static_cast<int>(i)))
            return FALSE;
    }
    return TRUE;
}

BOOL CRtfReader::EmitFootnote(int index) {
    // A copy, because a note nested in this one is appended to m_footnotes and may move its
    // storage.
    const Footnote note = m_footnotes[static_cast<size_t>(index)];
    Seek(note.start);
    // A half-read escape or fallback count left from earlier reading must not swallow this note's
    // first characters.
    m_escape = EscapeState();
    CImportSink::NewParagraph();
    bool numbered = false;
    while (Tell() < note.end) {
        const int c = ReadChar();
        if (c < 0)
            break;
        if (c == '{' && !m_escape.hexPending) {
            FlushText();
            if (!PushGroup())
                return FALSE;
            m_bold = m_italic = m_underline = 0;
            m_color = 0;
            if (!numbered) {
                numbered = true;
                CImportSink::SetFontSize(kNumberSize);
                OutputReference(Reference(index + 1));
            }
            CImportSink::SetFontSize(note.size);
            continue;
        }
        if (!Step(c))
            return FALSE;
        // The control word may have changed the size, so the note's own is set again.
        if (c == '\\')
            CImportSink::SetFontSize(note.size);
    }
    FlushText();
    return TRUE;
}
