/*
 * Links page objects to the frame and control that show their document, converts between twips and
 * screen pixels, and runs dialogs for them. The frame pointer is the root: view, control and page
 * window are looked up through it on each call, so a document without a frame answers with
 * defaults or null. The conversions combine the page set's scale with a dpi value read once. The
 * table dialogs pass through RunDialog, which keeps the control inactive meanwhile, and table
 * commands leave through the control.
 */
#include "documents/document/IkoDoc.h"

#include "control/VornaZxCtrl.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "frame/SplitCellDlg.h"
#include "frame/TableBorderDlg.h"
#include "objects/gdi/Units.h"
#include "objects/pictures/ImageStore.h"
#include "protocol/CmdTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kTwipsPerInch = 1440.0;

} // namespace

CIkoDoc::CIkoDoc() {
    CreateImageStore();
}

// Defined here because the header only declares CImageStore, and unique_ptr needs the complete
// type to delete it.
CIkoDoc::~CIkoDoc() = default;

// The image store is built here, with the document, and destroyed with it (each entry
// deleting its private copy).
void CIkoDoc::CreateImageStore() {
    m_pImageStore = std::make_unique<CImageStore>();
}

BOOL CIkoDoc::HoldsOperatingRight() const {
    return m_pMainFrame ? m_pMainFrame->IsControlEnabled() : FALSE;
}

void CIkoDoc::ReactivateControl() const {
    if (m_pMainFrame)
        m_pMainFrame->ReactivateControl();
}

BOOL CIkoDoc::ShowsDimensions() const {
    return !m_pMainFrame || m_pMainFrame->GetShowDimensions() != 0;
}

// On FALSE the caller's struct is left untouched, so its own values stand. The styles are cast
// between short and WORD: -1 becomes 65535 here and -1 again in SetDrawingAttributes.
BOOL CIkoDoc::GetDrawingAttributes(DrawingAttributes* out) const {
    if (!m_pMainFrame)
        return FALSE;
    out->lineStyle = static_cast<WORD>(m_pMainFrame->m_nLineStyle);
    out->lineColor = m_pMainFrame->m_crLineColor;
    out->fillStyle = static_cast<WORD>(m_pMainFrame->m_nFillStyle);
    out->fillColor = m_pMainFrame->m_crFillColor;
    return TRUE;
}

BOOL CIkoDoc::SetDrawingAttributes(const DrawingAttributes& attributes) {
    if (!m_pMainFrame)
        return FALSE;
    m_pMainFrame->m_nLineStyle = static_cast<short>(attributes.lineStyle);
    m_pMainFrame->m_crLineColor = attributes.lineColor;
    m_pMainFrame->m_nFillStyle = static_cast<short>(attributes.fillStyle);
    m_pMainFrame->m_crFillColor = attributes.fillColor;
    return TRUE;
}

BOOL CIkoDoc::EditFigureProperties(CString /*title*/, BYTE* /*wrap*/) {
    return FALSE;
}

BOOL CIkoDoc::EditTableProperties(CString /*title*/, BYTE* /*wrap*/, CString* /*caption*/) {
    return FALSE;
}

CWordView* CIkoDoc::GetWordView() const {
    return m_pMainFrame ? m_pMainFrame->GetWordView() : nullptr;
}

int CIkoDoc::RunDialog(CDrawExtDialog* dialog) const {
    CVornaZxCtrl* ctrl = GetControl();
    // The same control pointer serves both calls, so the control made inactive here is the one
    // made active again, whatever the dialog returned.
    if (ctrl)
        ctrl->SetActiveState(FALSE);
    // setParent with flags replaces the window flags, so the dialog's own are passed on;
    // Qt::Dialog keeps it a separate window instead of a child drawn inside the frame.
    if (m_pMainFrame)
        dialog->setParent(m_pMainFrame, dialog->windowFlags() | Qt::Dialog);
    const int result = dialog->DoModal();
    if (ctrl)
        ctrl->SetActiveState(TRUE);
    return result;
}

// The dialog starts without a parent, since RunDialog attaches it to the frame. On cancel rows and
// columns keep the caller's values.
BOOL CIkoDoc::RunSplitCellDialog(const std::vector<WORD>& rowChoices,
                                 const std::vector<WORD>& columnChoices, int* rows, int* columns) {
    CSplitCellDlg dialog(nullptr);
    dialog.SetRowChoices(rowChoices);
    dialog.SetColumnChoices(columnChoices);
    if (RunDialog(&dialog) != IDOK)
        return FALSE;
    *rows = dialog.m_nRows;
    *columns = dialog.m_nColumns;
    return TRUE;
}

BOOL CIkoDoc::RunTableBorderDialog(CBorderSet* borders) {
    CTableBorderDlg dialog(nullptr);
    // The dialog edits a copy, so cancelling leaves the caller's borders as they were.
    dialog.m_borders = *borders;
    if (RunDialog(&dialog) != IDOK)
        return FALSE;
    *borders = dialog.m_borders;
    return TRUE;
}

