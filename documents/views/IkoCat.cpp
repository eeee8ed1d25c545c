/*
 * Builds, lays out and paints the side pane, and hands its two commands, about and close, to the
 * main frame. Creation runs through CreateBand, which makes the close button first because its
 * measured size sets the header height that the tab, the layout and the painting share. The
 * gallery splitter goes into its tab empty; its tree and list are built once, on the first showing
 * or the first request, through the virtual BuildGallery. A resize places the children between the
 * two bands that OnDraw paints.
 */
#include "documents/views/IkoCat.h"

#include "frame/DrawExtStyle.h"
#include "frame/IkoMain.h"
#include "frame/WsGraphList.h"
#include "frame/WsGraphTree.h"
#include "objects/gdi/Dib.h"
#include "objects/gdi/PenSelector.h"
#include "platform/DC.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>

// The pane's bitmaps are compiled into the core library; referencing their initialiser keeps
// them when the library is linked statically.
static void InitPaneBitmaps() {
    Q_INIT_RESOURCE(PaneBitmaps);
}

namespace {

constexpr COLORREF kGripLight = 0xFFFFFF;
constexpr COLORREF kGripDark = 0x808080;
constexpr COLORREF kLogoKey = 0xFFFFFF;
constexpr int kTreeHeight = 100;
constexpr int kListHeight = 400;

void HorizontalLine(CDC* dc, COLORREF color, int x1, int x2, int y) {
    CPenSelector pen(dc, PS_SOLID, 1, color);
    dc->MoveTo(x1, y);
    dc->LineTo(x2, y);
    pen.Restore(dc);
}

} // namespace

CIkoCat::CIkoCat(CIkoMain* frame, QWidget* parent) : QWidget(parent), m_pMainFrame(frame) {
    // Qt does not clear the background of an opaque widget, so paintEvent must cover the whole
    // area; its filled image does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int CIkoCat::OnCreate() {
    return CreateBand();
}

int CIkoCat::CreateBand() {
    InitPaneBitmaps();
    ButtonImageSpec spec;
    spec.rect = {0, 0, 24, 24};
    spec.normal = kCloseBitmap;
    if (!m_btnClose.Create(spec, this, kCloseButtonId, QString::fromUtf16(u"关闭"), 1))
        return -1;
    m_btnClose.SetCommandHandler([this](UINT id) {
        if (id == kCloseButtonId)
            OnCloseResourceDir();
    });
    // Measured only after creation: the header is as high as the button turned out to be, and
    // OnSize and OnDraw count it as 0 until then.
    const CRect button = m_btnClose.GetWindowRect();
    m_nButtonWidth = button.Width();
    m_nHeaderHeight = button.Height();
    // The rectangle is provisional; OnSize replaces it when the pane is resized.
    if (!m_wndTab.Create(0, CRect(0, m_nHeaderHeight, 100, 100), this, kTabWndId,
                         CDrawExtTabWnd::LOCATION_TOP, TRUE))
        return -1;
    return 0;
}

int CWordCat::OnCreate() {
    if (CreateBand() != 0)
        return -1;
    m_wndGallery.setOrientation(Qt::Vertical);
    m_wndGallery.setObjectName(QString::number(kGallerySplitterId));
    m_wndGallery.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_wndTab.AddTab(&m_wndGallery, QString::fromUtf16(u"图形"), -1, TRUE);
    m_wndTab.SetTabBkColor(0, kStylePale);
    m_wndTab.SetActiveTab(0);
    return 0;
}

void CWordCat::BuildGallery() {
    auto* tree = new CWsGraphTree(&m_wndGallery);
    auto* list = new CWsGraphList(&m_wndGallery);
    // The order matters: GetBuiltGalleryList looks for the list at index 1, behind the tree.
    m_wndGallery.addWidget(tree);
    m_wndGallery.addWidget(list);
    m_wndGallery.setSizes({kTreeHeight, kListHeight});
    tree->OnCreate();
    list->OnInitialUpdate();
}

