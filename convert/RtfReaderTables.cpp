// The RTF reader's tables: the font and colour tables of the header, and table rows, read
// twice (a pre-scan learns the grid of the whole table, then the body fills the cells).
#include "convert/ImportSink.h"
#include "convert/RtfCharsets.h"
#include "convert/RtfReader.h"

#include <algorithm>

namespace {

// Fills m_fonts and m_colors from the header groups, and turns table rows into calls on the import
// sink. A table takes two stages that share m_pTable: ReadTableRow reads ahead, builds the layout,
// rewinds the stream and says whether the table is accepted; ReadTable then announces the grid and
// feeds the same text to Step up to the recorded end. SendRowMerges and SelectTableCell read that
// layout, so they need an accepted table. A refused scan leaves the stream where it was.
constexpr size_t kMaxFaceBytes = 255;
constexpr int kPanoseDigits = 20;

CString DecodeFace(const std::string& bytes, int charset) {
    const int codePage = DoubleByteCodePage(charset);
    // Faces of the single-byte sets are read in the system code page, 936 here.
    return DecodeCodePage(codePage != 0 ? codePage : 936, bytes.data(), bytes.size());
}

} // namespace

// ---- Font table -------------------------------------------------------------------------

BOOL CRtfReader::ReadFontTableGroup() {
    // The brace that closes the font table is put back for the caller. Entries pushed before a
    // failure stay in m_fonts.
    for (;;) {
        Word word;
        switch (ReadToken(&word, true)) {
        case tokenEnd:
            return FALSE;
        case tokenClose:
            UngetChar();
            return TRUE;
        case tokenOpen:
            if (!ReadFontDefinition(true))
                return FALSE;
            break;
        case tokenWord:
            // One definition without braces: its \f word has been read already.
            if (word.name != "f" || !word.hasParameter)
                return FALSE;
            // The entry is pushed first because ReadFontDefinition works on m_fonts.back(); its
            // charset stays 0 until \fcharset sets it.
            m_fonts.push_back({word.parameter, 0, CString()});
            if (!ReadFontDefinition(false))
                return FALSE;
            break;
        default:
            break;
        }
    }
}

// A braced definition starts with its \f word; a bare one continues the entry the caller
// began. The face is the text up to ';' or the definition's end; nested groups ({\*\panose},
// {\*\falt}) are not part of it.
BOOL CRtfReader::ReadFontDefinition(bool braced) {
    if (braced) {
        Word first;
        if (ReadToken(&first, true) != tokenWord || first.name != "f" || !first.hasParameter)
            return FALSE;
        m_fonts.push_back({first.parameter, 0, CString()});
    }
    FontDef& font = m_fonts.back();
    // The face is gathered as raw bytes and decoded as a whole, since a double-byte character may
    // arrive as two tokens.
    std::string face;
    bool faceDone = false;
    for (;;) {
        Word word;
        const int token = ReadToken(&word, false);
        switch (token) {
        case tokenEnd:
            return FALSE;
        case tokenOpen:
            if (!SkipGroup(true))
                return FALSE;
            break;
        case tokenClose:
            // A braced definition decodes its face again here after ';', so a \fcharset that
            // follows the ';' still counts.
            font.face = DecodeFace(face, font.charset);
            // The brace that ends a bare definition belongs to the font table, and
            // ReadFontTableGroup still has to see it.
            if (!braced)
                UngetChar();
            return TRUE;
        case tokenWord:
            if (word.name == "fcharset") {
                font.charset = word.parameter;
            } else if (word.name == "panose") {
                // The digits are read past the tokenizer so that they do not end up in the face.
                for (int i = 0; i < kPanoseDigits; ++i) {
                    if (ReadChar() < 0)
                        return FALSE;
                }
            }
            break;
        case tokenHex: {
            // \'cb gives 12 * 16 + 11 = 203; with \'ce (206) after it, code page 936 reads the
            // pair as one character.
            const int high = HexDigit(ReadChar());
            const int low = HexDigit(ReadChar());
            if (high < 0 || low < 0)
                return FALSE;
            if (!faceDone && face.size() < kMaxFaceBytes)
                face += static_cast<char>(high * 16 + low);
            break;
        }
        default:
            if (word.name[0] == ';') {
                faceDone = true;
                font.face = DecodeFace(face, font.charset);
                if (!braced)
                    return TRUE;
            } else if (!faceDone && face.size() < kMaxFaceBytes &&
                       !(face.empty() && word.name[0] == ' ')) {
                face += word.name[0];
            }
            break;
        }
    }
}

// ---- Colour table -----------------------------------------------------------------------

