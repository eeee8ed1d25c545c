#include "convert/WordImport.h"

#include "control/VornaZxCtrl.h"
#include "convert/ImportSink.h"
#include "convert/RtfCharsets.h"
#include "convert/WordImportState.h"
#include "convert/WordParser.h"
#include "documents/document/ContentLimits.h"
#include "documents/document/WordDoc.h"
#include "platform/ChildProcess.h"
#include "platform/ForkedPages.h"
#include "platform/LoadableModule.h"
#include "platform/MemFile.h"
#include "richtext/elements/FontSize.h"
#include "richtext/elements/Gbk.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace {

// Word's 16 colours by index 1..16 (black, blue, cyan, green, magenta, red, yellow, white, dark
// blue, dark cyan, dark green, dark magenta, dark red, dark yellow, dark grey, light grey) as
// COLORREF.
constexpr COLORREF kWordColors[17] = {0,        0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0xFF00FF,
                                      0x0000FF, 0x00FFFF, 0xFFFFFF, 0x800000, 0x808000, 0x008000,
                                      0x800080, 0x000080, 0x008080, 0x808080, 0xC0C0C0};

constexpr int kReferenceSize = 158;
// Boundaries closer than this (twips) are one column.
constexpr int kColumnTolerance = 6;
constexpr int kWord95 = 6;
constexpr int kWord97 = 7;

// The parser runs at most this long and may write at most this many bytes of records: those of
// the largest document a page holds (ContentLimits.h), its pictures and a few bytes for each
// of its characters.
constexpr int kParseSeconds = 60;
constexpr size_t kMaxRecordBytes = size_t{128} << 20;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif
constexpr rlim_t kParserMemory = rlim_t{4} << 30;
// A heap up to this size is made writable again after the parser has ended; taking back a
// larger one would cost more than the pages an import writes.
constexpr size_t kMaxHeapTakenBack = size_t{128} << 20;
// Parser children forked and not yet waited for (each open waits in a nested loop, so another
// control's open may start meanwhile).
int g_parsersRunning = 0;

BYTE MapUnderline(int kul) {
    switch (kul) {
    case 0:
        return 0;
    case 3:
    case 6:
        return 2;
    case 4:
        return 3;
    default:
        return 1;
    }
}

int MapAlignment(int jc) {
    switch (jc) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 2;
    default:
        return 4;
    }
}

int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

void ShowMessage(CIkoDoc* document, const char16_t* format, const CString& path) {
    if (auto* board = dynamic_cast<CWordDoc*>(document))
        board->ShowOpenFailure(format, path);
}

// The child: no core file, no more processor time than the parent waits, bounded memory (not
// under AddressSanitizer, whose shadow memory a limit would break), libwv's complaints about a
// damaged file not shown.
void LimitParserProcess() {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const rlimit cpu{kParseSeconds, kParseSeconds};
    setrlimit(RLIMIT_CPU, &cpu);
    if (!kAddressSanitizer) {
        const rlimit memory{kParserMemory, kParserMemory};
        setrlimit(RLIMIT_AS, &memory);
    }
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0)
        dup2(null, STDERR_FILENO);
}

enum class ParseOutcome { read, failed, cancelled };

// What one wake-up of the wait found in the pipe.
enum class PipeState { open, ended, failed };

// Reads what the child has written so far, at most a few MiB at a time so that a child that
// writes fast does not keep the event loop from its other work.
PipeState ReadAvailable(int fd, std::vector<BYTE>* records, std::vector<BYTE>& chunk) {
    for (int round = 0; round < 64; ++round) {
        const ssize_t n = ::read(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK ? PipeState::open : PipeState::failed;
        if (n == 0)
            return PipeState::ended;
        if (records->size() + static_cast<size_t>(n) > kMaxRecordBytes)
            return PipeState::failed;
        records->insert(records->end(), chunk.begin(), chunk.begin() + n);
    }
    return PipeState::open;
}

// Collects the child's records until its pipe ends, the time limit passes or the loop is ended
// from outside (the control closes). The wait runs an event loop, so the control keeps drawing
// meanwhile; runner, when given, runs it (the control's nested loop, which keeps clicks, keys
// and received commands waiting).
ParseOutcome CollectRecords(int fd, std::vector<BYTE>* records,
                            const CChildProcess::LoopRunner& runner) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::vector<BYTE> chunk(size_t{1} << 16);
    PipeState state = PipeState::open;
    bool timedOut = false;
    QEventLoop loop;
    QSocketNotifier notifier(fd, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        state = ReadAvailable(fd, records, chunk);
        if (state != PipeState::open) {
            notifier.setEnabled(false);
            loop.quit();
        }
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    limit.start(kParseSeconds * 1000);
    if (runner)
        runner(loop);
    else
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (state == PipeState::ended)
        return ParseOutcome::read;
    return state == PipeState::failed || timedOut ? ParseOutcome::failed : ParseOutcome::cancelled;
}

// Runs the parser over the file in a child process and collects its records. Only a child that
// finished cleanly gives records to use; one that failed on the file, ran too long or wrote too
// much gives failed, and a wait ended from outside gives cancelled.
ParseOutcome ParseInChildProcess(VzxRunWordParser parse, const CString& path,
                                 std::vector<BYTE>* records,
                                 const CChildProcess::LoopRunner& runner) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return ParseOutcome::failed;
    const std::string narrow = path.ToUtf8();
    const pid_t pid = fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return ParseOutcome::failed;
    }
    if (pid == 0) {
        ::close(fds[0]);
        LimitParserProcess();
        _exit(parse(narrow.c_str(), fds[1]));
    }
    ::close(fds[1]);
    ++g_parsersRunning;
    ParseOutcome outcome = CollectRecords(fds[0], records, runner);
    ::close(fds[0]);
    if (outcome != ParseOutcome::read)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The import writes some thousands of pages that the fork left write-protected: taken back
    // at once, not a trap each (only when no other parser still shares them).
    if (--g_parsersRunning == 0)
        TakeBackHeapPages(kMaxHeapTakenBack);
    if (outcome == ParseOutcome::read && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        outcome = ParseOutcome::failed;
    return outcome;
}