int CHtmlCat::OnCreate() {
    return CreateBand();
}

CWsGraphList* CIkoCat::GetGalleryList() {
    EnsureGallery();
    return GetBuiltGalleryList();
}

CWsGraphList* CIkoCat::GetBuiltGalleryList() const {
    // Fewer than two widgets means the gallery is not built yet, or the pane's BuildGallery adds
    // nothing; both give null.
    if (m_wndGallery.count() < 2)
        return nullptr;
    return dynamic_cast<CWsGraphList*>(m_wndGallery.widget(1));
}

CDrawExtSplitterWnd* CIkoCat::GetGallerySplitter() {
    EnsureGallery();
    return &m_wndGallery;
}

void CIkoCat::EnsureGallery() {
    if (m_bGalleryBuilt)
        return;
    // Set before the building, so that a request arriving during BuildGallery cannot start a
    // second tree and list.
    m_bGalleryBuilt = true;
    BuildGallery();
}

// The gallery is built before the pane's children are first shown, as if it had been there
// from the start.
void CIkoCat::setVisible(bool visible) {
    if (visible)
        EnsureGallery();
    QWidget::setVisible(visible);
}

void CIkoCat::OnSize(int cx, int cy) {
    // With a 24-pixel header, a pane 200 by 600 gives the tab 200 by 536 at y 24, as 40 pixels
    // stay free for the logo. The clamps keep a very small pane from giving negative sizes.
    m_btnClose.move(cx - m_nButtonWidth, 0);
    m_wndTab.setGeometry(0, m_nHeaderHeight, std::max(0, cx),
                         std::max(0, cy - m_nHeaderHeight - kLogoBandHeight));
}

void CIkoCat::OnDraw(CDC* dc) {
    const int width = this->width();
    const int height = this->height();
    const CRect header(0, 0, width, m_nHeaderHeight);
    dc->FillSolidRect(&header, kStyleBlue);
    // The grip is three light lines, each with a dark one directly below it: a 24-pixel header
    // gives m = 12, light lines at 8, 11 and 14, dark ones at 9, 12 and 15.
    const int m = (header.top + header.bottom) / 2;
    const int x2 = width - 2;
    for (int y : {m - 4, m - 1, m + 2})
        HorizontalLine(dc, kGripLight, 2, x2, y);
    for (int y : {m - 3, m, m + 3})
        HorizontalLine(dc, kGripDark, 2, x2, y);

    const CRect band(0, height - kLogoBandHeight, width, height);
    dc->FillSolidRect(&band, kStyleBlue);
    CDib logo;
    if (logo.LoadBitmapResource(u"IDB_VORNA")) {
        const int x = band.left + (band.Width() - logo.GetWidth()) / 2;
        const int y = band.top + (band.Height() - logo.GetHeight()) / 2;
        logo.DrawTransparent(dc, x, y, logo.GetWidth(), logo.GetHeight(), kLogoKey);
    }
}

void CIkoCat::OnLButtonDown(UINT, CPoint point) {
    // This must stay the same band that OnDraw fills, or clicks and picture drift apart.
    const CRect band(0, height() - kLogoBandHeight, width(), height());
    if (band.PtInRect(point) && m_pMainFrame)
        m_pMainFrame->OnCommand(kAboutCommand);
}

void CIkoCat::OnCloseResourceDir() {
    if (m_pMainFrame)
        m_pMainFrame->HideResourceDir();
}

void CIkoCat::paintEvent(QPaintEvent*) {
    QImage image(size(), QImage::Format_RGB32);
    image.fill(StylePale());
    CDC dc;
    // The image is detached again before the painter reads it, and it outlives its use by the
    // device context.
    dc.AttachImage(&image);
    OnDraw(&dc);
    dc.DetachImage();
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

void CIkoCat::resizeEvent(QResizeEvent*) {
    OnSize(width(), height());
}

void CIkoCat::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = event->position().toPoint();
    OnLButtonDown(0, CPoint(p.x(), p.y()));
}
