// Undo and redo of a board page. A snapshot holds, in this order: the first element index and
// the last element's name of the saved text stretch, the paper size, the four margins, the
// column count and spacing (all in millimetres or units, 32-bit), the item list and the ink
// (schema 2), the page text's character and paragraph formats, caret and anchor, whether the
// page text holds the keyboard, the stretch's elements (each its 16-bit kind and its record),
// the page attributes with the view's scroll position, and the name of the state it holds.
// The list keeps the entries oldest first; the entry at the top is the next to undo. The items,
// the ink and the stretch's paragraphs of a snapshot are kept apart and shared between steps
// that hold the same ones, so a typing step holds little more than the paragraph it changed.
#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/TextEditArea.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/WordPageWnd.h"
#include "documents/views/WordView.h"
#include "objects/gdi/FileUtils.h"
#include "objects/items/BoardItem.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "platform/StoredPart.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/elements/TextElementFactory.h"

#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <set>
#include <utility>

namespace {

constexpr int kSnapshotSchema = 2;
constexpr UINT kSnapshotGrowBytes = 1024;
// The stretch reaches this many break marks before and after the selection.
constexpr int kStretchBreaks = 3;

bool IsBreak(const CInlineElement* element) {
    const WORD kind = element->GetKind();
    return kind == kElemParagraph || kind == kElemPageBreak;
}

bool IsMarkNamed(const CInlineElement* element, const CString& name) {
    const CString* mark = element->GetMarkName();
    return mark && *mark == name;
}

CString MarkName(const CInlineElement* element) {
    const CString* mark = element->GetMarkName();
    return mark ? *mark : CString();
}

using ByteSpan = std::pair<const BYTE*, size_t>;

bool SameRecord(ByteSpan a, ByteSpan b) {
    return a.second == b.second && std::memcmp(a.first, b.first, a.second) == 0;
}

// The stretch's records and where each starts are written here before they become the
// snapshot's, into room kept between snapshots so that writing one grows nothing; room grown
// past this for a long stretch is given back.
constexpr ULONGLONG kKeptScratchBytes = 1 << 20;
// Nor do the lists of the paragraphs written kept for the next write keep room for more
// elements than this.
constexpr size_t kKeptParagraphElements = 1 << 15;

struct StretchScratch {
    CMemFile file{kSnapshotGrowBytes};
    std::vector<UINT> offsets;
    std::vector<CStoredPart::Ref> parts;

    static StretchScratch& Get() {
        static StretchScratch scratch;
        return scratch;
    }
    void ReleaseLarge() {
        if (file.GetLength() > kKeptScratchBytes) {
            file.Close();
            offsets = std::vector<UINT>();
            parts = std::vector<CStoredPart::Ref>();
        }
    }
};

// Hands out a part for each paragraph written, taking an earlier stretch's part with the same
// bytes where there is one. Paragraphs come in the earlier order (a step and the next share all
// but those an edit changed, split or joined), so the search goes on from after the last part
// taken and looks only a few parts ahead.
class ParagraphParts {
public:
    explicit ParagraphParts(const CStoredPart::Ref& earlier) : m_earlier(earlier) {}

    CStoredPart::Ref Take(const BYTE* bytes, size_t size) {
        const size_t count = m_earlier ? m_earlier->GetChildCount() : 0;
        for (size_t i = m_next; i < std::min(count, m_next + kLookAhead); ++i) {
            const CStoredPart::Ref& part = m_earlier->GetChild(i);
            if (part->IsLeaf() && SameRecord({part->GetBytes(), part->GetSize()}, {bytes, size})) {
                m_next = i + 1;
                return part;
            }
        }
        return CStoredPart::Leaf(bytes, size);
    }

private:
    static constexpr size_t kLookAhead = 4;
    CStoredPart::Ref m_earlier;
    size_t m_next = 0;
};

// A snapshot's stretch where its bytes lie: its parts, a paragraph each, and where each
// element's record starts among their bytes. A record never spans two parts.
class StretchBytes {
public:
    StretchBytes(const CStoredPart& text, const std::vector<UINT>& elements)
        : m_text(text), m_elements(elements) {
        m_starts.reserve(text.GetChildCount() + 1);
        m_bytes.reserve(text.GetChildCount());
        size_t at = 0;
        for (size_t i = 0; i < text.GetChildCount(); ++i) {
            m_starts.push_back(at);
            m_bytes.push_back(text.GetChild(i)->GetBytes());
            at += text.GetChild(i)->GetSize();
        }
        m_starts.push_back(at);
    }

    size_t Count() const { return m_elements.size() - 1; }

    ByteSpan Record(size_t i) const {
        return {At(m_elements[i]), m_elements[i + 1] - m_elements[i]};
    }

    // How many elements from the first on both hold alike: none of the parts both hold at the
    // same places is compared.
    size_t SameFromStart(const StretchBytes& other) const {
        const size_t limit = std::min(Count(), other.Count());
        size_t part = 0;
        while (part + 1 < m_starts.size() && part + 1 < other.m_starts.size() &&
               m_text.GetChild(part) == other.m_text.GetChild(part))
            ++part;
        size_t i = std::min(ElementsBefore(m_starts[part]), limit);
        while (i < limit && SameRecord(Record(i), other.Record(i)))
            ++i;
        return i;
    }

    // How many elements from the last back both hold alike, of those after the first first.
    size_t SameFromEnd(const StretchBytes& other, size_t first) const {
        const size_t limit = std::min(Count(), other.Count()) - first;
        size_t part = m_starts.size() - 1;
        size_t otherPart = other.m_starts.size() - 1;
        while (part > 0 && otherPart > 0 &&
               m_text.GetChild(part - 1) == other.m_text.GetChild(otherPart - 1)) {
            --part;
            --otherPart;
        }
        size_t back = std::min(Count() - ElementsBefore(m_starts[part]), limit);
        if (part > 0 && otherPart > 0 && back < limit)
            back += SameTail(other, part - 1, otherPart - 1, back, limit);
        while (back < limit &&
               SameRecord(Record(Count() - 1 - back), other.Record(other.Count() - 1 - back)))
            ++back;
        return back;
    }

