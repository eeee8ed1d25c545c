/*
 * Runs libwv over one Word file and turns its callbacks into a stream of records on a file
 * descriptor. The entry point reads the file, confines the process, opens the document, sends the
 * info record, lets Decode drive the callbacks and closes with the end record. The handlers reach
 * the parser object through the parse structure's userData, copy what the import needs into a
 * record and pass it to Emit, which gathers bytes until Flush writes them. They share libwv's
 * current position, the paragraph start and the pending colour flag, so the order of the callbacks
 * matters.
 */
#include "convert/WordParser.h"

#include "convert/WordParserState.h"
#include "documents/document/ContentLimits.h"
#include "platform/MemFile.h"
#include "platform/ProcessConfinement.h"

#include <gsf/gsf-input-memory.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

constexpr size_t kFlushAt = size_t{1} << 20;
constexpr int kWordLevels = 9;

// The file whole: the parser then needs no file of its own.
bool ReadInput(const char* path, std::vector<BYTE>* bytes) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    BYTE chunk[1 << 16];
    size_t got = 0;
    // The limit is tested before each chunk, so the vector can pass it by one chunk at most, and
    // the size test after the loop then turns the file down. fread gives 0 both at the end and on
    // an error; ferror tells them apart.
    while (bytes->size() <= kMaxDocumentFileBytes &&
           (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes->insert(bytes->end(), chunk, chunk + got);
    const bool read = !std::ferror(file) && bytes->size() <= kMaxDocumentFileBytes;
    std::fclose(file);
    return read;
}

// libwv reads its streams a byte or two at a time; through the compound file's stream every
// read looks its block up again. Each stream is read once into an input of its own in memory,
// which reads the same bytes from the same position, bounded as before.
void ReadStreamIntoMemory(wvStream* stream) {
    // A stream met again through a second pointer of the caller's list is a memory input by then
    // and is left as it is.
    if (!stream || stream->kind != GSF_STREAM || GSF_IS_INPUT_MEMORY(stream->stream.gsf_stream))
        return;
    GsfInput* inner = stream->stream.gsf_stream;
    const gsf_off_t position = gsf_input_tell(inner);
    const gsf_off_t size = gsf_input_size(inner);
    if (size <= 0 || static_cast<size_t>(size) > kMaxDocumentFileBytes ||
        gsf_input_seek(inner, 0, G_SEEK_SET))
        return;
    // g_try_malloc returns null where g_malloc would end the process. If the allocation or the
    // read fails, the original stream stays in use, put back to the position it had.
    auto* bytes = static_cast<guint8*>(g_try_malloc(static_cast<gsize>(size)));
    if (!bytes || !gsf_input_read(inner, static_cast<size_t>(size), bytes)) {
        g_free(bytes);
        gsf_input_seek(inner, position, G_SEEK_SET);
        return;
    }
    // TRUE hands the buffer to the new input, which frees it.
    GsfInput* copy = gsf_input_memory_new(bytes, size, TRUE);
    gsf_input_seek(copy, position, G_SEEK_SET);
    // The compound file's stream stays referenced: another of libwv's streams may share it
    // (the table stream is one of two), and the parser's memory goes with its process.
    stream->stream.gsf_stream = copy;
}

void ReadStreamsIntoMemory(wvParseStruct* ps) {
    for (wvStream* stream : {ps->mainfd, ps->tablefd, ps->tablefd0, ps->tablefd1, ps->data})
        ReadStreamIntoMemory(stream);
}

} // namespace