BOOL CRtfReader::ReadColorTable() {
    int red = -1;
    int green = -1;
    int blue = -1;
    bool any = false;
    for (;;) {
        Word word;
        switch (ReadToken(&word, true)) {
        case tokenEnd:
        case tokenOpen:
        case tokenHex:
            return FALSE;
        case tokenClose:
            UngetChar();
            // The table may close only between entries; a colour begun but not ended by ';' is an
            // error.
            return !any ? TRUE : FALSE;
        case tokenWord: {
            int* channel = word.name == "red"     ? &red
                           : word.name == "green" ? &green
                           : word.name == "blue"  ? &blue
                                                  : nullptr;
            // Other words of an entry (the theme tints of newer writers) are passed over.
            if (!channel)
                break;
            if (*channel >= 0 || !word.hasParameter)
                return FALSE;
            *channel = std::clamp(word.parameter, 0, 255);
            any = true;
            break;
        }
        default:
            if (word.name[0] != ';')
                return FALSE;
            if (any && (red < 0 || green < 0 || blue < 0))
                return FALSE;
            // An entry without channels still takes a place as 0, so later colour numbers stay in
            // step. Red 255, green 128, blue 0 give 0x000080FF, with red in the low byte.
            m_colors.push_back(any ? static_cast<COLORREF>(blue << 16 | green << 8 | red) : 0);
            red = green = blue = -1;
            any = false;
            break;
        }
    }
}

// ---- Table rows -------------------------------------------------------------------------

BOOL CRtfReader::ReadTableRow() {
    // A scan that ran to the end of the input would do so again from a later row, and a row inside
    // a rejected table would repeat that scan, so both are refused at once.
    if (m_tableScanExhausted || Tell() < m_rejectedTableEnd)
        return FALSE;
    const size_t start = Tell();
    auto table = std::make_unique<TableLayout>();
    table->boundaries.push_back(0);
    int alignment = 4;
    bool pard = false;
    bool intbl = false;
    bool lastRow = false;
    bool afterLastRow = false;
    int definition = 0;
    TableCell pending;
    int ignore = 0;
    // Null for row numbers past the stored rows: \row still counts them, but their cells are not
    // recorded.
    const auto row = [&]() -> TableRow* {
        return table->currentRow < kMaxTableRows
                   ? &table->rows[static_cast<size_t>(table->currentRow)]
                   : nullptr;
    };
    for (;;) {
        Word word;
        const int token = ReadToken(&word, false);
        if (token == tokenEnd) {
            m_tableScanExhausted = true;
            Seek(start);
            return FALSE;
        }
        if (token == tokenOpen) {
            // A group that opens when just one of \pard and \intbl has been seen since the last
            // \row ends the table; with both or neither the scan goes on.
            if (pard != intbl)
                break;
            continue;
        }
        if (token == tokenClose) {
            // Once the row marked \lastrow is finished by its \row, the next closing brace ends
            // the table.
            if (afterLastRow)
                break;
            continue;
        }
        if (token != tokenWord)
            continue;
        const std::string& name = word.name;
        if (name == "row") {
            ++table->rowCount;
            ++table->currentRow;
            table->currentCell = 0;
            definition = 0;
            pard = intbl = false;
            ignore = 0;
            afterLastRow = lastRow;
        } else if (name == "irow") {
            table->currentRow = std::clamp(word.parameter, 0, kMaxTableRows);
            table->currentCell = 0;
        } else if (name == "lastrow") {
            lastRow = true;
        } else if (name == "trowd") {
            // The first \trowd was read by the caller; each further one starts a row
            // definition, and the main loop skips it when the table turns out to be text.
            ++ignore;
            definition = 0;
            pending = TableCell();
        } else if (name == "clvmrg") {
            pending.verticalMerge = 1;
        } else if (name == "clvertalt") {
            pending.verticalAlignment = 16;
        } else if (name == "clvertalc") {
            pending.verticalAlignment = 32;
        } else if (name == "clvertalb") {
            pending.verticalAlignment = 64;
        } else if (name == "cellx") {
            if (TableRow* r = row(); r && definition < kMaxTableCells) {
                // \cellx gives a right edge, which is kept as the left edge of the next cell:
                // \cellx1000 \cellx3000 set cell 1 to 1000 and cell 2 to 3000.
                TableCell& cell = r->cells[definition];
                cell.verticalMerge = pending.verticalMerge;
                cell.verticalAlignment = pending.verticalAlignment;
                if (definition + 1 < kMaxTableCells)
                    r->cells[definition + 1].left = word.parameter;
            }
            ++definition;
            pending = TableCell();
            auto& bounds = table->boundaries;
            // Boundaries of all rows stay sorted without duplicates: 2000 goes between 1000 and
            // 3000, and a second 1000 changes nothing.
            const auto at = std::lower_bound(bounds.begin(), bounds.end(), word.parameter);
            if (at == bounds.end() || *at != word.parameter) {
                if (static_cast<int>(bounds.size()) < kMaxBoundaries)
                    bounds.insert(at, word.parameter);
                else
                    table->tooManyBoundaries = true;
            }
        } else if (name == "cell") {
            if (TableRow* r = row(); r && table->currentCell < kMaxTableCells) {
                r->cells[table->currentCell].alignment = static_cast<BYTE>(alignment);
                r->cellCount = table->currentCell + 1;
            }
            ++table->currentCell;
        } else if (name == "ql") {
            alignment = 1;
        } else if (name == "qr") {
            alignment = 2;
        } else if (name == "qc") {
            alignment = 3;
        } else if (name == "qj") {
            alignment = 4;
        } else if (name == "pard") {
            pard = true;
        } else if (name == "intbl") {
            intbl = true;
        }
    }
    // The brace that ended the scan has been read already; the end lies before it, so ReadTable
    // leaves it unread.
    table->end = Tell() - 1;
    Seek(start);
    m_ignoreRowDefs = ignore;
    const int boundaries = static_cast<int>(table->boundaries.size());
    // This admits 1 to 59 rows and at most 39 boundaries, counting the 0 set at the start, thus 38
    // columns. A single row also needs an edge other than 0.
    const bool accepted = table->rowCount < 60 && boundaries < 40 && !table->tooManyBoundaries &&
                          !(table->rowCount == 1 && boundaries <= 1) && table->rowCount > 0;
    if (!accepted) {
        m_rejectedTableEnd = table->end;
        return FALSE;
    }
    m_pTable = std::move(table);
    return TRUE;
}

