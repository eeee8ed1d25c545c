// CFrameList: the control's pages in page order, the current page, and the running number
// that names new pages and captures. The list owns the inner frames.
#pragma once

#include "platform/Types.h"

#include <memory>
#include <vector>

class CIkoMain;

class CFrameList {
public:
    CFrameList();
    virtual ~CFrameList();
    CFrameList(const CFrameList&) = delete;
    CFrameList& operator=(const CFrameList&) = delete;

    // Appends the frame, which becomes current; count raises the name counter.
    void Add(CIkoMain* frame, BOOL count);
    // Inserts the frame right after the current page; it becomes current.
    void InsertAfterCurrent(CIkoMain* frame, BOOL count);
    int GetCount() const { return static_cast<int>(m_arrFrames.size()); }
    CIkoMain* GetAt(int index) const;
    CIkoMain* GetCurrent() const { return m_pCurrent; }
    void SetCurrent(CIkoMain* frame) { m_pCurrent = frame; }
    // The current frame's index, 0 when there is none or it is not in the list.
    int GetCurrentIndex() const;
    BOOL HasPrevious() const { return GetCurrentIndex() > 0; }
    BOOL HasNext() const { return GetCurrentIndex() < GetCount() - 1; }
    BOOL HasSeveral() const { return GetCount() > 1; }
    CIkoMain* MovePrevious();
    CIkoMain* MoveNext();
    // An index outside the list changes nothing.
    CIkoMain* SelectIndex(int index);
    // Deletes the current frame; the frame now at its index (or the last one) becomes current.
    CIkoMain* RemoveCurrent();
    // Lets every frame run its destroy handling, then deletes them all.
    void DestroyAll();
    int NextNumber() { return ++m_nNameCounter; }
    void DropNumber() { --m_nNameCounter; }
    int GetNameCounter() const { return m_nNameCounter; }

private:
    int m_nNameCounter = 0;
    std::vector<std::unique_ptr<CIkoMain>> m_arrFrames;
    CIkoMain* m_pCurrent = nullptr;
};
