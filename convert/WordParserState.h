// CWordParser: the libwv callbacks of the Word parser and the records they write. One object
// lives for one parse and reaches the callbacks through the parser's user data. Only the
// parser's sources include this header (it brings in libwv's).
#pragma once

#include "convert/WordRecords.h"
#include "convert/WordSprms.h"
#include "platform/MemFile.h"

#include <wv.h>

#include <vector>

// Bytes [offset, offset + size) of a libwv stream, when the stream holds them (at most a
// picture's limit).
bool ReadWordStream(wvStream* stream, size_t offset, size_t size, std::vector<BYTE>* out);

class CWordParser {
public:
    CWordParser(wvParseStruct* parser, int fd, int version);
    void Install();
    // Decodes the whole document (complex decoding for a fast-saved one).
    void Decode();
    // Writes what is buffered; false once a write failed.
    bool Flush();
    template <typename Record>
    void Emit(const Record& record);
    void EmitEnd();

    // Reads what the paragraph indents and the runs' colours need before the document is
    // decoded.
    void LoadParagraphProperties();

    static int ElementHandler(wvParseStruct* ps, wvTag tag, void* props, int dirty);
    static int DocumentHandler(wvParseStruct* ps, wvTag tag);
    static int CharHandler(wvParseStruct* ps, U16 eachchar, U8 chartype, U16 lid);
    static int SpecialCharHandler(wvParseStruct* ps, U16 eachchar, CHP* achp);

private:
    static CWordParser* Of(wvParseStruct* ps);
    void Section(const SEP* sep);
    void Paragraph(const PAP* pap);
    void Run(const CHP* chp);
    void Special(U16 ch, const CHP* chp);
    CString FontName(int code) const;
    void ListLevel(const PAP* pap, WordListLevel* out) const;
    // The list level a Word 97 paragraph is numbered by; null when there is none.
    const LVL* ListLevelOf(const PAP* pap) const;

    // Indents (WordParserIndents.cpp): the paragraph's indents replace libwv's when a newer
    // indent sprm set them.
    struct StyleProperties {
        unsigned base = 0x0FFF;
        std::vector<BYTE> grpprl;
    };
    void LoadStyles();
    static StyleProperties ReadStyle(const BYTE* p, size_t size, size_t baseSize);
    void Indents(const PAP* pap, WordParagraph* out);
    void ApplyStyleIndents(unsigned istd, int depth, WordIndents* indents) const;
    void ApplyListIndents(const PAP* pap, WordIndents* indents) const;
    void ApplyDirectIndents(U32 fc, WordIndents* indents);

    // Property pages (WordParserPages.cpp): the character or paragraph property pages (FKPs)
    // of the document, by the file position each starts at, and the page read last.
    struct PropertyPages {
        std::vector<U32> starts; // one more than pages: the end
        std::vector<U32> pages;
        U32 loaded = 0xFFFFFFFF;
        std::vector<BYTE> page;
    };
    void LoadPropertyPages(S32 fc, U32 size, PropertyPages* out) const;
    // The property list of the run that holds file position fc, read from its page (whose
    // entries are entrySize bytes, the first the list's offset in words); false when none.
    bool FindPropertyList(U32 fc, size_t entrySize, bool paragraph, PropertyPages* pages,
                          const BYTE** list, size_t* size);
    // The exact colour (sprmCCv) of the run at the current position as a COLORREF, or -1.
    int TrueColour();
    // Sends the exact colour of the run last reported, once, at its first character.
    void ExactColour();
    bool m_bRunColourPending = false;

    // Pictures (WordParserPictures.cpp): an inline picture from the data stream, a drawn
    // object's picture through its anchor. Every length read from the file is checked against
    // the bytes there.
    bool InlinePicture(const CHP* chp, WordSpecial* out) const;
    bool DrawnObject(WordSpecial* out);
    bool FindBlip(const BYTE* data, size_t size, int level, WordPicture* out) const;
    bool ReadDelayedBlip(size_t offset, WordPicture* out) const;

    wvParseStruct* m_ps;
    int m_fd;
    int m_nVersion;
    // The records not yet written, stored straight into one growing file.
    CMemFile m_pending;
    std::vector<StyleProperties> m_styles;
    PropertyPages m_paragraphPages;
    PropertyPages m_characterPages;
    // Where the next paragraph starts: after the last paragraph mark.
    U32 m_nParagraphStart = 0;
    bool m_bFailed = false;
};