// The parser module, loaded with the first Word document and kept to the end of the process. It
// is loaded here, in the control's process, before any parser's process is forked: a child
// forked from a process with threads must not load libraries.
const ModuleEntry& ParserModule() {
    static const ModuleEntry module = LoadModuleEntry(kWordParserModuleName, kRunWordParserSymbol,
                                                      "Word documents cannot be read");
    return module;
}

} // namespace

BOOL ReadWordRecords(const BYTE* data, size_t size, BOOL* encrypted) {
    *encrypted = FALSE;
    try {
        CMemFile file(data, size);
        CArchive ar(&file, CArchive::load);
        WordDocumentInfo info;
        LoadWordRecord(ar, &info);
        if (info.status != WordDocumentInfo::opened) {
            *encrypted = info.status == WordDocumentInfo::encrypted;
            return FALSE;
        }
        CWordImport import(info);
        for (;;) {
            if (CImportSink::IsFull())
                return FALSE;
            BYTE kind = 0;
            ar >> kind;
            if (kind != wordChar)
                import.FlushText();
            switch (kind) {
            case wordSection: {
                WordSection record;
                LoadWordRecord(ar, &record);
                import.Section(record);
                break;
            }
            case wordParagraph: {
                WordParagraph record;
                LoadWordRecord(ar, &record);
                import.Paragraph(record);
                break;
            }
            case wordParagraphEnd: {
                WordParagraphEnd record;
                LoadWordRecord(ar, &record);
                import.ParagraphEnd(record.cp);
                break;
            }
            case wordRun: {
                WordRun record;
                LoadWordRecord(ar, &record);
                import.Run(record);
                break;
            }
            case wordRunColour: {
                WordRunColour record;
                LoadWordRecord(ar, &record);
                import.RunColour(record);
                break;
            }
            case wordChar: {
                WordChar record;
                LoadWordRecord(ar, &record);
                import.Character(record);
                break;
            }
            case wordSpecial: {
                WordSpecial record;
                LoadWordRecord(ar, &record);
                import.Special(record);
                break;
            }
            case wordEnd:
                return !CImportSink::IsFull();
            default:
                AfxThrowArchiveException(CArchiveException::badClass);
            }
        }
    } catch (const CException&) {
        return FALSE;
    }
}

BOOL ParseWordDocument(CIkoDoc* document, const CString& path, std::vector<BYTE>* records) {
    CVornaZxCtrl* ctrl = document ? document->GetControl() : nullptr;
    CChildProcess::LoopRunner runner;
    if (ctrl)
        runner = [ctrl](QEventLoop& loop) { ctrl->RunNestedLoop(loop, false); };
    const ModuleEntry& module = ParserModule();
    if (!module.entry) {
        ShowMessage(document,
                    u"%s cannot be read: the Word document reader VornaZxWord.so could not be "
                    u"loaded, open failure.",
                    path);
        return FALSE;
    }
    const ParseOutcome outcome = ParseInChildProcess(
        reinterpret_cast<VzxRunWordParser>(module.entry), path, records, runner);
    if (outcome == ParseOutcome::failed)
        ShowMessage(document, u"%s is not a Word document that can be read, open failure.", path);
    // A control that closes meanwhile has nothing more to say about the file.
    return outcome == ParseOutcome::read;
}

