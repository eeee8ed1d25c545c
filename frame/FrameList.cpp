/*
 * Keeps the pages in a vector of owning pointers, with the current page as a plain pointer into
 * it. Positions are looked up from that pointer when needed, so inserting or erasing leaves no
 * stored index to correct.
 */
#include "frame/FrameList.h"

#include "frame/IkoMain.h"

#include <algorithm>

// Defined here because the header only declares CIkoMain, and deleting the owned frames needs the
// full type.
CFrameList::CFrameList() = default;

CFrameList::~CFrameList() {
    DestroyAll();
}

void CFrameList::Add(CIkoMain* frame, BOOL count) {
    m_arrFrames.emplace_back(frame);
    if (count)
        ++m_nNameCounter;
    m_pCurrent = frame;
}

void CFrameList::InsertAfterCurrent(CIkoMain* frame, BOOL count) {
    // An empty list needs its own case: GetCurrentIndex returns 0 there, and 0 + 1 would lie past
    // the end.
    const int index = m_arrFrames.empty() ? 0 : GetCurrentIndex() + 1;
    m_arrFrames.emplace(m_arrFrames.begin() + index, frame);
    if (count)
        ++m_nNameCounter;
    m_pCurrent = frame;
}

CIkoMain* CFrameList::GetAt(int index) const {
    return index >= 0 && index < GetCount() ? m_arrFrames[static_cast<size_t>(index)].get()
                                            : nullptr;
}

int CFrameList::GetCurrentIndex() const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_arrFrames[static_cast<size_t>(i)].get() == m_pCurrent)
            return i;
    }
    return 0;
}

CIkoMain* CFrameList::MovePrevious() {
    if (HasPrevious())
        m_pCurrent = GetAt(GetCurrentIndex() - 1);
    return m_pCurrent;
}

CIkoMain* CFrameList::MoveNext() {
    if (HasNext())
        m_pCurrent = GetAt(GetCurrentIndex() + 1);
    return m_pCurrent;
}

CIkoMain* CFrameList::SelectIndex(int index) {
    if (CIkoMain* frame = GetAt(index))
        m_pCurrent = frame;
    return m_pCurrent;
}

CIkoMain* CFrameList::RemoveCurrent() {
    // Searched directly because GetCurrentIndex also returns 0 for a frame not in the list, which
    // would delete the first page.
    const auto found = std::find_if(m_arrFrames.begin(), m_arrFrames.end(),
                                    [this](const auto& f) { return f.get() == m_pCurrent; });
    if (found == m_arrFrames.end())
        return m_pCurrent;
    const int index = static_cast<int>(found - m_arrFrames.begin());
    std::unique_ptr<CIkoMain> removed = std::move(*found);
    m_arrFrames.erase(found);
    // The list and current page are settled before OnDestroy runs, so a look at the list from
    // there no longer finds the removed frame. Of three pages, removing index 2 selects min(2, 1)
    // = 1.
    m_pCurrent = m_arrFrames.empty() ? nullptr : GetAt(std::min(index, GetCount() - 1));
    removed->OnDestroy();
    removed.reset();
    return m_pCurrent;
}

void CFrameList::DestroyAll() {
    // All frames still exist while each handles its end; deletion starts only after the last one.
    for (auto& frame : m_arrFrames)
        frame->OnDestroy();
    m_arrFrames.clear();
    m_pCurrent = nullptr;
}
