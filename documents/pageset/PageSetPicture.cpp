// The page set's picture insertion: a picture file becomes a picture item placed below the
// selection (or the caret's paragraph), or, when it is wider than a page and the user wants
// it so, a board page of its own; the peer gets the same through the package path.
#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/Units.h"
#include "objects/items/ItemList.h"
#include "objects/pictures/ImageCompressor.h"
#include "objects/pictures/ImageItem.h"
#include "objects/pictures/ImageStore.h"
#include "objects/pictures/PictureObject.h"
#include "protocol/CmdInsertPicture.h"
#include "protocol/CmdOpenFile.h"
#include "richtext/elements/InlineElement.h"

#include <algorithm>

namespace {

// Pictures wider than this (millimetres) would not fit a standard page's text.
constexpr int kStandardPageWidthMm = 158;
// A new picture's left edge lies this far right of the first page's text region, and its top
// this far below what it is placed under (twips).
constexpr int kPictureIndent = 200;
constexpr int kPictureGap = 105;

} // namespace

BOOL CPageSet::InsertImageFile(const CString& path, const CString& displayName) {
    CVornaZxCtrl* ctrl = GetControl();
    if (!m_pDocument || !GetItemList())
        return FALSE;
    // Decoded once: its size places the item, the compressor redraws it, and the item shows it
    // unless the compressor made a new file.
    auto picture = std::make_unique<CPictureObject>();
    picture->Load(path);
    const CSize pixels = picture->GetSize();
    const int limit = m_pDocument->TwipsToPixels(MmToTwipsPt(kStandardPageWidthMm, 0).x);
    if (pixels.cx > limit && ctrl) {
        CString question;
        question.Format(u"图像文件<%s>比标准页面宽，为保证显示效果，建议按图像页的方式插入。",
                        displayName.GetString());
        const CVornaZxCtrl::Choice choice = ctrl->AskYesNoCancel(question);
        if (choice == CVornaZxCtrl::Choice::cancel)
            return FALSE;
        if (choice == CVornaZxCtrl::Choice::yes)
            return OpenPictureAsPage(ctrl, path);
    }
    const CString copy = CImageCompressor::CompressFile(path, *picture);
    if (copy != path)
        picture.reset();
    // Nothing changes here unless the peer gets the picture too.
    if (ctrl && !ctrl->CanSendPackageOf(FileSizeOf(copy))) {
        if (copy != path)
            DeleteFileForce(copy);
        return FALSE;
    }
    auto item = std::make_unique<CImageItem>(m_pDocument, GetParent(), copy, CString());
    CImageStore* store = m_pDocument->GetImageStore();
    if (CImageFileInfo* info = picture && store ? store->FindInfo(item->GetId()) : nullptr)
        info->TakePicture(std::move(picture));
    m_pageAttributes.CancelCreate();
    CImageItem* added = item.get();
    PlaceNewImageItem(pixels.cx, pixels.cy, added);
    AddItemSelected(std::move(item));
    if (ctrl && ctrl->GetEnableMode()) {
        ctrl->SendCommandAsPackage(new CCmdInsertPicture(added, copy));
        SendViewState(TRUE, FALSE);
    }
    if (copy != path)
        DeleteFileForce(copy);
    return TRUE;
}

// Both sides name the new page's pictures from the same fresh prefix.
BOOL CPageSet::OpenPictureAsPage(CVornaZxCtrl* ctrl, const CString& path) {
    if (!ctrl->CanAddPage() || !ctrl->CanSendPackageOf(FileSizeOf(path)))
        return FALSE;
    const CString name = FileNameOf(path);
    const CString prefix = NewGuidName();
    if (!ctrl->OpenNamedBoardFile(path, name, prefix))
        return FALSE;
    if (ctrl->GetEnableMode())
        ctrl->SendCommandAsPackage(new CCmdOpenFile(path, name, name, prefix));
    return TRUE;
}

void CPageSet::PlaceNewImageItem(int width, int height, CBoardItem* item) {
    auto* board = dynamic_cast<CWordPageSet*>(this);
    CPageWnd* wnd = m_pDocument ? m_pDocument->GetPageWnd() : nullptr;
    if (!board || !item)
        return;
    const CSize natural = PixelsToTwipsSizeWnd(nullptr, 1.0, width, height);
    CSize area;
    board->GetTextAreaSize(&area);
    CSize box(2 * area.cx / 3, 2 * area.cy / 3);
    if (wnd) {
        box.cx = std::min<int>(box.cx, m_pDocument->PixelsToTwips(wnd->width()));
        box.cy = std::min<int>(box.cy, m_pDocument->PixelsToTwips(wnd->height()));
    }
    CPoint origin(0, 0);
    CSize size;
    FitSizeInBox(natural.cx, natural.cy, box.cx, box.cy, &origin, &size);
    CRect text;
    board->GetPageTextRect(&text, 0);
    const int left = text.left + kPictureIndent;
    const int top = PictureTopBelow() + kPictureGap;
    item->SetRect(left, top, left + size.cx, top + size.cy);
}

// The bottom of the first selected item's bounds, else of the page-text element at the caret.
int CPageSet::PictureTopBelow() {
    CItemList* items = GetItemList();
    if (CBoardItem* selected = items ? items->GetSelectedAt(0) : nullptr) {
        CRect bound;
        selected->GetBoundRect(&bound);
        return bound.bottom;
    }
    CTextPosition caret = GetCaret();
    LiftToTopLevel(&caret);
    const CInlineElement* element = GetElement(caret.m_nIndex);
    return element ? element->GetY() + element->m_nHeight : 0;
}

void CPageSet::AddItemSelected(std::unique_ptr<CBoardItem> item) {
    CItemList* items = GetItemList();
    if (!items || !item)
        return;
    // The peer's page (CCmdInsertPicture, AddCreatedItem) lets the selection and the caret go
    // before its undo step; this side does the same, so that both steps hold the same page.
    items->ClearSelection();
    m_pageAttributes.SetActiveText(nullptr);
    SaveUndo();
    item->SetSelected(1);
    item->OnCreated();
    CBoardItem* added = item.get();
    items->Add(std::move(item));
    RelayoutItems();
    if (m_pDocument)
        m_pDocument->SetModifiedFlag();
    CPageWnd* wnd = m_pDocument ? m_pDocument->GetPageWnd() : nullptr;
    if (!wnd)
        return;
    CRect bound;
    added->GetBoundRect(&bound);
    CPoint corner;
    m_pDocument->TwipsToPixelsPt(&corner, bound.left, bound.top);
    wnd->EnsureVisible(corner.x, corner.y);
    m_pDocument->TwipsToPixelsPt(&corner, bound.right, bound.bottom);
    wnd->EnsureVisible(corner.x, corner.y);
    wnd->HideCaret();
    wnd->Refresh();
}