    // Of the records from the back-th last on (at most limit - back of them), all those that
    // lie in this stretch's part and other's otherPart, the parts that end where the last
    // back records begin, when each lies as far from its part's end in both and together they
    // hold the same bytes: an edit leaves the records after it in its paragraph alike, which
    // one comparison then finds. 0 otherwise, the records then compared one by one.
    size_t SameTail(const StretchBytes& other, size_t part, size_t otherPart, size_t back,
                    size_t limit) const {
        const size_t end = m_starts[part + 1];
        const size_t otherEnd = other.m_starts[otherPart + 1];
        const size_t last = Count() - 1 - back;
        const size_t otherLast = other.Count() - 1 - back;
        if (m_elements[last + 1] != end || other.m_elements[otherLast + 1] != otherEnd)
            return 0;
        size_t n = 0;
        while (back + n < limit && m_elements[last - n] >= m_starts[part] &&
               other.m_elements[otherLast - n] >= other.m_starts[otherPart] &&
               end - m_elements[last - n] == otherEnd - other.m_elements[otherLast - n])
            ++n;
        if (n == 0)
            return 0;
        const size_t size = end - m_elements[last + 1 - n];
        const BYTE* bytes = m_bytes[part] + (end - m_starts[part]) - size;
        const BYTE* otherBytes =
            other.m_bytes[otherPart] + (otherEnd - other.m_starts[otherPart]) - size;
        return std::memcmp(bytes, otherBytes, size) == 0 ? n : 0;
    }

    // The records of elements first to end - 1 in one run: in place when one part holds them,
    // else copied into copy.
    ByteSpan Records(size_t first, size_t end, std::vector<BYTE>& copy) const {
        const size_t begin = m_elements[first];
        const size_t size = m_elements[end] - begin;
        if (size == 0)
            return {nullptr, 0};
        const size_t part = PartAt(begin);
        if (begin + size <= m_starts[part + 1])
            return {At(begin), size};
        copy.clear();
        copy.reserve(size);
        for (size_t i = part; i < m_bytes.size() && m_starts[i] < begin + size; ++i) {
            const size_t from = std::max(begin, m_starts[i]) - m_starts[i];
            const size_t to = std::min(begin + size, m_starts[i + 1]) - m_starts[i];
            copy.insert(copy.end(), m_bytes[i] + from, m_bytes[i] + to);
        }
        return {copy.data(), copy.size()};
    }

private:
    size_t ElementsBefore(size_t offset) const {
        return static_cast<size_t>(
            std::lower_bound(m_elements.begin(), m_elements.end() - 1, offset) -
            m_elements.begin());
    }
    size_t PartAt(size_t offset) const {
        return static_cast<size_t>(std::upper_bound(m_starts.begin(), m_starts.end() - 1, offset) -
                                   m_starts.begin()) -
               1;
    }
    // The records are looked at in order, forwards or backwards: the part of the last one
    // looked at is where the search starts.
    const BYTE* At(size_t offset) const {
        while (offset < m_starts[m_part])
            --m_part;
        while (offset >= m_starts[m_part + 1])
            ++m_part;
        return m_bytes[m_part] + (offset - m_starts[m_part]);
    }

    const CStoredPart& m_text;
    const std::vector<UINT>& m_elements;
    // Where each part starts, then where the last ends; each part's bytes.
    std::vector<size_t> m_starts;
    std::vector<const BYTE*> m_bytes;
    mutable size_t m_part = 0;
};

// Whether the elements first..end-1 are all characters and break marks, whose measures follow
// from their text and format alone.
bool OnlyCharactersAndMarks(CWordPageSet& page, int first, int end) {
    for (int i = std::max(first, 0); i < std::min(end, page.GetCount()); ++i) {
        const WORD kind = page.GetElement(i)->GetKind();
        if (!IsCharKind(kind) && !IsBreakMark(kind))
            return false;
    }
    return true;
}

// An archive reading the bytes from begin to end of a snapshot (end clamped to its size).
class SnapshotReader {
public:
    SnapshotReader(const std::vector<BYTE>& snapshot, size_t begin, size_t end)
        : m_file(snapshot.data() + Clamp(begin, snapshot),
                 Clamp(std::max(begin, end), snapshot) - Clamp(begin, snapshot)),
          m_archive(&m_file, CArchive::load) {}
    CArchive& Archive() { return m_archive; }

private:
    static size_t Clamp(size_t offset, const std::vector<BYTE>& snapshot) {
        return std::min(offset, snapshot.size());
    }

    CMemFile m_file;
    CArchive m_archive;
};

// What of the page attributes the view shows the page by.
struct ViewState {
    ViewState(const CPageAttributes& attributes, const CPoint& scroll)
        : scale(attributes.m_dScale), scroll(scroll), divisor(attributes.m_nScrollDivisor),
          cellStart(attributes.m_cellStart), cellEnd(attributes.m_cellEnd) {}
    bool operator==(const ViewState& other) const {
        return scale == other.scale && scroll == other.scroll && divisor == other.divisor &&
               cellStart == other.cellStart && cellEnd == other.cellEnd;
    }

