// Text boxes for the tests: a box made as the creation tracker makes one, with its text.
#pragma once

#include "../shapes/PageFixture.h"

#include "objects/boxes/TextBoxItem.h"
#include "richtext/text/BoxTextBlock.h"

#include <memory>

namespace vzxtest {

// A box dragged from (left, top) to (right, bottom) pixels, of the frame kind, with an empty
// centred text laid out in its text rectangle, as the creation tracker finishes one.
inline std::unique_ptr<CTextBoxItem> MakeTextBox(TestDoc& doc, WORD kind, CRect drag) {
    auto box = std::make_unique<CTextBoxItem>(&doc, &doc.List());
    CPointList input;
    input.Add(drag.left, drag.top);
    input.Add(drag.right, drag.bottom);
    box->SetPointsFromInput(&input);
    const CRect text = box->GetTextRect();
    box->SetText(std::make_unique<CBoxTextBlock>(&doc, box.get(), CBoxTextBlock::typeTextBox,
                                                 text.Width(), text.Height(), 3));
    box->AlignText();
    box->SetFrameKindValue(kind);
    box->SetFrameKind();
    return box;
}

inline CBoxTextBlock* BoxText(CTextBoxItem& box) {
    return static_cast<CBoxTextBlock*>(box.GetText());
}

} // namespace vzxtest
