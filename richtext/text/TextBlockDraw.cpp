// The caret and selection display of a text block.
#include "documents/views/PageWnd.h"
#include "objects/gdi/Dib.h"
#include "objects/gdi/Units.h"
#include "platform/DC.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/text/TextBlock.h"

#include <algorithm>

// The rich-text bitmaps live in the core library's resources.
static void InitSelectionBitmaps() {
    Q_INIT_RESOURCE(TextBitmaps);
}

namespace {

// Width in pixels of the paragraph-mark picture at scale 1.
int EndParWidth() {
    // -1 stands for not loaded yet. A failed load stores 0, so it is not tried again and a
    // selected break mark then adds no width.
    static int width = -1;
    if (width < 0) {
        InitSelectionBitmaps();
        CDib dib;
        width = dib.LoadBitmapResource(u"IDB_ENDPAR") ? dib.GetWidth() : 0;
    }
    return width;
}

} // namespace

void CTextBlock::DrawSelection(CDC* dc, double scale, int originX, int originY) {
    CPageWnd* wnd = GetPageWnd();
    CElementBlock* block = FindBlock(GetCaret());
    if (!block)
        return;
    const int count = block->GetCount();
    auto px = [&](int twips) { return TwipsToPixels(dc, scale, twips); };
    // With a selection the caret is taken away and the range inverted instead. Inverting a
    // rectangle twice restores it, so the elements of one line are gathered into one rectangle and
    // inverted once.
    if (HasSelection()) {
        if (wnd) {
            wnd->HideCaret();
            wnd->DestroyCaret();
        }
        // The caret may lie on either side of the anchor. Both ends are brought into the block: 3
        // and 20 in a block of 10 elements cover elements 3 to 9.
        const int from = std::max(std::min(GetCaret().m_nIndex, GetAnchor().m_nIndex), 0);
        const int to = std::min(std::max(GetCaret().m_nIndex, GetAnchor().m_nIndex), count);
        CRect collected;
        bool collecting = false;
        for (int i = from; i < to; ++i) {
            const CInlineElement* e = block->GetElement(i);
            CRect rect;
            rect.left = originX + px(e->m_x);
            rect.top = originY + px(e->GetLineTop());
            // The picture's width is already in pixels, so it is scaled directly and not converted
            // from twips.
            rect.right = IsBreakMark(e->GetKind())
                             ? rect.left + static_cast<int>(EndParWidth() * scale)
                             : rect.left + px(e->m_nSelWidth);
            rect.bottom = rect.top + px(e->m_nLineHeight);
            if (!collecting) {
                collected = rect;
                collecting = true;
            } else if (rect.top == collected.top) {
                collected.right = rect.right;
            } else {
                dc->InvertRect(&collected);
                collected = rect;
            }
        }
        if (collecting)
            dc->InvertRect(&collected);
        return;
    }
    const int index = GetCaret().m_nIndex;
    if (!wnd || index < 0 || index >= count)
        return;
    const CInlineElement* e = block->GetElement(index);
    wnd->HideCaret();
    wnd->DestroyCaret();
    // The caret is as high as the element it stands before, so it is made anew here. CreateCaret
    // leaves it hidden, hence ShowCaret at the end.
    wnd->CreateCaret(2, px(e->m_nHeight));
    wnd->SetCaretPos(originX + px(e->m_x), originY + px(e->GetY()));
    wnd->ShowCaret();
}