BOOL ImportWordRecords(CIkoDoc* document, const CString& path, const std::vector<BYTE>& records) {
    BOOL encrypted = FALSE;
    if (ReadWordRecords(records.data(), records.size(), &encrypted))
        return TRUE;
    ShowMessage(document,
                encrypted               ? u"%s was protected, open failure."
                : CImportSink::IsFull() ? kTooMuchTextMessage
                                        : u"%s is not a Word document that can be read, open "
                                          u"failure.",
                path);
    return FALSE;
}

CWordImport::CWordImport(const WordDocumentInfo& info) : m_info(info) {}

bool CWordImport::InTextArea() const {
    return m_cp < static_cast<unsigned long long>(m_info.textLength) + m_info.footnoteLength;
}

bool CWordImport::InMainText() const {
    return m_cp < m_info.textLength;
}

// ---- Sections, paragraphs, runs ---------------------------------------------------------

void CWordImport::Section(const WordSection& s) {
    if (!m_bFirstSection)
        return;
    m_bFirstSection = false;
    const auto or_ = [](int v, int fallback) { return v != 0 ? v : fallback; };
    CImportSink::SetPageSetup(or_(s.width, 12240), or_(s.height, 15840), or_(s.left, 1800),
                              or_(s.right, 1800), or_(s.top, 1440), or_(s.bottom, 1440));
}

void CWordImport::Paragraph(const WordParagraph& p) {
    m_cp = p.cp;
    m_bCellEnded = m_bCellEnded || p.cellEnded;
    if (!p.inTable || m_bTableActive) {
        if (!m_bTableAccepted) {
            CImportSink::SetParagraphFormat(
                ClampToInt(static_cast<long long>(p.left) + p.firstLine), p.left, p.right,
                MapAlignment(p.justification));
            ListLabel(p);
            return;
        }
        if (!m_bCellEnded) {
            CImportSink::NewParagraph();
            ListLabel(p);
            return;
        }
        m_bCellEnded = false;
        if (m_nCell >= m_nCellsInRow - 1) {
            if (m_nRow >= m_nRows) {
                CImportSink::EndTable();
                m_bTableActive = m_bTableAccepted = m_bRowEndPending = false;
                return;
            }
            if (!m_bRowEndPending) {
                m_bRowEndPending = true;
                ++m_nRow;
                return;
            }
            m_bRowEndPending = false;
            m_nCellsInRow = static_cast<int>(p.cells.size());
            m_nCell = 0;
            TableRow(p);
        } else {
            ++m_nCell;
        }
    } else {
        StartTable(p);
        if (!m_bTableActive)
            return;
    }
    TableCell(p);
    ListLabel(p);
}

void CWordImport::ParagraphEnd(DWORD cp) {
    m_cp = cp;
    if (!m_bTableAccepted && InTextArea())
        CImportSink::NewParagraph();
}

void CWordImport::Run(const WordRun& run) {
    m_strLatinFace = run.latinFace;
    m_strEastAsianFace = run.eastAsianFace;
    m_nFontSize = SnapFontSize(std::clamp(run.halfPoints, 0, 0xFFFF) * 10);
    m_run = run;
    SetRunFont(run.color >= 1 && run.color <= 16 ? kWordColors[run.color] : 0);
}

void CWordImport::RunColour(const WordRunColour& colour) {
    SetRunFont(colour.color);
}

void CWordImport::SetRunFont(COLORREF colour) {
    CImportSink::SetFont(m_strLatinFace, m_nFontSize, m_run.bold ? 1 : 0, m_run.italic ? 1 : 0,
                         MapUnderline(m_run.underline), colour);
}

void CWordImport::Character(const WordChar& record) {
    m_cp = record.cp;
    WORD ch = record.code;
    switch (ch) {
    case 11:
    case 12:
        FlushText();
        CImportSink::NewParagraph();
        return;
    case 19:
    case 20:
    case 21:
        FlushText();
        CollectFieldText(ch);
        return;
    default:
        break;
    }
    if (ch <= 8 || ch == 10 || (ch >= 13 && ch <= 31))
        return;
    if (m_nFieldDepth > 0) {
        FlushText();
        CollectFieldText(ch);
        return;
    }
    if (!InTextArea())
        return;
    if (m_info.version == kWord95) {
        if (m_bExpectLead && ch >= 0x80 && ch <= 0xFF) {
            m_nLeadByte = static_cast<BYTE>(ch);
            m_bExpectLead = false;
            return;
        }
        if (!m_bExpectLead) {
            ch = GbkCodeToWide(static_cast<WORD>(m_nLeadByte << 8 | (ch & 0xFF)));
            m_bExpectLead = true;
            if (ch == 0)
                return;
        }
    } else {
        ch = MapWindows1252(ch);
    }
    m_text.push_back(static_cast<char16_t>(ch));
}