extern "C" __attribute__((visibility("default"))) int vzx_run_word_parser(const char* path,
                                                                          int fd) {
    std::vector<BYTE> bytes;
    // Has to come before ConfineProcess, after which the file can no longer be opened.
    const bool read = ReadInput(path, &bytes);
    wvInit();
    // From here on libwv, which a hostile document may take over, reaches nothing but the
    // bytes in memory and the pipe.
    if (!ConfineProcess(fd))
        return 1;
    wvParseStruct ps;
    std::memset(&ps, 0, sizeof ps);
    // FALSE leaves the buffer with the vector, so bytes must outlive the use of ps. After a failed
    // read input stays null, and the branch below sends just the info and end records.
    GsfInput* input =
        read ? gsf_input_memory_new(bytes.data(), static_cast<gsf_off_t>(bytes.size()), FALSE)
             : nullptr;
    const int result = input ? wvInitParser_gsf(&ps, input) : -1;
    WordDocumentInfo info;
    // The parser flags an encrypted document in the high bit of its result.
    if (result != 0 || ps.fib.fEncrypted) {
        info.status = (result & 0x8000) != 0 || (result == 0 && ps.fib.fEncrypted)
                          ? WordDocumentInfo::encrypted
                          : WordDocumentInfo::unreadable;
        CWordParser parser(&ps, fd, 0);
        parser.Emit(info);
        parser.EmitEnd();
        return parser.Flush() ? 0 : 1;
    }
    info.status = WordDocumentInfo::opened;
    info.version = static_cast<int>(wvQuerySupported(&ps.fib, nullptr));
    info.textLength = ps.fib.ccpText;
    info.footnoteLength = static_cast<DWORD>(std::max<S32>(ps.fib.ccpFtn, 0));
    // Needs the streams that wvInitParser_gsf opened, and runs before the property tables and the
    // text are read so that both come from the copies.
    ReadStreamsIntoMemory(&ps);
    CWordParser parser(&ps, fd, info.version);
    parser.Emit(info);
    parser.Install();
    // The styles and page tables must be in place before Decode, whose paragraph callback works
    // out the indents from them.
    parser.LoadParagraphProperties();
    parser.Decode();
    parser.EmitEnd();
    // The parser's memory goes with the process; only the records matter.
    return parser.Flush() ? 0 : 1;
}

CWordParser::CWordParser(wvParseStruct* parser, int fd, int version)
    : m_ps(parser), m_fd(fd), m_nVersion(version), m_pending(static_cast<UINT>(kFlushAt)) {}

template <typename Record>
void CWordParser::Emit(const Record& record) {
    CArchive ar(&m_pending, CArchive::store);
    StoreWordRecord(ar, record);
    // No error is returned here: a failed write is kept in m_bFailed and shows in the result of
    // the last Flush.
    if (m_pending.GetLength() >= kFlushAt)
        Flush();
}

// Leaves the end mark in the buffer; the caller has to Flush to send it.
void CWordParser::EmitEnd() {
    CArchive ar(&m_pending, CArchive::store);
    ar << BYTE{wordEnd};
}