    double scale;
    CPoint scroll;
    int divisor;
    CCellPos cellStart;
    CCellPos cellEnd;
};

std::function<void()>& StoredPartsCheck() {
    static std::function<void()> check;
    return check;
}

// What the archive wrote into the file, as bytes of their own.
std::vector<BYTE> TakeBytes(CMemFile& file) {
    return std::vector<BYTE>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

} // namespace

struct CWordPageSet::UndoRange {
    int start = 0;
    CString endName;
    int paper[2] = {};
    int margins[4] = {};
    int columns = 1;
    int spacing = 1;
    // The items as the page will hold them; a null slot keeps the page's item at that place.
    std::vector<std::unique_ptr<CBoardItem>> items;
    CInkStrokeList ink;
    // The snapshot's items (ink) are those the page holds: nothing to swap in.
    bool sameItems = false;
    bool sameInk = false;
    CCharFormat charFormat;
    CParaFormat paraFormat;
    CTextPosition caret;
    CTextPosition anchor;
    int active = 0;
    std::vector<std::unique_ptr<CBoardObject>> elements;
    // The stretch ends with the end-of-text mark.
    bool endsText = false;
    // Where the read elements go and how many elements of the page they replace; -1: those up
    // to the stretch's end mark.
    int first = 0;
    int replaced = -1;
};

void CWordPageSet::ResetUndo() {
    m_nUndoTop = -1;
    m_undoEntries.clear();
    m_pLastUndoCut.reset();
    m_undoItems.reset();
    m_undoInk.reset();
    m_undoText.reset();
    m_writtenText.clear();
    m_spareText.clear();
    m_undoInkRevision = ~0ull;
    m_bKeepItemParts = false;
    m_strStepId = NewGuidName();
}

void CWordPageSet::ClearUndo() {
    ResetUndo();
}

size_t CWordPageSet::GetUndoBytes() const {
    std::set<const CStoredPart*> parts;
    size_t bytes = 0;
    for (const UndoEntry& entry : m_undoEntries) {
        bytes += entry.snapshot.size() + entry.elements.size() * sizeof(UINT);
        for (const SharedBytes& part : {entry.items, entry.ink, entry.text}) {
            if (part)
                bytes += part->CountHeld(parts);
        }
    }
    return bytes;
}

void CWordPageSet::SaveUndo() {
    SaveUndoStep(nullptr, false);
}

void CWordPageSet::SaveUndoReaching(const CTextPosition& position) {
    SaveUndoStep(&position, false);
}

void CWordPageSet::SaveUndoBeforeTyping() {
    SaveUndoStep(nullptr, true);
}

void CWordPageSet::SaveUndoStep(const CTextPosition* reaching, bool keepItemParts) {
    int rangeStart = 0;
    CString rangeEndName;
    FindUndoRange(reaching, &rangeStart, &rangeEndName);
    UndoEntry entry = WriteSnapshot(rangeStart, rangeEndName);
    m_bKeepItemParts = keepItemParts;
    auto cut = std::make_unique<UndoCut>();
    cut->top = m_nUndoTop;
    cut->stepId = m_strStepId;
    const int count = static_cast<int>(m_undoEntries.size());
    const int top = UndoTopBelowPageState();
    if (top + 1 < count) {
        const auto redo = m_undoEntries.begin() + (top + 1);
        std::move(redo, m_undoEntries.end(), std::back_inserter(cut->redo));
        m_undoEntries.erase(redo, m_undoEntries.end());
    } else if (count == kUndoLimit) {
        cut->oldest = std::make_unique<UndoEntry>(std::move(m_undoEntries.front()));
        m_undoEntries.pop_front();
    }
    m_undoEntries.push_back(std::move(entry));
    m_nUndoTop = static_cast<int>(m_undoEntries.size()) - 1;
    m_strStepId = NewGuidName();
    m_pLastUndoCut = std::move(cut);
}

BOOL CWordPageSet::DropLastUndo() {
    std::unique_ptr<UndoCut> cut = std::move(m_pLastUndoCut);
    if (!cut || m_undoEntries.empty())
        return FALSE;
    m_undoEntries.pop_back();
    if (cut->oldest)
        m_undoEntries.push_front(std::move(*cut->oldest));
    std::move(cut->redo.begin(), cut->redo.end(), std::back_inserter(m_undoEntries));
    m_nUndoTop = cut->top;
    m_strStepId = cut->stepId;
    return TRUE;
}

BOOL CWordPageSet::RevertLastStep() {
    if (!m_pLastUndoCut || m_undoEntries.empty())
        return FALSE;
    // The edit may have changed an item (a text box's text) since the step stored them.
    StoreUndoParts();
    RestoreUndoEntry(m_undoEntries.back(), nullptr);
    return DropLastUndo();
}

int CWordPageSet::UndoTopBelowPageState() const {
    if (m_nUndoTop >= 0 && m_undoEntries[static_cast<size_t>(m_nUndoTop)].stepId == m_strStepId)
        return m_nUndoTop - 1;
    return m_nUndoTop;
}

CWordPageSet::UndoEntry CWordPageSet::WriteSnapshotOver(const UndoEntry& entry) {
    int rangeStart = 0;
    CString rangeEndName;
    {
        SnapshotReader reader(entry.snapshot, 0, entry.snapshot.size());
        reader.Archive() >> rangeStart >> rangeEndName;
    }
    return WriteSnapshot(rangeStart, rangeEndName);
}

void CWordPageSet::SaveRedoState() {
    UndoEntry redo = WriteSnapshotOver(m_undoEntries[static_cast<size_t>(m_nUndoTop)]);
    if (m_nUndoTop + 1 < static_cast<int>(m_undoEntries.size())) {
        m_undoEntries[static_cast<size_t>(m_nUndoTop + 1)] = std::move(redo);
        return;
    }
    if (static_cast<int>(m_undoEntries.size()) == kUndoLimit) {
        m_undoEntries.pop_front();
        --m_nUndoTop;
    }
    m_undoEntries.push_back(std::move(redo));
}

void CWordPageSet::Undo() {
    if (!CanUndo())
        return;
    m_pLastUndoCut.reset();
    m_nUndoTop = UndoTopBelowPageState();
    SaveRedoState();
    const CString startId = m_strStepId;
    // The redo step just written holds the page as it is over the stretch of the first step
    // restored.
    const UndoEntry* current = &m_undoEntries[static_cast<size_t>(m_nUndoTop + 1)];
    while (m_strStepId == startId && CanUndo()) {
        RestoreUndoEntry(m_undoEntries[static_cast<size_t>(m_nUndoTop)], current);
        current = nullptr;
        --m_nUndoTop;
    }
}

void CWordPageSet::Redo() {
    m_pLastUndoCut.reset();
    if (!CanRedo())
        return;
    StoreUndoParts();
    // The entry that names the page's state (the one the last undo restored) takes what changed
    // since without a step of its own, so that an undo of this redo gives that back.
    UndoEntry& state = m_undoEntries[static_cast<size_t>(m_nUndoTop + 1)];
    if (state.stepId == m_strStepId) {
        state = WriteSnapshotOver(state);
        ++m_nUndoTop;
    }
    const CString startId = m_strStepId;
    while (CanRedo()) {
        ++m_nUndoTop;
        RestoreUndoEntry(m_undoEntries[static_cast<size_t>(m_nUndoTop)], nullptr);
        if (m_strStepId != startId)
            break;
    }
}

CWordPageSet::UndoEntry CWordPageSet::WriteSnapshot(int rangeStart, const CString& rangeEndName) {
    UndoEntry entry;
    entry.stepId = m_strStepId;
    CMemFile file(kSnapshotGrowBytes);
    CArchive ar(&file, CArchive::store);
    WriteUndoRange(ar, entry, rangeStart, rangeEndName);
    entry.textAt = static_cast<UINT>(file.GetPosition());
    WriteUndoText(entry, rangeStart, rangeEndName);
    CPageAttributes* attributes = GetPageAttributes();
    if (CWordView* view = GetWordView())
        view->GetScrollPos(&attributes->m_ptScroll);
    attributes->Store(ar, kSnapshotSchema);
    ar << m_strStepId;
    ar.Close();
    entry.snapshot = TakeBytes(file);
    return entry;
}

void CWordPageSet::FindUndoRange(const CTextPosition* reaching, int* rangeStart,
                                 CString* rangeEndName) {
    CTextPosition first = GetCaret();
    CTextPosition second = GetAnchor();
    LiftToTopLevel(&first);
    LiftToTopLevel(&second);
    const int last = GetCount() - 1;
    int from = std::clamp(first.m_nIndex, 0, last);
    int to = std::clamp(second.m_nIndex, 0, last);
    if (from > to)
        std::swap(from, to);
    if (reaching) {
        CTextPosition extra = *reaching;
        LiftToTopLevel(&extra);
        from = std::min(from, std::clamp(extra.m_nIndex, 0, last));
        to = std::max(to, std::clamp(extra.m_nIndex, 0, last));
    }
    *rangeStart = FindRangeStart(from);
    *rangeEndName = FindRangeEndName(to);
}

int CWordPageSet::FindRangeStart(int index) {
    int found = 0;
    for (int i = index - 1; i >= 0; --i) {
        if (IsBreak(GetElement(i)) && ++found == kStretchBreaks)
            return i + 1;
    }
    return 0;
}

CString CWordPageSet::FindRangeEndName(int index) {
    int found = 0;
    for (int i = index; i < GetCount(); ++i) {
        if (IsBreak(GetElement(i)) && ++found == kStretchBreaks)
            return MarkName(GetElement(i));
    }
    return MarkName(GetElement(GetCount() - 1));
}

void CWordPageSet::SetStoredPartsCheck(std::function<void()> onMismatch) {
    StoredPartsCheck() = std::move(onMismatch);
}

void CWordPageSet::CheckStoredParts() {
    if (!StoredPartsCheck())
        return;
    CMemFile file(kSnapshotGrowBytes);
    CArchive ar(&file, CArchive::store);
    m_itemList.Store(ar, kSnapshotSchema);
    if (TakeBytes(file) != m_undoItems->Flatten())
        StoredPartsCheck()();
}

void CWordPageSet::StoreUndoParts() {
    if (!m_bKeepItemParts)
        m_itemList.ForgetStoredParts();
    m_undoItems = m_itemList.StoreParts(m_undoItems, kSnapshotSchema);
    CheckStoredParts();
    // The stroke list's revision changes with every change to its strokes, so the same
    // revision is the same ink.
    CInkStrokeList* ink = GetInkStrokes();
    if (m_undoInk && m_undoInkRevision == ink->GetRevision())
        return;
    CStoredPartWriter writer(m_undoInk);
    ink->Store(writer.Archive());
    m_undoInk = writer.Finish();
    m_undoInkRevision = ink->GetRevision();
}

// The snapshot's fields before the stretch's elements, in order, the items and the ink going to
// the entry's shared parts.
void CWordPageSet::WriteUndoRange(CArchive& ar, UndoEntry& entry, int rangeStart,
                                  const CString& rangeEndName) {
    ar << rangeStart << rangeEndName;
    const auto* doc = dynamic_cast<const CWordDoc*>(m_pDocument);
    if (doc) {
        ar << doc->m_nPageWidth << doc->m_nPageHeight << doc->m_nLeftMargin << doc->m_nTopMargin
           << doc->m_nRightMargin << doc->m_nBottomMargin << doc->m_nColumnCount
           << doc->m_nColumnSpacing;
    } else {
        for (int i = 0; i < 8; ++i)
            ar << 0;
    }
    StoreUndoParts();
    entry.items = m_undoItems;
    entry.ink = m_undoInk;
    GetCharFormat().Store(ar, kSnapshotSchema);
    GetParaFormat().Store(ar, kSnapshotSchema);
    GetCaret().Store(ar, kSnapshotSchema);
    GetAnchor().Store(ar, kSnapshotSchema);
    ar << static_cast<int>(GetPageAttributes()->GetActiveText() == this ? 1 : 0);
}

// Up to the named mark, or to the end of the text when it is gone; a reader stops at either.
// The records are cut after each break mark. A paragraph the last stretch written holds with the
// same elements, none of which counted a stored change since, takes its part without a write:
// an element's record depends only on what it stores (and the schema, always the same here).
void CWordPageSet::WriteUndoText(UndoEntry& entry, int rangeStart, const CString& rangeEndName) {
    StretchScratch& scratch = StretchScratch::Get();
    CMemFile& file = scratch.file;
    file.SetLength(0);
    scratch.offsets.clear();
    CArchive ar(&file, CArchive::store);
    ParagraphParts parts(m_undoText);
    std::vector<WrittenParagraph>& written = m_spareText;
    size_t used = 0;
    const uint64_t clock = CInlineElement::StoredClock();
    size_t taken = 0; // bytes of the parts taken again, which the file does not hold
    size_t searchFrom = 0;
    size_t paragraphStart = 0;
    bool ended = false;
    int i = std::max(rangeStart, 0);
    while (!ended && i < GetCount()) {
        if (used == written.size())
            written.emplace_back();
        WrittenParagraph& next = written[used];
        if (WrittenParagraph* kept = FindWrittenParagraph(i, searchFrom)) {
            std::swap(next, *kept);
            ++used;
            const auto base = static_cast<UINT>(file.GetPosition() + taken);
            const size_t at = scratch.offsets.size();
            scratch.offsets.resize(at + next.offsets.size());
            std::transform(next.offsets.begin(), next.offsets.end(), scratch.offsets.begin() + at,
                           [base](UINT offset) { return base + offset; });
            scratch.parts.push_back(next.part);
            taken += next.part->GetSize();
            i += static_cast<int>(next.elements.size());
            const auto* mark = static_cast<const CInlineElement*>(next.elements.back());
            ended = mark->GetKind() == kElemEndOfText || IsMarkNamed(mark, rangeEndName);
            continue;
        }
        next.elements.clear();
        next.offsets.clear();
        // Only break marks have names, and one ends the paragraph.
        int end = i;
        while (end + 1 < GetCount() && !IsBreakMark(GetElement(end)->GetKind()))
            ++end;
        const auto count = static_cast<size_t>(end - i + 1);
        const SharedRecords shared = SharedWithWritten(i, count, searchFrom);
        // The records of elements from to to - 1 of the earlier paragraph, as they are there.
        const auto copy = [&](size_t from, size_t to) {
            if (from == to)
                return;
            const WrittenParagraph& earlier = *shared.earlier;
            const UINT begin = earlier.offsets[from];
            const UINT stop = to < earlier.offsets.size()
                                  ? earlier.offsets[to]
                                  : static_cast<UINT>(earlier.part->GetSize());
            const auto at = static_cast<UINT>(file.GetPosition());
            const auto offsets = earlier.offsets.begin();
            const auto shifted = [&offsets, from, to](std::vector<UINT>& into, UINT base) {
                const size_t end = into.size();
                into.resize(end + (to - from));
                std::transform(offsets + from, offsets + to, into.begin() + end,
                               [base](UINT offset) { return base + offset; });
            };
            shifted(scratch.offsets, static_cast<UINT>(at + taken) - begin);
            shifted(next.offsets, at - static_cast<UINT>(paragraphStart) - begin);
            next.elements.insert(next.elements.end(), earlier.elements.begin() + from,
                                 earlier.elements.begin() + to);
            ar.Write(earlier.part->GetBytes() + begin, stop - begin);
        };
        copy(0, shared.front);
        for (int k = i + static_cast<int>(shared.front); k <= end - static_cast<int>(shared.back);
             ++k) {
            const auto at = static_cast<size_t>(file.GetPosition());
            scratch.offsets.push_back(static_cast<UINT>(at + taken));
            CInlineElement* element = GetElement(k);
            next.elements.push_back(element);
            next.offsets.push_back(static_cast<UINT>(at - paragraphStart));
            element->StoreWithKind(ar, kSnapshotSchema);
        }
        if (shared.back > 0) {
            const size_t earlierCount = shared.earlier->elements.size();
            copy(earlierCount - shared.back, earlierCount);
        }
        if (shared.earlier)
            searchFrom = std::max(searchFrom, shared.index + 1);
        const CInlineElement* last = GetElement(end);
        const WORD kind = last->GetKind();
        const bool whole = IsBreakMark(kind);
        ended = whole && (kind == kElemEndOfText || IsMarkNamed(last, rangeEndName));
        i = end + 1;
        const auto at = static_cast<size_t>(file.GetPosition());
        SharedBytes part = parts.Take(file.GetBuffer() + paragraphStart, at - paragraphStart);
        if (whole) {
            next.part = part;
            next.clock = clock;
            ++used;
        }
        scratch.parts.push_back(std::move(part));
        paragraphStart = at;
    }
    scratch.offsets.push_back(static_cast<UINT>(file.GetPosition() + taken));
    ar.Close();
    entry.elements = scratch.offsets;
    entry.text = CStoredPart::Group(scratch.parts.data(), scratch.parts.size());
    scratch.parts.clear();
    m_undoText = entry.text;
    written.resize(used);
    std::swap(m_writtenText, m_spareText);
    // The spare paragraphs hold no part, and give back the room of a long one.
    for (WrittenParagraph& spare : m_spareText) {
        spare.part.reset();
        if (spare.elements.capacity() > kKeptParagraphElements) {
            spare.elements = {};
            spare.offsets = {};
        }
    }
    scratch.ReleaseLarge();
    CheckStoredText(entry, rangeStart, rangeEndName);
}

// The paragraph of the last stretch written that starts with the element at index and holds the
// elements from there on unchanged. Paragraphs come in the earlier order, so the search goes on
// from after the last one found and looks only a few ahead.
CWordPageSet::WrittenParagraph* CWordPageSet::FindWrittenParagraph(int index, size_t& searchFrom) {
    constexpr size_t kLookAhead = 4;
    const CInlineElement* start = GetElement(index);
    const size_t end = std::min(m_writtenText.size(), searchFrom + kLookAhead);
    for (size_t p = searchFrom; p < end; ++p) {
        WrittenParagraph& paragraph = m_writtenText[p];
        if (paragraph.elements.front() != static_cast<const CBoardObject*>(start))
            continue;
        if (!HoldsWrittenParagraph(index, paragraph))
            return nullptr;
        searchFrom = p + 1;
        return &paragraph;
    }
    return nullptr;
}

// The earlier paragraph in the place of the one written next is the first the search has not
// passed: an edit that changed a paragraph leaves it there.
CWordPageSet::SharedRecords CWordPageSet::SharedWithWritten(int index, size_t count,
                                                            size_t searchFrom) const {
    if (searchFrom >= m_writtenText.size() || !m_writtenText[searchFrom].part)
        return {};
    const WrittenParagraph& earlier = m_writtenText[searchFrom];
    const auto same = [&](int at, size_t k) {
        const CInlineElement* element = GetElement(at);
        return static_cast<const CBoardObject*>(element) == earlier.elements[k] &&
               element->GetStoredStamp() <= earlier.clock;
    };
    const size_t limit = std::min(count, earlier.elements.size());
    SharedRecords shared{&earlier, searchFrom};
    while (shared.front < limit && same(index + static_cast<int>(shared.front), shared.front))
        ++shared.front;
    while (shared.front + shared.back < limit &&
           same(index + static_cast<int>(count - 1 - shared.back),
                earlier.elements.size() - 1 - shared.back))
        ++shared.back;
    if (shared.front == 0 && shared.back == 0)
        return {};
    return shared;
}

bool CWordPageSet::HoldsWrittenParagraph(int index, const WrittenParagraph& paragraph) const {
    const size_t count = paragraph.elements.size();
    if (static_cast<size_t>(GetCount() - index) < count ||
        !HoldsInOrder(index, paragraph.elements.data(), count))
        return false;
    uint64_t latest = 0;
    for (const CBoardObject* element : paragraph.elements)
        latest = std::max(latest, static_cast<const CInlineElement*>(element)->GetStoredStamp());
    return latest <= paragraph.clock;
}

// With the whole-store check on, the stretch written again record by record must give the
// entry's bytes and record offsets.
void CWordPageSet::CheckStoredText(const UndoEntry& entry, int rangeStart,
                                   const CString& rangeEndName) {
    if (!StoredPartsCheck())
        return;
    CMemFile file(kSnapshotGrowBytes);
    CArchive ar(&file, CArchive::store);
    std::vector<UINT> offsets;
    for (int i = std::max(rangeStart, 0); i < GetCount(); ++i) {
        offsets.push_back(static_cast<UINT>(file.GetPosition()));
        CInlineElement* element = GetElement(i);
        element->StoreWithKind(ar, kSnapshotSchema);
        const WORD kind = element->GetKind();
        if (IsBreakMark(kind) && (kind == kElemEndOfText || IsMarkNamed(element, rangeEndName)))
            break;
    }
    offsets.push_back(static_cast<UINT>(file.GetPosition()));
    ar.Close();
    if (TakeBytes(file) != entry.text->Flatten() || offsets != entry.elements)
        StoredPartsCheck()();
}

// Items and ink are read only when they differ from what the page holds, which Undo and Redo
// bring m_undoItems and m_undoInk up to before they restore anything.
std::optional<CRect> CWordPageSet::LoadUndoRange(const UndoEntry& entry, const UndoEntry* current) {
    if (entry.elements.size() < 2 || !entry.items || !entry.ink || !entry.text)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    UndoRange range;
    SnapshotReader head(entry.snapshot, 0, entry.textAt);
    CArchive& ar = head.Archive();
    ar >> range.start >> range.endName >> range.paper[0] >> range.paper[1];
    for (int& margin : range.margins)
        ar >> margin;
    ar >> range.columns >> range.spacing;
    // The setup is the document's (a page set of another document writes zeros it ignores).
    if (dynamic_cast<CWordDoc*>(m_pDocument) &&
        !CWordDoc::IsPageSetupValid(range.paper[0], range.paper[1], range.margins, range.columns,
                                    range.spacing))
        AfxThrowArchiveException(CArchiveException::badClass);
    range.sameItems = CStoredPart::SameBytes(entry.items, m_undoItems);
    if (!range.sameItems)
        range.items = ReadUndoItems(*entry.items);
    range.sameInk = CStoredPart::SameBytes(entry.ink, m_undoInk) &&
                    GetInkStrokes()->GetRevision() == m_undoInkRevision;
    if (!range.sameInk) {
        const std::vector<BYTE> bytes = entry.ink->Flatten();
        CMemFile file(bytes.data(), bytes.size());
        CArchive ink(&file, CArchive::load);
        range.ink.Load(ink);
    }
    range.charFormat.Load(ar, kSnapshotSchema);
    range.paraFormat.Load(ar, kSnapshotSchema);
    range.caret.Load(ar, kSnapshotSchema);
    range.anchor.Load(ar, kSnapshotSchema);
    ar >> range.active;
    ReadUndoElements(entry, current, range);
    std::optional<CRect> area = CommitUndoRange(range);
    m_undoItems = entry.items;
    m_undoInk = entry.ink;
    m_undoText = entry.text;
    // The items the restore kept are as they were stored; the others are new.
    m_bKeepItemParts = true;
    m_undoInkRevision = GetInkStrokes()->GetRevision();
    return area;
}

// m_undoItems holds the page's items as they are (Undo, Redo and a revert store them first, and
// each restore leaves the ones it brought), so an item whose record is alike at the same place
// needs no reading: it stays, with its own object. A run of items both forms share is such
// records, one per item, without a look at them.
std::vector<std::unique_ptr<CBoardItem>> CWordPageSet::ReadUndoItems(const CStoredPart& items) {
    const CItemList::StoredItems stored(items);
    // Kept only where the page's stored items are the ones it holds, so no item can be lost.
    std::optional<CItemList::StoredItems> present;
    if (m_undoItems) {
        present.emplace(*m_undoItems);
        if (present->GetCount() != m_itemList.GetCount())
            present.reset();
    }
    std::vector<std::unique_ptr<CBoardItem>> read;
    read.reserve(static_cast<size_t>(stored.GetCount()));
    for (int run = 0; run < stored.GetRunCount(); ++run) {
        const int first = run * CItemList::kPartRun;
        const int end = first + stored.GetRunLength(run);
        if (present && run < present->GetRunCount() &&
            present->GetRunLength(run) == stored.GetRunLength(run) &&
            present->GetRun(run) == stored.GetRun(run)) {
            read.resize(static_cast<size_t>(end));
            continue;
        }
        for (int i = first; i < end; ++i) {
            const SharedBytes& part = stored.GetItem(i);
            if (present && i < present->GetCount() &&
                CStoredPart::SameBytes(part, present->GetItem(i))) {
                read.emplace_back();
                continue;
            }
            const std::vector<BYTE> record = part->Flatten();
            CMemFile file(record.data(), record.size());
            CArchive ar(&file, CArchive::load);
            read.push_back(m_itemList.LoadListItem(ar, kSnapshotSchema));
        }
    }
    return read;
}

// With a snapshot of the page over the same stretch, the records both begin and end with alike
// stay on the page, and only the elements between them are read.
void CWordPageSet::ReadUndoElements(const UndoEntry& entry, const UndoEntry* current,
                                    UndoRange& range) {
    const StretchBytes stretch(*entry.text, entry.elements);
    const size_t count = stretch.Count();
    size_t first = 0;
    size_t last = count;
    range.first = std::clamp(range.start, 0, GetCount() - 1);
    if (current && current->elements.size() >= 2 && current->text) {
        int currentStart = -1;
        CString currentEnd;
        SnapshotReader reader(current->snapshot, 0, current->snapshot.size());
        reader.Archive() >> currentStart >> currentEnd;
        const size_t present = current->elements.size() - 1;
        const int end = range.start + static_cast<int>(present) - 1;
        // The page's stretch ends at its named mark, as the snapshot's does.
        if (currentStart == range.start && currentEnd == range.endName && range.start >= 0 &&
            end < GetCount() && IsMarkNamed(GetElement(end), range.endName)) {
            const StretchBytes now(*current->text, current->elements);
            first = stretch.SameFromStart(now);
            const size_t back = stretch.SameFromEnd(now, first);
            last = count - back;
            range.first = range.start + static_cast<int>(first);
            range.replaced = static_cast<int>(present - first - back);
        }
    }
    std::vector<BYTE> copy;
    const ByteSpan records = stretch.Records(first, last, copy);
    CMemFile file(records.first, records.second);
    CArchive ar(&file, CArchive::load);
    for (size_t i = first; i < last; ++i) {
        WORD kind = 0;
        ar >> kind;
        std::unique_ptr<CInlineElement> element = CreateTextElement(kind, this);
        // A kind without an element class would leave the rest unreadable and the text
        // without its end: the whole snapshot is refused.
        if (!element)
            AfxThrowArchiveException(CArchiveException::badClass);
        element->Load(ar, kSnapshotSchema);
        range.endsText = kind == kElemEndOfText;
        const bool end = IsMarkNamed(element.get(), range.endName) || range.endsText;
        // Only the stretch's last element may end it.
        if (end != (i + 1 == count) && range.replaced < 0)
            AfxThrowArchiveException(CArchiveException::badClass);
        range.elements.push_back(std::move(element));
    }
}

std::optional<CRect> CWordPageSet::CommitUndoRange(UndoRange& range) {
    bool samePaper = true;
    if (auto* doc = dynamic_cast<CWordDoc*>(m_pDocument)) {
        const int setup[8] = {range.paper[0],   range.paper[1],   range.margins[0],
                              range.margins[1], range.margins[2], range.margins[3],
                              range.columns,    range.spacing};
        int* fields[8] = {&doc->m_nPageWidth,   &doc->m_nPageHeight,   &doc->m_nLeftMargin,
                          &doc->m_nTopMargin,   &doc->m_nRightMargin,  &doc->m_nBottomMargin,
                          &doc->m_nColumnCount, &doc->m_nColumnSpacing};
        for (int i = 0; i < 8; ++i) {
            samePaper = samePaper && *fields[i] == setup[i];
            *fields[i] = setup[i];
        }
    }
    const bool sameSetup = samePaper && range.sameItems;
    CPageAttributes* attributes = GetPageAttributes();
    // Only the page text's look changes when the items, the ink and the setup stay, no
    // selection is shown before or after and no item is held by the mouse. Where that part
    // lies is worked out only for a window that paints it.
    const bool painted = m_pDocument && m_pDocument->GetPageWnd();
    const bool textOnly = painted && sameSetup && range.sameInk && !attributes->m_pHitObject &&
                          GetCaret() == GetAnchor() && range.caret == range.anchor &&
                          range.active != 0;
    attributes->m_pHitObject = nullptr;
    if (!range.sameItems)
        m_itemList.ReplaceAll(std::move(range.items));
    if (!range.sameInk)
        GetInkStrokes()->Swap(range.ink);
    SetCharFormat(range.charFormat);
    SetParaFormat(range.paraFormat);
    const int replaced = ReplacedCount(range);
    const int inserted = static_cast<int>(range.elements.size());
    const bool marksReplaced = HoldsBreakMark(range, replaced);
    // The elements measured again below, as they are before the restore. A paragraph that the
    // replaced elements opened is laid out from its start below when the restore only takes
    // them out: of the paragraph before it, only its mark is measured again.
    std::optional<CTextEditArea> edit;
    if (textOnly)
        edit.emplace(this, this, std::max(range.first - 1, 0),
                     MeasuredNeighbourEnd(range.first + replaced) - 1,
                     KeptOpensParagraph(range, replaced, marksReplaced) ? range.first - 1 : 0);
    // On the same paper, restored items move only the text over the pages where they changed
    // (found while the lines are where the last layout put them, before the replacement).
    const bool textKept = replaced == 0 && inserted == 0;
    const TextMove moved =
        samePaper && !range.sameItems
            ? ReflowForItems(textKept)
            : TextMove{!samePaper, GetCount(), GetCount(), GetCount(), GetCount()};
    // Whether the first element after the replaced ones started a line after the last of them.
    const int keptIndex = range.first + replaced;
    const bool keptStartsLine = keptIndex > 0 && StartedLineAfter(keptIndex - 1, keptIndex);
    const bool keptOpensParagraph = KeptOpensParagraph(range, replaced, marksReplaced);
    const int end = ReplaceUndoElements(range, replaced);
    ChangeCaret() = range.caret;
    SetAnchor(range.anchor);
    FitPosition(&ChangeCaret());
    FitPosition(&ChangeAnchor());
    if (range.active != 0)
        attributes->SetActiveText(this);
    if (moved.fromStart) {
        Reflow();
        Layout(TRUE);
        return std::nullopt;
    }
    // Only the paragraphs around the replaced elements, and the text after them up to the
    // first line already in place, move (when restored items move text too, the paragraphs
    // around the caret and anchor are laid out with them). The elements the page kept keep
    // their measures, but for those measured by their neighbours: the one before the
    // replaced ones, and the spaces after them with the element that ends that run and the
    // break marks right after it (a space's width depends on its paragraph start, a break mark
    // takes the format before it, a CJK bracket halves beside another); and the spaces that
    // placing a line left without width, with which a line placed again could take in one more
    // word.
    // When the text comes back as it was (an undo of items, ink or the selection), its elements
    // keep their measures and its lines the places a layout from the start gives them: only
    // the text that restored items move is laid out, and the page count follows the items and
    // the ink.
    const int measureEnd = MeasuredNeighbourEnd(end);
    // Where the measures of the elements after the restored ones are as they were from on.
    int keptMeasured = measureEnd;
    if (!textKept)
        keptMeasured = MeasureEdited(std::max(range.first - 1, 0), end, measureEnd);
    if (moved.first == moved.end && textKept) {
        UpdatePageCount();
    } else if (moved.first == moved.end) {
        // The regions are those the text was laid out in, and every line before the restored
        // paragraphs keeps its place: they are laid out as a keystroke's are, and the
        // paragraphs after them that moved are shifted as they stand.
        const int paragraphStart = keptOpensParagraph
                                       ? FlowStartInRegion(range.first, range.first + 1)
                                       : RestoredFlowStart(range.first, marksReplaced);
        const int first = marksReplaced
                              ? paragraphStart
                              : EditedLineStart(paragraphStart, std::max(range.first - 1, 0));
        FlowEdited(first, end, keptStartsLine, keptMeasured, ParagraphsEnd(measureEnd));
    } else if (textKept) {
        // Only the regions around the text changed: characters and marks keep the measures they
        // have, but for the spaces a line placement left without width, so the flow takes the
        // text up at the line before the regions that changed; text with other elements is
        // measured again from its paragraph's start.
        if (OnlyCharactersAndMarks(*this, moved.lineFirst, moved.flowLimit)) {
            MeasureCollapsedSpaces(moved.lineFirst, moved.flowLimit);
            FlowUntilInPlace(moved.lineFirst, moved.flowLimit);
        } else {
            MeasureElements(moved.first, moved.end);
            FlowUntilInPlace(moved.first, moved.end);
        }
    } else {
        const CTextPosition from(range.first, GetName());
        const int flowFirst = std::min(
            {GetLayoutStart(from), GetLayoutStart(GetCaret()), GetLayoutStart(GetAnchor())});
        const int flowEnd = ParagraphsEnd(
            std::max({measureEnd, GetLayoutEnd(GetCaret()), GetLayoutEnd(GetAnchor())}));
        // The text the items move, counted again past the replaced elements (a bound inside
        // them goes to the stretch's, which lays them out anyway), is measured and laid out
        // with the stretch's paragraphs when the two meet, else after them or before them.
        const int replacedEnd = range.first + replaced;
        const auto counted = [&](int index) {
            return index >= replacedEnd ? index + inserted - replaced
                                        : std::min(index, range.first + inserted);
        };
        std::pair<int, int> spans[2] = {{flowFirst, flowEnd},
                                        {counted(moved.first), counted(moved.end)}};
        if (spans[1].first < spans[0].first)
            std::swap(spans[0], spans[1]);
        // Only the regions around the text changed: characters and marks keep the measures
        // they have (the restored ones were measured above), but for the spaces a line
        // placement left without width; text with other elements is measured again.
        const auto layout = [this](int first, int end) {
            end = ParagraphsEnd(end);
            if (OnlyCharactersAndMarks(*this, first, end))
                MeasureCollapsedSpaces(first, end);
            else
                MeasureElements(first, end);
            FlowUntilInPlace(first, end);
        };
        if (spans[1].first <= spans[0].second) {
            layout(spans[0].first, std::max(spans[0].second, spans[1].second));
        } else {
            layout(spans[0].first, spans[0].second);
            layout(spans[1].first, spans[1].second);
        }
    }
    // Lines laid out again around the caret and anchor hold what they held: only the
    // paragraphs of the measured elements can look different.
    if (!edit)
        return std::nullopt;
    return edit->ChangedParagraphs(std::max(range.first - 1, 0), measureEnd - 1);
}

bool CWordPageSet::HoldsBreakMark(const UndoRange& range, int replaced) {
    for (int i = range.first; i < range.first + replaced; ++i) {
        if (IsBreakMark(GetElement(i)->GetKind()))
            return true;
    }
    for (const auto& element : range.elements) {
        if (IsBreakMark(static_cast<const CInlineElement*>(element.get())->GetKind()))
            return true;
    }
    return false;
}

bool CWordPageSet::KeptOpensParagraph(const UndoRange& range, int replaced, bool marksReplaced) {
    const int kept = range.first + replaced;
    return range.elements.empty() && !marksReplaced && range.first > 0 && kept < GetCount() &&
           IsParagraphEnd(GetElement(range.first - 1)->GetKind()) &&
           GetElement(range.first)->GetLineTop() == GetElement(kept)->GetLineTop();
}

int CWordPageSet::RestoredFlowStart(int first, bool marksReplaced) {
    int start = InsertionFlowStart(first);
    if (!marksReplaced || start == 0)
        return start;
    // The paragraph that holds first may end with a mark of another format now, which places
    // its first line otherwise: the flow starts with the paragraph before it.
    for (int i = start; i < first; ++i) {
        if (IsParagraphEnd(GetElement(i)->GetKind()))
            return start;
    }
    do
        --start;
    while (start > 0 && !IsParagraphEnd(GetElement(start - 1)->GetKind()));
    return start;
}

int CWordPageSet::MeasuredNeighbourEnd(int index) {
    int end = std::clamp(index, 0, GetCount());
    while (end < GetCount() && GetElement(end)->GetKind() == kElemSpace)
        ++end;
    return MarkRunEnd(std::min(end + 1, GetCount()));
}

int CWordPageSet::ReplacedCount(const UndoRange& range) {
    if (range.replaced >= 0)
        return range.replaced;
    int last = FindBreakMark(range.first, range.endName);
    if (last < 0) {
        // The stretch's end is gone from the text: replace up to the end of the text, and keep
        // the text's own end mark unless the stretch brings one.
        last = range.endsText ? GetCount() - 1 : GetCount() - 2;
    }
    return std::max(last - range.first + 1, 0);
}

int CWordPageSet::ReplaceUndoElements(UndoRange& range, int count) {
    const int start = range.first;
    const int inserted = static_cast<int>(range.elements.size());
    ReplaceRange(start, count, std::move(range.elements));
    return std::min(start + inserted, GetCount());
}

int CWordPageSet::FindBreakMark(int start, const CString& name) {
    for (int i = start; i < GetCount(); ++i) {
        if (IsMarkNamed(GetElement(i), name))
            return i;
    }
    return -1;
}

void CWordPageSet::FitPosition(CTextPosition* position) {
    const CElementBlock* block = FindBlock(*position);
    if (!block && position->m_strBlock.IsEmpty())
        block = this;
    if (!block || position->m_nIndex < 0 || position->m_nIndex >= block->GetCount())
        *position = CTextPosition(GetCount() - 1, GetName());
}

void CWordPageSet::RestoreUndoEntry(const UndoEntry& entry, const UndoEntry* current) {
    CVornaZxCtrl* ctrl = GetControl();
    if (ctrl)
        ctrl->m_bCreatingFrame = 1;
    CPageAttributes* attributes = GetPageAttributes();
    CTextBlock* const previousActive = attributes->GetActiveText();
    const CBoardObject* const activeItem = ListItemHolding(previousActive);
    attributes->DropActiveText();
    CString stepId = entry.stepId;
    bool committed = false;
    std::optional<CRect> area;
    CPoint scroll = attributes->m_ptScroll;
    if (CWordView* view = GetWordView())
        view->GetScrollPos(&scroll);
    const ViewState before(*attributes, scroll);
    try {
        area = LoadUndoRange(entry, current);
        committed = true;
        // An item the restore kept was stored alike, so the block of it that held the keyboard
        // holds it in the snapshot too; only items read back say so themselves.
        if (!attributes->GetActiveText() && activeItem && m_itemList.IndexOf(activeItem) >= 0)
            attributes->SetActiveText(previousActive);
        SnapshotReader tail(entry.snapshot, entry.textAt, entry.snapshot.size());
        attributes->Load(tail.Archive(), kSnapshotSchema);
        tail.Archive() >> stepId;
        // The text's area is all that changed when the page text kept the keyboard and the
        // view stays where it was.
        if (previousActive != this || !(ViewState(*attributes, attributes->m_ptScroll) == before))
            area.reset();
    } catch (const CArchiveException&) {
        qWarning("VornaZx: an undo step could not be read; the page keeps its state");
        area.reset();
        if (!committed)
            attributes->RestoreActiveText(previousActive);
    }
    m_strStepId = stepId;
    if (ctrl)
        ctrl->m_bCreatingFrame = 0;
    AfterUndoRestored(area);
}

const CBoardObject* CWordPageSet::ListItemHolding(const CBoardObject* object) const {
    for (; object; object = object->GetParentObject()) {
        if (object->GetParentObject() == &m_itemList)
            return object;
    }
    return nullptr;
}

void CWordPageSet::AfterUndoRestored(const std::optional<CRect>& area) {
    if (CWordView* view = GetWordView()) {
        view->UpdateScrollSizes();
        const CPoint& scroll = GetPageAttributes()->m_ptScroll;
        view->ScrollTo(scroll.x, scroll.y);
    }
    CPageWnd* wnd = m_pDocument ? m_pDocument->GetPageWnd() : nullptr;
    if (wnd)
        wnd->HideCaret();
    if (wnd && area) {
        m_pDocument->SetModifiedFlag();
        wnd->RefreshEdited(*area);
        return;
    }
    RefreshPageWnd();
    FinishTextEdit();
}
