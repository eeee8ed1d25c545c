// CWordParser: the libwv callbacks of the Word parser and the records they write. One object
// lives for one parse and reaches the callbacks through the parser's user data. Only the
// parser's sources include this header (it brings in libwv's).
#pragma once

#include "convert/WordRecords.h"

#include <wv.h>

#include <vector>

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
    std::vector<BYTE> m_pending;
    bool m_bFailed = false;
};
