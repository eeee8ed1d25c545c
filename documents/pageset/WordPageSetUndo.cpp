// Undo and redo of a board page. A snapshot holds, in this order: the first element index and
// the last element's name of the saved text stretch, the paper size, the four margins, the
// column count and spacing (all in millimetres or units, 32-bit), the item list and the ink
// (schema 2), the page text's character and paragraph formats, caret and anchor, whether the
// page text holds the keyboard, the stretch's elements (each its 16-bit kind and its record),
// the page attributes with the view's scroll position, and the name of the state it holds.
// The list keeps the entries oldest first; the entry at the top is the next to undo.
#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/WordPageWnd.h"
#include "documents/views/WordView.h"
#include "objects/gdi/FileUtils.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/elements/TextElementFactory.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>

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
    const auto* mark = dynamic_cast<const CParagraphMark*>(element);
    return mark && mark->m_strName == name;
}

CString MarkName(const CInlineElement* element) {
    const auto* mark = dynamic_cast<const CParagraphMark*>(element);
    return mark ? mark->m_strName : CString();
}

} // namespace

struct CWordPageSet::UndoRange {
    explicit UndoRange(CWordDoc* document) : items(document, nullptr) {}

    int start = 0;
    CString endName;
    int paper[2] = {};
    int margins[4] = {};
    int columns = 1;
    int spacing = 1;
    CItemList items;
    CInkStrokeList ink;
    CCharFormat charFormat;
    CParaFormat paraFormat;
    CTextPosition caret;
    CTextPosition anchor;
    int active = 0;
    std::vector<std::unique_ptr<CBoardObject>> elements;
    // The stretch ends with the end-of-text mark.
    bool endsText = false;
};

void CWordPageSet::ResetUndo() {
    m_nUndoTop = -1;
    m_undoEntries.clear();
    m_pLastUndoCut.reset();
    m_strStepId = NewGuidName();
}

void CWordPageSet::ClearUndo() {
    ResetUndo();
}

void CWordPageSet::SaveUndo() {
    SaveUndoStep(nullptr);
}

void CWordPageSet::SaveUndoReaching(const CTextPosition& position) {
    SaveUndoStep(&position);
}

void CWordPageSet::SaveUndoStep(const CTextPosition* reaching) {
    std::unique_ptr<CMemFile> snapshot =
        WriteSnapshot([this, reaching](CArchive& ar) { StoreUndoRange(ar, reaching); });
    auto cut = std::make_unique<UndoCut>();
    cut->top = m_nUndoTop;
    cut->stepId = m_strStepId;
    const int count = static_cast<int>(m_undoEntries.size());
    if (m_nUndoTop + 1 < count) {
        const auto redo = m_undoEntries.begin() + (m_nUndoTop + 1);
        std::move(redo, m_undoEntries.end(), std::back_inserter(cut->redo));
        m_undoEntries.erase(redo, m_undoEntries.end());
    } else if (count == kUndoLimit) {
        cut->oldest = std::make_unique<UndoEntry>(std::move(m_undoEntries.front()));
        m_undoEntries.pop_front();
    }
    m_undoEntries.push_back({m_strStepId, std::move(snapshot)});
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
    RestoreUndoEntry(m_undoEntries.back());
    return DropLastUndo();
}

void CWordPageSet::SaveRedoState() {
    int rangeStart = 0;
    CString rangeEndName;
    CMemFile* top = m_undoEntries[static_cast<size_t>(m_nUndoTop)].snapshot.get();
    top->SeekToBegin();
    {
        CArchive ar(top, CArchive::load);
        ar >> rangeStart >> rangeEndName;
    }
    UndoEntry redo{m_strStepId, WriteSnapshot([&](CArchive& ar) {
                       WriteUndoRange(ar, rangeStart, rangeEndName);
                   })};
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
    SaveRedoState();
    const CString startId = m_strStepId;
    while (m_strStepId == startId && CanUndo()) {
        RestoreUndoEntry(m_undoEntries[static_cast<size_t>(m_nUndoTop)]);
        --m_nUndoTop;
    }
}

void CWordPageSet::Redo() {
    m_pLastUndoCut.reset();
    const CString startId = m_strStepId;
    while (CanRedo()) {
        ++m_nUndoTop;
        RestoreUndoEntry(m_undoEntries[static_cast<size_t>(m_nUndoTop)]);
        if (m_strStepId != startId)
            break;
    }
}

std::unique_ptr<CMemFile>
CWordPageSet::WriteSnapshot(const std::function<void(CArchive&)>& writeRange) {
    auto file = std::make_unique<CMemFile>(kSnapshotGrowBytes);
    CArchive ar(file.get(), CArchive::store);
    writeRange(ar);
    CPageAttributes* attributes = GetPageAttributes();
    if (CWordView* view = GetWordView())
        view->GetScrollPos(&attributes->m_ptScroll);
    attributes->Store(ar, kSnapshotSchema);
    ar << m_strStepId;
    ar.Close();
    return file;
}

