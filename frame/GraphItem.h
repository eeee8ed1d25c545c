// The cells of the shape and symbol gallery and their groups. A shape cell shows a picture of
// an image list and, when activated, sends its insert command to the frame; a symbol cell shows
// one character of a symbol font and starts placing that glyph on the page. A group owns its
// cells and gives their size; the symbol groups are kept together in one list.
#pragma once

#include "platform/Rect.h"
#include "platform/String.h"
#include "platform/Types.h"

#include <memory>
#include <vector>

class CDC;
class CGalleryImageList;
class CIkoDoc;

class CGraphItem {
public:
    enum Kind : WORD { kindShape = 1, kindSymbol = 2 };

    // A shape cell: its insert command and its picture.
    CGraphItem(int commandId, CGalleryImageList* images, int imageIndex);
    // A symbol cell: the character code in that font face.
    CGraphItem(const CString& face, WORD code, WORD kind);
    virtual ~CGraphItem();

    // The cell in rect: a frame (selected or not) around a white inside with the picture or
    // the character.
    void Draw(CDC* dc, const CRect& rect, BOOL selected);
    // Starts inserting what the cell offers into the document's active page.
    void Activate(CIkoDoc* document);

    WORD m_nKind;
    int m_nCommandId = 0;
    CGalleryImageList* m_pImageList = nullptr; // owned by the gallery tree
    int m_nImageIndex = 0;
    CString m_strFace;
    WORD m_nCode = 0;
};

class CGraphGroup {
public:
    static constexpr int kCellSize = 36;

    CGraphGroup() = default;
    CGraphGroup(const CGraphGroup&) = delete;
    CGraphGroup& operator=(const CGraphGroup&) = delete;

    void Add(std::unique_ptr<CGraphItem> item) { m_items.push_back(std::move(item)); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    CGraphItem* GetAt(int index) const {
        return index >= 0 && index < GetCount() ? m_items[static_cast<size_t>(index)].get()
                                                : nullptr;
    }
    void GetCellSize(int* cx, int* cy) const {
        *cx = m_nCellWidth;
        *cy = m_nCellHeight;
    }

private:
    std::vector<std::unique_ptr<CGraphItem>> m_items;
    int m_nCellWidth = kCellSize;
    int m_nCellHeight = kCellSize;
};

class CGraphGroupList {
public:
    void Add(std::unique_ptr<CGraphGroup> group) { m_groups.push_back(std::move(group)); }
    int GetCount() const { return static_cast<int>(m_groups.size()); }
    CGraphGroup* GetAt(int index) const {
        return index >= 0 && index < GetCount() ? m_groups[static_cast<size_t>(index)].get()
                                                : nullptr;
    }

private:
    std::vector<std::unique_ptr<CGraphGroup>> m_groups;
};
