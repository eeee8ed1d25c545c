// A board document without a frame, with helpers that type text, add items and page breaks,
// and read the laid-out elements back, and the state a layout leaves in them.
#pragma once

#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/GroupItem.h"
#include "objects/items/PointList.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/text/BoxTextBlock.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace vzxtest {

// A text box added to the page's items, holding the text laid out; not selected.
inline CTextBoxItem* AddTextBox(CWordDoc& doc, const char16_t* text) {
    CWordPageSet* page = doc.GetWordPageSet();
    auto owned = std::make_unique<CTextBoxItem>(&doc, page->GetItems());
    CTextBoxItem* box = owned.get();
    CPointList input;
    input.Add(100, 100);
    input.Add(300, 200);
    box->SetPointsFromInput(&input);
    const CRect area = box->GetTextRect();
    box->SetText(std::make_unique<CBoxTextBlock>(&doc, box, CBoxTextBlock::typeTextBox,
                                                 area.Width(), area.Height(), 3));
    box->GetText()->InsertText(text, CCharFormat(), u"SimSun", u"Times New Roman");
    box->GetText()->Layout(TRUE);
    page->GetItems()->Add(std::move(owned));
    return box;
}

class Board {
public:
    Board() : m_doc(std::make_unique<CWordDoc>()) {}

    CWordDoc& Doc() { return *m_doc; }
    CWordPageSet& Page() { return *m_doc->GetWordPageSet(); }
    int Count() { return Page().GetCount(); }
    CInlineElement* At(int index) { return Page().GetElement(index); }

    // Types at the caret (a '\n' starts a paragraph) and collapses the selection.
    void Type(std::u16string_view text) {
        Page().CTextBlock::InsertText(std::u16string(text).c_str(), m_format, u"SimSun",
                                      u"Times New Roman");
        Page().SetCaret(Page().GetCaret());
    }
    void PageBreak() {
        auto mark = std::make_unique<CParagraphMark>(&Doc(), &Page(), kElemPageBreak);
        mark->SetParaFormat(Page().GetParagraphFormat(Page().GetCaret().m_nIndex));
        Page().InsertAt(Page().GetCaret().m_nIndex, std::move(mark));
        Page().ChangeCaret().m_nIndex += 1;
        Page().SetCaret(Page().GetCaret());
    }
    // An empty group as a plain item of the given bounds and wrap mode.
    CBoardItem* AddItem(const CRect& rect, BYTE wrap) {
        auto item = std::make_unique<CGroupItem>(&Doc(), Page().GetItems());
        item->SetRect(rect.left, rect.top, rect.right, rect.bottom);
        item->SetWrap(wrap);
        CBoardItem* added = item.get();
        Page().GetItems()->Add(std::move(item));
        return added;
    }
    void Flow() {
        Page().Reflow();
        Page().Layout(TRUE);
    }
    // The flow area of page 0 (left, top, right, bottom).
    CRect FlowArea(int page = 0) {
        CFlowRegion area;
        Page().GetPageTextRegions(&area, page);
        return CRect(area.left, area.top, area.right, area.bottom);
    }
    CRect Box(int index) {
        const CInlineElement* e = At(index);
        return CRect(e->m_x, e->GetY(), e->m_x + e->m_nWidth, e->GetY() + e->m_nHeight);
    }

    CCharFormat m_format;

private:
    std::unique_ptr<CWordDoc> m_doc;
};

// Everything a layout leaves in the elements: kinds, measures, places, lines, break flags, the
// formats a break mark takes over and the paragraph formats marks take over, and the page count.
struct MeasuredState {
    std::vector<std::vector<int>> boxes;
    std::vector<CCharFormat> formats;
    std::vector<std::tuple<BYTE, BYTE, int, int, int>> paragraphs;
    int pages = 0;
    bool operator==(const MeasuredState&) const = default;
};

inline MeasuredState StateOf(Board& b) {
    MeasuredState state;
    for (int i = 0; i < b.Count(); ++i) {
        const CInlineElement* e = b.At(i);
        state.boxes.push_back({e->GetKind(), e->m_x, e->GetY(), e->m_nWidth, e->m_nHeight,
                               e->m_nAscent, e->GetLineTop(), e->m_nLineHeight, e->m_nSelWidth,
                               e->m_bBreakBefore});
        state.formats.push_back(e->GetFormat());
        if (IsBreakMark(e->GetKind()))
            state.paragraphs.push_back(
                static_cast<const CParagraphMark*>(e)->GetParaFormat().StoredFields());
    }
    state.pages = b.Page().GetPageCount();
    return state;
}

// The first element whose state differs, with both states, for the failure message.
inline std::string FirstDifference(const MeasuredState& a, const MeasuredState& b) {
    const auto boxText = [](const std::vector<int>& box) {
        std::string text;
        for (int v : box)
            text += " " + std::to_string(v);
        return text;
    };
    for (size_t i = 0; i < std::min(a.boxes.size(), b.boxes.size()); ++i) {
        if (a.boxes[i] != b.boxes[i] || !(a.formats[i] == b.formats[i]))
            return "element " + std::to_string(i) + ":" + boxText(a.boxes[i]) + ", size " +
                   std::to_string(a.formats[i].m_nSize) + " against" + boxText(b.boxes[i]) +
                   ", size " + std::to_string(b.formats[i].m_nSize);
    }
    return a.paragraphs != b.paragraphs ? "a paragraph format" : "the count or the pages";
}

} // namespace vzxtest