void CWordPageSet::StoreUndoRange(CArchive& ar, const CTextPosition* reaching) {
    CTextPosition first = m_caret;
    CTextPosition second = m_anchor;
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
    WriteUndoRange(ar, FindRangeStart(from), FindRangeEndName(to));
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

void CWordPageSet::WriteUndoRange(CArchive& ar, int rangeStart, const CString& rangeEndName) {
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
    m_itemList.Store(ar, kSnapshotSchema);
    GetInkStrokes()->Store(ar);
    m_charFormat.Store(ar, kSnapshotSchema);
    m_paraFormat.Store(ar, kSnapshotSchema);
    m_caret.Store(ar, kSnapshotSchema);
    m_anchor.Store(ar, kSnapshotSchema);
    ar << static_cast<int>(GetPageAttributes()->GetActiveText() == this ? 1 : 0);
    // Up to the named mark, or to the end of the text when it is gone; a reader stops at
    // either.
    for (int i = std::max(rangeStart, 0); i < GetCount(); ++i) {
        CInlineElement* element = GetElement(i);
        ar << element->GetKind();
        element->Store(ar, kSnapshotSchema);
        if (IsMarkNamed(element, rangeEndName) || element->GetKind() == kElemEndOfText)
            break;
    }
}

void CWordPageSet::LoadUndoRange(CArchive& ar) {
    UndoRange range(static_cast<CWordDoc*>(m_pDocument));
    ar >> range.start >> range.endName >> range.paper[0] >> range.paper[1];
    for (int& margin : range.margins)
        ar >> margin;
    ar >> range.columns >> range.spacing;
    range.items.Load(ar, kSnapshotSchema);
    range.ink.Load(ar);
    range.charFormat.Load(ar, kSnapshotSchema);
    range.paraFormat.Load(ar, kSnapshotSchema);
    range.caret.Load(ar, kSnapshotSchema);
    range.anchor.Load(ar, kSnapshotSchema);
    ar >> range.active;
    ReadUndoElements(ar, range);
    CommitUndoRange(range);
}

void CWordPageSet::ReadUndoElements(CArchive& ar, UndoRange& range) {
    for (;;) {
        WORD kind = 0;
        ar >> kind;
        std::unique_ptr<CInlineElement> element = CreateTextElement(kind, this);
        // A kind without an element class would leave the rest unreadable and the text
        // without its end: the whole snapshot is refused.
        if (!element)
            AfxThrowArchiveException(CArchiveException::badClass);
        element->Load(ar, kSnapshotSchema);
        range.endsText = kind == kElemEndOfText;
        const bool last = IsMarkNamed(element.get(), range.endName) || range.endsText;
        range.elements.push_back(std::move(element));
        if (last)
            return;
    }
}

void CWordPageSet::CommitUndoRange(UndoRange& range) {
    if (auto* doc = dynamic_cast<CWordDoc*>(m_pDocument)) {
        doc->m_nPageWidth = range.paper[0];
        doc->m_nPageHeight = range.paper[1];
        doc->m_nLeftMargin = range.margins[0];
        doc->m_nTopMargin = range.margins[1];
        doc->m_nRightMargin = range.margins[2];
        doc->m_nBottomMargin = range.margins[3];
        doc->m_nColumnCount = range.columns;
        doc->m_nColumnSpacing = range.spacing;
    }
    CPageAttributes* attributes = GetPageAttributes();
    attributes->m_pHitObject = nullptr;
    m_itemList.TakeAllFrom(range.items);
    GetInkStrokes()->Swap(range.ink);
    m_charFormat = range.charFormat;
    m_paraFormat = range.paraFormat;
    ReplaceUndoElements(range);
    m_caret = range.caret;
    m_anchor = range.anchor;
    FitPosition(&m_caret);
    FitPosition(&m_anchor);
    if (range.active != 0)
        attributes->SetActiveText(this);
    Reflow();
    Layout(TRUE);
}

void CWordPageSet::ReplaceUndoElements(UndoRange& range) {
    const int start = std::clamp(range.start, 0, GetCount() - 1);
    int last = FindBreakMark(start, range.endName);
    if (last < 0) {
        // The stretch's end is gone from the text: replace up to the end of the text, and
        // keep the text's own end mark unless the stretch brings one.
        last = range.endsText ? GetCount() - 1 : GetCount() - 2;
    }
    ReplaceRange(start, std::max(last - start + 1, 0), std::move(range.elements));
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

void CWordPageSet::RestoreUndoEntry(UndoEntry& entry) {
    CVornaZxCtrl* ctrl = GetControl();
    if (ctrl)
        ctrl->m_bCreatingFrame = 1;
    CPageAttributes* attributes = GetPageAttributes();
    CTextBlock* const previousActive = attributes->GetActiveText();
    attributes->m_pActiveText = nullptr;
    CString stepId = entry.stepId;
    bool committed = false;
    try {
        entry.snapshot->SeekToBegin();
        CArchive ar(entry.snapshot.get(), CArchive::load);
        LoadUndoRange(ar);
        committed = true;
        attributes->Load(ar, kSnapshotSchema);
        ar >> stepId;
    } catch (const CArchiveException&) {
        qWarning("VornaZx: an undo step could not be read; the page keeps its state");
        if (!committed)
            attributes->m_pActiveText = previousActive;
    }
    m_strStepId = stepId;
    if (ctrl)
        ctrl->m_bCreatingFrame = 0;
    AfterUndoRestored();
}

void CWordPageSet::AfterUndoRestored() {
    if (CWordView* view = GetWordView()) {
        view->UpdateScrollSizes();
        const CPoint& scroll = GetPageAttributes()->m_ptScroll;
        view->ScrollTo(scroll.x, scroll.y);
    }
    if (CPageWnd* wnd = m_pDocument ? m_pDocument->GetPageWnd() : nullptr)
        wnd->HideCaret();
    RefreshPageWnd();
    FinishTextEdit();
}