bool CWordParser::Flush() {
    const BYTE* bytes = m_pending.GetBuffer();
    const size_t size = static_cast<size_t>(m_pending.GetLength());
    size_t done = 0;
    // A write may take only part of the bytes, so the next goes on from done. Once m_bFailed is
    // set it stays set: later calls write nothing but still empty the buffer, so decoding runs on
    // without piling up records.
    while (!m_bFailed && done < size) {
        const ssize_t n = ::write(m_fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            m_bFailed = true;
        else
            done += static_cast<size_t>(n);
    }
    m_pending.SetLength(0);
    m_pending.SeekToBegin();
    return !m_bFailed;
}

CWordParser* CWordParser::Of(wvParseStruct* ps) {
    return static_cast<CWordParser*>(ps->userData);
}

void CWordParser::Install() {
    m_ps->userData = this;
    wvSetElementHandler(m_ps, ElementHandler);
    wvSetDocumentHandler(m_ps, DocumentHandler);
    wvSetCharHandler(m_ps, CharHandler);
    wvSetSpecialCharHandler(m_ps, SpecialCharHandler);
}

void CWordParser::Decode() {
    // A fast-saved document keeps its text in pieces that need not lie in reading order, which
    // takes libwv's other decoder.
    if (m_ps->fib.fComplex)
        wvDecodeComplex(m_ps);
    else
        wvDecodeSimple(m_ps, Dmain);
}

int CWordParser::ElementHandler(wvParseStruct* ps, wvTag tag, void* props, int /*dirty*/) {
    CWordParser* self = Of(ps);
    if (!self || !props)
        return 0;
    switch (tag) {
    case SECTIONBEGIN:
        self->Section(static_cast<const SEP*>(props));
        break;
    case PARABEGIN:
        self->Paragraph(static_cast<const PAP*>(props));
        break;
    case PARAEND:
        // The paragraph mark stands at currentcp, so the next paragraph starts one later. With the
        // mark at 41 the next begin still reports 41, and Indents takes the greater value, 42, to
        // find that paragraph's own properties.
        self->m_nParagraphStart = ps->currentcp + 1;
        self->Emit(WordParagraphEnd{ps->currentcp});
        break;
    case CHARPROPBEGIN:
        self->Run(static_cast<const CHP*>(props));
        break;
    default:
        break;
    }
    return 0;
}

int CWordParser::DocumentHandler(wvParseStruct* /*ps*/, wvTag /*tag*/) {
    return 0;
}

int CWordParser::CharHandler(wvParseStruct* ps, U16 eachchar, U8 /*chartype*/, U16 /*lid*/) {
    if (CWordParser* self = Of(ps)) {
        // Goes first so that the colour record falls between the run and its first character.
        self->ExactColour();
        self->Emit(WordChar{eachchar, ps->currentcp});
    }
    return 0;
}

int CWordParser::SpecialCharHandler(wvParseStruct* ps, U16 eachchar, CHP* achp) {
    if (CWordParser* self = Of(ps); self && achp) {
        self->ExactColour();
        self->Special(eachchar, achp);
    }
    return 0;
}

void CWordParser::Section(const SEP* sep) {
    const auto clamp = [](long long v) {
        // The fields are widened to long long first, so an unsigned value beyond INT_MAX is capped
        // instead of turning negative.
        return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
    };
    Emit(WordSection{clamp(sep->xaPage), clamp(sep->yaPage), clamp(sep->dxaLeft),
                     clamp(sep->dxaRight), clamp(sep->dyaTop), clamp(sep->dyaBottom)});
}

void CWordParser::Paragraph(const PAP* pap) {
    WordParagraph p;
    p.cp = m_ps->currentcp;
    p.justification = pap->jc;
    p.left = pap->dxaLeft;
    p.firstLine = pap->dxaLeft1;
    p.right = pap->dxaRight;
    // Follows the three libwv values because it overwrites them, and does so only where it found
    // indents in the newer form.
    Indents(pap, &p);
    p.inTable = pap->fInTable ? 1 : 0;
    // The parser marks a cell's end; the import keeps the mark until it uses it.
    p.cellEnded = m_ps->endcell ? 1 : 0;
    // Cleared once read, so that one cell end is reported with one paragraph only.
    m_ps->endcell = 0;
    // From WORD8 on a paragraph refers to a list by number, with 0 for none; older versions give
    // the paragraph an auto-number level instead.
    p.listParagraph = (m_nVersion >= WORD8 ? pap->ilfo != 0 : pap->nLvlAnm != 0) ? 1 : 0;
    if (p.listParagraph)
        ListLevel(pap, &p.list);
    if (pap->fInTable) {
        p.tableRows = m_ps->norows;
        const int bounds =
            m_ps->cellbounds ? std::min(m_ps->nocellbounds, WordParagraph::kMaxBounds) : 0;
        // Without cellbounds the count is 0 and the range is empty; the max keeps a negative count
        // from running backwards.
        p.tableBounds.assign(m_ps->cellbounds, m_ps->cellbounds + std::max(bounds, 0));
        const int cells = std::clamp<int>(pap->ptap.itcMac, 0, WordParagraph::kMaxCells);
        // There is one more edge than there are cells: 3 cells have 4.
        p.cellLefts.assign(pap->ptap.rgdxaCenter, pap->ptap.rgdxaCenter + cells + 1);
        for (int i = 0; i < cells; ++i) {
            const TC& tc = pap->ptap.rgtc[i];
            p.cells.push_back({static_cast<BYTE>(tc.fVertMerge), static_cast<BYTE>(tc.fVertRestart),
                               static_cast<BYTE>(tc.vertAlign)});
        }
    }
    Emit(p);
}

CString CWordParser::FontName(int code) const {
    const FFN_STTBF& fonts = m_ps->fonts;
    if (code < 0 || code >= fonts.nostrings || !fonts.ffn)
        return CString();
    const XCHAR* name = fonts.ffn[code].xszFfn;
    std::u16string text;
    // Bounded by the array as well as by the zero, since a damaged name may have no terminator.
    for (size_t i = 0; i < std::size(fonts.ffn[code].xszFfn) && name[i] != 0; ++i)
        text += static_cast<char16_t>(name[i]);
    return CString(text);
}

void CWordParser::Run(const CHP* chp) {
    WordRun run;
    run.latinFace = FontName(chp->ftcAscii);
    run.eastAsianFace = FontName(chp->ftcFE);
    run.halfPoints = chp->hps;
    run.bold = chp->fBold ? 1 : 0;
    run.italic = chp->fItalic ? 1 : 0;
    run.underline = chp->kul;
    run.color = chp->ico;
    Emit(run);
    // The colour cannot be looked up yet; ExactColour does it at the run's first character.
    m_bRunColourPending = true;
}

// libwv reports a run before its position is known; at its first character the run's own
// properties are found, and its exact colour, where it gives one, follows the run.
void CWordParser::ExactColour() {
    if (!m_bRunColourPending)
        return;
    // Cleared before the lookup, so a run without an exact colour is searched for once and not at
    // each character.
    m_bRunColourPending = false;
    const int colour = TrueColour();
    if (colour >= 0)
        Emit(WordRunColour{static_cast<DWORD>(colour)});
}

void CWordParser::ListLevel(const PAP* pap, WordListLevel* out) const {
    if (m_nVersion < WORD8) {
        // Older documents number through the paragraph's own auto-number description.
        const ANLD& anld = pap->anld;
        out->present = 1;
        out->id = 0;
        // Levels count from 1 in the document and from 0 in the record, so 1 becomes 0 and 9
        // becomes 8.
        out->level = std::clamp<int>(pap->nLvlAnm, 1, kWordLevels) - 1;
        out->format = anld.nfc;
        out->start = anld.iStartAt;
        std::u16string text;
        const int before = std::min<int>(anld.cxchTextBefore, 32);
        // cxchTextAfter is used as an end index into rgxch, not as a length. With before 1 and
        // after 2, the characters "()" become an opening bracket, the level as placeholder and a
        // closing bracket, the form SplitListLevelText takes apart.
        const int after = std::clamp<int>(anld.cxchTextAfter, before, 32);
        for (int i = 0; i < before; ++i)
            text += static_cast<char16_t>(anld.rgxch[i]);
        text += static_cast<char16_t>(out->level);
        for (int i = before; i < after; ++i)
            text += static_cast<char16_t>(anld.rgxch[i]);
        out->text = CString(text);
        return;
    }
    const LVL* found = ListLevelOf(pap);
    // Leaves the record's present flag unset, though the paragraph still counts as a list
    // paragraph.
    if (!found)
        return;
    const LVL& lvl = *found;
    out->present = 1;
    // ListLevelOf has already checked that ilfo is at least 1 and within the table, so the index
    // is valid.
    out->id = m_ps->lfo[pap->ilfo - 1].lsid;
    out->level = pap->ilvl;
    out->format = lvl.lvlf.nfc;
    out->start = static_cast<int>(std::min<U32>(lvl.lvlf.iStartAt, 0x7FFF));
    if (lvl.numbertext) {
        std::u16string text;
        // Entry 0 holds the length and the characters start at 1.
        for (int i = 1; i <= lvl.numbertext[0] && i <= 255; ++i)
            text += static_cast<char16_t>(lvl.numbertext[i]);
        out->text = CString(text);
    }
}

const LVL* CWordParser::ListLevelOf(const PAP* pap) const {
    const int ilfo = pap->ilfo;
    // ilfo counts from 1, so nolfo itself is still a valid value and the entry is at ilfo - 1.
    if (ilfo <= 0 || static_cast<U32>(ilfo) > m_ps->nolfo || !m_ps->lfo || !m_ps->lst)
        return nullptr;
    const LST* list = wvSearchLST(m_ps->lfo[ilfo - 1].lsid, m_ps->lst, m_ps->noofLST);
    // A simple list stores a single level, so an ilvl above 0 has nothing to point at there.
    const int levels = list && list->lstf.fSimpleList ? 1 : kWordLevels;
    if (!list || !list->lvl || pap->ilvl >= levels)
        return nullptr;
    return &list->lvl[pap->ilvl];
}

void CWordParser::Special(U16 ch, const CHP* chp) {
    WordSpecial special;
    special.code = ch;
    special.cp = m_ps->currentcp;
    // Codes 1 and 8 are sent only when a picture or drawn object was found to fill the record;
    // other codes go out with just their code and position.
    if (ch == 1) {
        // Object and field data runs carry no picture.
        if (chp->fOle2 || chp->fData || !InlinePicture(chp, &special))
            return;
    } else if (ch == 8) {
        if (m_nVersion < WORD8 || m_ps->nooffspa == 0 || !DrawnObject(&special))
            return;
    }
    Emit(special);
}