void CWordImport::FlushText() {
    if (m_text.empty())
        return;
    CImportSink::AddText(m_strEastAsianFace, m_strLatinFace, CString(m_text.c_str()));
    m_text.clear();
}

void CWordImport::Special(const WordSpecial& s) {
    m_cp = s.cp;
    switch (s.code) {
    case 1: {
        if (!s.hasPicture)
            break;
        const CString path = WritePicture(s.picture, false);
        if (!path.IsEmpty())
            CImportSink::AddPicture(path, 0, s.goalWidth, s.goalHeight, s.scaleX, s.scaleY);
        break;
    }
    case 2: {
        if (!InTextArea())
            break;
        if (!InMainText() && !m_bFootnotesReached) {
            m_bFootnotesReached = true;
            m_nFootnoteNumber = 0;
        }
        ++m_nFootnoteNumber;
        CString reference;
        reference.Format(u"(%d)", m_nFootnoteNumber);
        CImportSink::SetFontSize(kReferenceSize);
        CImportSink::AddText(m_strEastAsianFace, m_strLatinFace, reference);
        CImportSink::SetFontSize(m_nFontSize);
        break;
    }
    case 8: {
        if (m_info.version < kWord97 || !s.hasPicture)
            break;
        const CString path = WritePicture(s.picture, true);
        if (path.IsEmpty())
            break;
        static constexpr BYTE kWrapBySide[4] = {3, 1, 2, 3};
        const long long width = static_cast<long long>(s.right) - s.left;
        const long long height = static_cast<long long>(s.bottom) - s.top;
        CImportSink::AddPictureItem(path, static_cast<int>(std::clamp(width, 0LL, 0x7FFFFFFFLL)),
                                    static_cast<int>(std::clamp(height, 0LL, 0x7FFFFFFFLL)),
                                    kWrapBySide[s.wrapSide & 3], s.left);
        break;
    }
    case 19:
    case 20:
    case 21:
        CollectFieldText(s.code);
        break;
    default:
        break;
    }
}

// ---- Tables -----------------------------------------------------------------------------

std::vector<std::vector<int>> CWordImport::TableColumns() const {
    std::vector<std::vector<int>> columns;
    for (int b : m_tableBounds) {
        if (columns.empty() ||
            static_cast<long long>(b) - columns.back().front() > kColumnTolerance)
            columns.push_back({b});
        else
            columns.back().push_back(b);
    }
    return columns;
}

void CWordImport::StartTable(const WordParagraph& p) {
    m_tableBounds = p.tableBounds;
    const std::vector<std::vector<int>> columns = TableColumns();
    std::vector<int> widths;
    for (size_t j = 1; j < columns.size(); ++j)
        widths.push_back(
            ClampToInt(static_cast<long long>(columns[j].front()) - columns[j - 1].front()));
    if (!CImportSink::BeginTable(p.tableRows, static_cast<int>(widths.size()), widths.data()))
        return;
    m_bTableActive = m_bTableAccepted = true;
    m_bRowEndPending = false;
    m_nRows = p.tableRows;
    m_nRow = 0;
    m_nCellsInRow = static_cast<int>(p.cells.size());
    m_nCell = 0;
    TableRow(p);
}

// A column's merge flag is 0 when one of its boundaries is the left edge of the row's next
// cell (which is then taken), else 1; the last boundary only closes the table.
void CWordImport::TableRow(const WordParagraph& p) {
    const std::vector<std::vector<int>> columns = TableColumns();
    std::vector<char> flags;
    size_t next = 0;
    for (size_t j = 0; j + 1 < columns.size(); ++j) {
        bool matched = false;
        for (int b : columns[j]) {
            if (!matched && next < p.cellLefts.size() && b == p.cellLefts[next]) {
                matched = true;
                ++next;
            }
        }
        flags.push_back(matched ? 0 : 1);
    }
    CImportSink::MergeRowCells(m_nRow, flags);
}

void CWordImport::TableCell(const WordParagraph& p) {
    const size_t cell = static_cast<size_t>(std::max(m_nCell, 0));
    const int left = cell < p.cellLefts.size() ? p.cellLefts[cell] : INT_MIN;
    int column = 0;
    const std::vector<std::vector<int>> columns = TableColumns();
    for (size_t j = 0; j < columns.size(); ++j) {
        if (std::find(columns[j].begin(), columns[j].end(), left) != columns[j].end()) {
            column = static_cast<int>(j);
            break;
        }
    }
    const WordCell tc = cell < p.cells.size() ? p.cells[cell] : WordCell();
    const BYTE valign = tc.vertAlign == 0 ? 16 : tc.vertAlign == 2 ? 64 : 32;
    const BYTE merge = tc.vertMerge && !tc.vertRestart ? 1 : 0;
    CImportSink::SelectCell(m_nRow, column, static_cast<BYTE>(MapAlignment(p.justification)),
                            valign, merge);
}