// Flags the grid columns where no cell of the row starts: 0 marks a start, 1 a column that
// continues the cell before it. Boundaries 0, 1000, 2000, 3000 with cells starting at 0 and 2000
// give 0, 1, 0.
void CRtfReader::SendRowMerges(int row) {
    const TableLayout& table = *m_pTable;
    const auto& bounds = table.boundaries;
    const int columns = static_cast<int>(bounds.size()) - 1;
    if (columns <= 0 || row >= kMaxTableRows)
        return;
    const TableRow& cells = table.rows[static_cast<size_t>(row)];
    std::vector<char> flags(static_cast<size_t>(columns), 1);
    int next = 0;
    for (int j = 0; j < columns; ++j) {
        if (next < kMaxTableCells && bounds[static_cast<size_t>(j)] == cells.cells[next].left) {
            flags[static_cast<size_t>(j)] = 0;
            ++next;
        }
    }
    CImportSink::MergeRowCells(row, flags);
}

// The grid column is the index of the cell's left edge among the boundaries, so a cell starting at
// 2000 in 0, 1000, 2000, 3000 is column 2. An unknown edge gives column 0, and a cell beyond the
// stored limits a default record.
void CRtfReader::SelectTableCell(int row, int cell) {
    const TableLayout& table = *m_pTable;
    TableCell record;
    if (row < kMaxTableRows && cell < kMaxTableCells)
        record = table.rows[static_cast<size_t>(row)].cells[cell];
    const auto& bounds = table.boundaries;
    const auto at = std::find(bounds.begin(), bounds.end(), record.left);
    const int column = at == bounds.end() ? 0 : static_cast<int>(at - bounds.begin());
    CImportSink::SelectCell(row, column, record.alignment, record.verticalAlignment,
                            record.verticalMerge);
}

BOOL CRtfReader::ReadTable() {
    TableLayout& table = *m_pTable;
    std::vector<int> widths;
    for (size_t j = 1; j < table.boundaries.size(); ++j) {
        // Two int boundaries can lie further apart than an int holds, hence the 64-bit difference.
        // Boundaries 0, 1000, 3000 give widths 1000 and 2000.
        const long long width =
            static_cast<long long>(table.boundaries[j]) - table.boundaries[j - 1];
        widths.push_back(static_cast<int>(std::min<long long>(width, 0x7FFFFFFF)));
    }
    CImportSink::BeginTable(table.rowCount, static_cast<int>(widths.size()), widths.data());
    // The scan left these counters at its last position, and the body counts again from the first
    // cell.
    table.currentRow = 0;
    table.currentCell = 0;
    SendRowMerges(0);
    SelectTableCell(0, 0);
    const size_t end = table.end;
    m_inTableBody = true;
    BOOL result = TRUE;
    while (result && Tell() < end) {
        const int c = ReadChar();
        if (c < 0)
            break;
        result = Step(c);
    }
    m_inTableBody = false;
    return result;
}
