// CInkStrokeList: the ink strokes of one page set, in drawing order (later strokes over
// earlier ones), with the eraser and the stored form.
#pragma once

#include "objects/ink/InkStroke.h"
#include "objects/ink/InkStrokeIndex.h"

#include <memory>
#include <vector>

class CInkStrokeList {
public:
    CInkStrokeList() = default;
    ~CInkStrokeList();
    CInkStrokeList(const CInkStrokeList&) = delete;
    CInkStrokeList& operator=(const CInkStrokeList&) = delete;

    int GetCount() const { return static_cast<int>(m_strokes.size()); }
    CInkStroke* GetAt(int index) const;
    void Add(std::unique_ptr<CInkStroke> stroke);
    // Inserts before index (index == count appends); an index outside raises badIndex.
    void InsertAt(std::unique_ptr<CInkStroke> stroke, int index);
    // Deletes the stroke at index; an index outside raises badIndex.
    void RemoveAt(int index);
    void RemoveAll();
    void Swap(CInkStrokeList& other);
    // Grows with every change the list makes to its strokes (adding, removing, erasing,
    // loading, swapping), so that what is derived from all strokes can be kept until it
    // changes. Strokes are changed only through the list once they are in it.
    unsigned long long GetRevision() const { return m_nRevision; }
    // How many strokes were added at the end since the revision, when nothing else changed
    // since; -1 otherwise.
    int AppendedSince(unsigned long long revision) const;

    // The strokes that reach into the clip box, in order; with masks, each one's DrawMask.
    void DrawAll(CDC* dc, double zoom, int originX, int originY, bool masks = false) const;
    // Removes the first stroke lying wholly under the eraser, or cuts the first one that it
    // crosses; TRUE when the list changed. Callers repeat it until FALSE to clear everything
    // under one eraser position.
    BOOL EraseAt(int x, int y, int eraserWidth, int eraserHeight);
    // What calling EraseAt until it returns FALSE leaves, the same strokes in the same order,
    // worked out stroke by stroke without cutting and copying one stroke again for every piece
    // of it the eraser takes; TRUE when the list changed.
    BOOL EraseAll(int x, int y, int eraserWidth, int eraserHeight);

    // int count, then per stroke its int type and the stroke's own stored form.
    void Store(CArchive& ar) const;
    // Replaces the strokes with the stored ones. Damaged or truncated data raises the archive
    // exception (badClass for an unknown stroke type or a bad width or colour, endOfFile for
    // missing bytes) and leaves the list empty: no part of a damaged list is kept.
    void Load(CArchive& ar);

private:
    // The grid over the strokes, current: strokes added are indexed as they come, and any
    // other change builds it again when it is next needed.
    const CInkStrokeIndex& Index() const;

    // A change other than adding a stroke at the end.
    void Reshaped();

    std::vector<std::unique_ptr<CInkStroke>> m_strokes;
    unsigned long long m_nRevision = 0;
    // The revision of the last change that was not an addition at the end.
    unsigned long long m_reshapedRevision = 0;
    mutable CInkStrokeIndex m_index;
    mutable unsigned long long m_indexRevision = ~0ULL;
    mutable std::vector<int> m_candidates;
};