// The control queues them only while this side holds the operating right.
void CIkoDoc::SendTableSplit(int rows, int columns) {
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(new CCmdSplitCell(rows, columns));
}

void CIkoDoc::SendTableBorders(const CBorderSet& borders) {
    if (CVornaZxCtrl* ctrl = GetControl())
        ctrl->SendCommand(new CCmdTableBorders(borders));
}

CPageWnd* CIkoDoc::GetPageWnd() const {
    if (CWordView* view = GetWordView())
        return view->GetPageWnd();
    // A web page's window is the control's overlay, while it serves this page.
    CPageWnd* overlay = m_pMainFrame ? m_pMainFrame->GetActivePageWnd() : nullptr;
    // The overlay may be serving another frame's page; it counts as this document's window only
    // when its frame is this one.
    return overlay && overlay->GetMainFrame() == m_pMainFrame ? overlay : nullptr;
}

CVornaZxCtrl* CIkoDoc::GetControl() const {
    return m_pMainFrame ? m_pMainFrame->GetOwnerCtrl() : nullptr;
}

CPageAttributes* CIkoDoc::GetPageAttributes() {
    CPageSet* pageSet = GetPageSet();
    return pageSet ? pageSet->GetPageAttributes() : nullptr;
}

// PixelsToTwips divides by this value, so the page attributes must never hold a scale of 0.
double CIkoDoc::GetScale() {
    const CPageAttributes* attributes = GetPageAttributes();
    return attributes ? attributes->m_dScale : 1.0;
}

int CIkoDoc::GetDesktopDpi() {
    if (m_nDesktopDpi == 0)
        m_nDesktopDpi = GetScreenDpi();
    return m_nDesktopDpi;
}

// At 96 dpi and scale 1.0, 100 pixels give 100 / 1.0 * 1440 / 96 = 1500 twips; at scale 2.0 they
// give 750.
int CIkoDoc::PixelsToTwips(int pixels) {
    return TruncateToInt(pixels / GetScale() * kTwipsPerInch / GetDesktopDpi());
}

CPoint* CIkoDoc::PixelsToTwipsPt(CPoint* out, int x, int y) {
    out->SetPoint(PixelsToTwips(x), PixelsToTwips(y));
    return out;
}

CRect* CIkoDoc::PixelsToTwipsRect(CRect* out, int left, int top, int right, int bottom) {
    out->SetRect(PixelsToTwips(left), PixelsToTwips(top), PixelsToTwips(right),
                 PixelsToTwips(bottom));
    return out;
}

// Truncation makes a round trip lossy: at 96 dpi and scale 1.0, 100 twips are 6.67 pixels and
// become 6, which convert back to 90 twips.
int CIkoDoc::TwipsToPixels(int twips) {
    return TruncateToInt(twips * GetScale() * GetDesktopDpi() / kTwipsPerInch);
}

CPoint* CIkoDoc::TwipsToPixelsPt(CPoint* out, int x, int y) {
    out->SetPoint(TwipsToPixels(x), TwipsToPixels(y));
    return out;
}

CRect* CIkoDoc::TwipsToPixelsRect(CRect* out, int left, int top, int right, int bottom) {
    out->SetRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(right),
                 TwipsToPixels(bottom));
    return out;
}

CSize* CIkoDoc::GetPageSize(CSize* out) const {
    out->cx = m_nPageWidth;
    out->cy = m_nPageHeight;
    return out;
}

BOOL CIkoDoc::ExportRtf(const CString&) {
    return FALSE;
}

BOOL CIkoDoc::ExportHtml(const CString&, const CString&) {
    return FALSE;
}

BOOL CIkoDoc::ExportPdf(const CString&) {
    return FALSE;
}

// Red and blue change places and green stays: 0xFFCF0F becomes 0x0FCFFF.
int CIkoDoc::ColorRefToRgb(COLORREF color) {
    return static_cast<int>(((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF));
}

BOOL CIkoDoc::ConfirmClose() {
    if (!m_bModified || IsHtmlDoc())
        return TRUE;
    CString question;
    question.Format(u"文件<%s>有修改，没有保存，关闭文件吗?", m_strName.GetString());
    CVornaZxCtrl* ctrl = GetControl();
    // Without a control nobody can be asked, so a modified document refuses to close.
    return ctrl ? ctrl->AskYesNo(question) : FALSE;
}

void CIkoDoc::SetPathAndTitle(const CString& path, const CString& title) {
    if (!IsWordDoc()) {
        m_strName = title;
        m_strPathName = path;
        return;
    }
    if (!path.IsEmpty()) {
        // The later of the two separators ends the folder part: in "C:\docs/plan.doc" it is at
        // index 7, and the name is "plan.doc". With no separator both searches give -1 and the
        // whole path is the name.
        const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
        m_strName = path.Mid(slash + 1);
        m_strPathName = path;
        return;
    }
    const CFrameList* frames = nullptr;
    if (m_pMainFrame && m_pMainFrame->GetOwnerCtrl())
        frames = m_pMainFrame->GetOwnerCtrl()->GetFrameList();
    m_strName.Format(u"文档文件%d", frames ? frames->GetNameCounter() : 0);
}
