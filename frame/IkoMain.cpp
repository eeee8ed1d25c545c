/*
 * Runs the window of one document: it builds the side pane, the view and the toolbars, routes
 * commands and keeps the bars' states current. SetDocument comes first and gives the frame
 * ownership; LoadFrame then creates the content, whose view and main toolbar depend on whether the
 * document is a board or a web page. Accelerators and posted commands meet in OnCommand, which
 * asks for the command's state and passes enabled ones to OnCmdMsg. Pen tools, widths and colours
 * live in the owning control, so the frame's getters read them there. A repeating timer refreshes
 * the bars.
 */
#include "frame/IkoMain.h"
#include "frame/CommandIds.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/HtmlInkWnd.h"
#include "documents/views/HtmlViewExt.h"
#include "documents/views/IkoCat.h"
#include "documents/views/WordPageWnd.h"
#include "documents/views/WordView.h"
#include "frame/ColorGridDlg.h"
#include "frame/DrawExtButtons.h"
#include "platform/Clipboard.h"
#include "resources/Toolbars.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <optional>

namespace {

const auto kFrameCommandEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// A command id posted to the frame, as a toolbar button or menu item posts it.
class CFrameCommandEvent : public QEvent {
public:
    explicit CFrameCommandEvent(UINT id) : QEvent(kFrameCommandEvent), m_nId(id) {}
    UINT m_nId;
};

// The pen record of the web pages.
constexpr int kWebPenRecord = 4;

void SetUpBar(CDrawExtToolBar& bar, const QString& caption, CIkoMain* target) {
    bar.setWindowTitle(caption);
    bar.SetTarget(target);
}

} // namespace

CIkoMain::CIkoMain()
    : m_cfRemoteText(RegisterClipboardFormat(u"IKOBOARD-REMOTE-TEXT")),
      m_cfRemoteBlock(RegisterClipboardFormat(u"IKOBOARD-REMOTE-BLOCK")),
      m_cfRemoteUnit(RegisterClipboardFormat(u"IKOBOARD-REMOTE-UNIT")),
      m_cfRtf(RegisterClipboardFormat(u"Rich Text Format")),
      m_pickColor(
          [this](COLORREF* color, CPoint at) { return CColorGridDlg::Pick(color, at, this); }) {
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    // The side-pane and full-screen commands get two entries: one runs the command, the other sets
    // its enabled and checked state, which OnCommand asks for before it runs anything.
    MapCommand(ID_VIEW_RESOURCEDIR, [this](UINT) { OnViewResourceDir(); });
    MapUpdateCommandUI(ID_VIEW_RESOURCEDIR, [this](CCmdUI* ui) { OnUpdateViewResourceDir(ui); });
    MapCommand(ID_VIEW_FULLSCREEN, [this](UINT) { OnViewFullScreen(); });
    MapUpdateCommandUI(ID_VIEW_FULLSCREEN, [this](CCmdUI* ui) { OnUpdateViewFullScreen(ui); });
    MapPenCommands();
    MapInsertCommands();
    MapItemCommands();
    MapClipboardCommands();
    MapEditCommands();
    MapFormatCommands();
    MapWebCommands();
}

// The board's own clipboard data cannot outlive the pages it came from; plain text, pictures
// and RTF stay.
CIkoMain::~CIkoMain() {
    KillRefreshTimer();
    // The overlay must not keep serving a frame that is gone.
    if (CHtmlInkWnd* overlay = m_pOwnerCtrl ? m_pOwnerCtrl->m_pInkWnd.data() : nullptr;
        overlay && overlay->GetMainFrame() == this) {
        overlay->SetMainFrame(nullptr);
        overlay->hide();
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QClipboard* clipboard = app->clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
        if (data) {
            for (UINT format : {m_cfRemoteText, m_cfRemoteBlock, m_cfRemoteUnit}) {
                if (data->hasFormat(ClipboardMimeType(format))) {
                    // clear() drops the mime data that data points to, so the loop must not test
                    // another format after it. One board format is enough to empty the whole
                    // clipboard, with any plain text stored beside it.
                    clipboard->clear();
                    break;
                }
            }
        }
    }
    delete m_pDocument;
    m_pDocument = nullptr;
}

// Takes ownership: the previous document is deleted, unless the same one is set again, and null
// just drops it. A new document is told its frame here.
void CIkoMain::SetDocument(CIkoDoc* document) {
    if (m_pDocument != document)
        delete m_pDocument;
    m_pDocument = document;
    if (m_pDocument)
        m_pDocument->SetMainFrame(this);
}

// The document has to be set before this call: OnCreateClient fails without one, and the result is
// then FALSE.
BOOL CIkoMain::LoadFrame(UINT resourceId, QWidget* parent) {
    if (resourceId != kResourceId)
        return FALSE;
    setParent(parent);
    setObjectName(QStringLiteral("IkoMain%1").arg(resourceId));
    return OnCreate() == 0 ? TRUE : FALSE;
}

int CIkoMain::OnCreate() {
    // Comes first because it checks that there is a document, which the next step uses unchecked.
    if (!OnCreateClient())
        return -1;
    const bool board = m_pDocument->IsWordDoc();
    CDrawExtToolBar& main = board ? m_wndToolBar : HtmlBar();
    const UINT mainResource = board ? IDR_BOARDBAR : IDR_HTMLBAR;
    if (!main.LoadToolBar(mainResource))
        return -1;
    OnToolbarReset(mainResource);
    SetUpBar(main, QStringLiteral("常用工具栏"), this);

    // The main toolbar docks at the top (below the hidden menu bar), the splitter fills the rest.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(&main);
    column->addWidget(&m_wndSplitter, 1);
    if (!board)
        m_wndToolBar.hide();
    SetRefreshTimer();
    return 0;
}

// The splitter: the side pane in column 0 and the document's view in column 1. A web page's
// side pane is narrow, and its view makes the control's overlay or takes it over.
BOOL CIkoMain::OnCreateClient() {
    if (!m_pDocument)
        return FALSE;
    m_wndSplitter.setParent(this);
    m_wndSplitter.setObjectName(QStringLiteral("59648"));
    if (m_pDocument->IsHtmlDoc()) {
        auto* view = new CHtmlViewExt(this);
        if (!AddPanes(new CHtmlCat(this), view, 10))
            return FALSE;
        m_pHtmlView = view;
        return view->OnCreate() == 0;
    }
    if (!m_pDocument->IsWordDoc())
        return FALSE;
    auto* view = new CWordView(this);
    if (!AddPanes(new CWordCat(this), view, 200))
        return FALSE;
    m_pWordView = view;
    view->OnInitialUpdate();
    return TRUE;
}

// Adds the side pane and then the view, since the order of adding gives the splitter's columns. If
// the pane fails, the view is deleted here and the active view stays unset, so the caller must not
// use its pointer any more.
BOOL CIkoMain::AddPanes(CIkoCat* cat, CIkoView* view, int catWidth) {
    m_wndSplitter.addWidget(cat);
    if (cat->OnCreate() != 0) {
        delete view;
        return FALSE;
    }
    m_wndSplitter.addWidget(view);
    m_wndSplitter.setStretchFactor(1, 1);
    // Qt shares out the real width in the proportion of these numbers: 10 to 200 for a web page,
    // 200 to 200 for a board.
    m_wndSplitter.setSizes({catWidth, 200});
    m_pCatView = cat;
    m_pActiveView = view;
    return TRUE;
}

// The pen panel is made when it is first needed: most frames never show it. It floats over the
// page in a small window of its own (pen drawing mode places it), so it never narrows the page.
CDrawExtPenBar& CIkoMain::PenBar() {
    if (!m_pPenBar) {
        // OnToolbarReset works on m_pPenBar directly, so the pointer is set before it is called.
        m_pPenBar = std::make_unique<CDrawExtPenBar>();
        m_pPenBar->LoadToolBar(IDR_PENBAR);
        OnToolbarReset(IDR_PENBAR);
        SetUpBar(*m_pPenBar, QStringLiteral("笔操作面板"), this);
        // Qt::Tool keeps the panel a window of its own although the frame is its parent; a plain
        // setParent would make it a child inside the frame.
        m_pPenBar->setParent(this, Qt::Tool);
        m_pPenBar->hide();
    }
    return *m_pPenBar;
}

// A board's frame never shows the web page's bar: it is made only when asked for.
CDrawExtHtmlBar& CIkoMain::HtmlBar() {
    if (!m_pHtmlBar)
        m_pHtmlBar = std::make_unique<CDrawExtHtmlBar>();
    return *m_pHtmlBar;
}

BOOL CIkoMain::IsPenPanelShown() const {
    // Tests the pointer rather than calling PenBar(), which would build the panel just to ask.
    return m_pPenBar && m_pPenBar->isVisible();
}

void CIkoMain::OnToolbarReset(UINT resourceId) {
    // There are two routes: frameTarget goes through this frame's OnCommand with its check of the
    // state, while controlTarget hands the id straight to the control and does nothing without
    // one.
    auto frameTarget = [this](UINT id) { OnCommand(id); };
    auto controlTarget = [this](UINT id) {
        if (m_pOwnerCtrl)
            m_pOwnerCtrl->OnCommand(id, nullptr);
    };
    if (resourceId == IDR_PENBAR) {
        for (UINT id : {33013u, 33014u})
            m_pPenBar->ReplaceButton(id, new CDrawExtPenColorButton(id));
        m_pPenBar->ReplaceButton(33015, new CDrawExtPenWidthButton(33015));
        return;
    }
    if (resourceId != IDR_BOARDBAR && resourceId != IDR_HTMLBAR)
        return;
    CDrawExtToolBar& bar = resourceId == IDR_BOARDBAR ? m_wndToolBar : HtmlBar();
    bar.ReplaceButton(ID_NEW_PAGE,
                      new CDrawExtMenuButton(ID_NEW_PAGE, IDR_COLORMENU, QStringLiteral("插入新页"),
                                             controlTarget, ID_PAGE_MENU));
    if (resourceId == IDR_BOARDBAR) {
        bar.ReplaceButton(34041,
                          new CDrawExtColorButton(34041, IDR_COLORMENU, QStringLiteral("颜色"),
                                                  frameTarget, ID_CHAR_COLOR_PICK));
        bar.ReplaceButton(51040,
                          new CDrawExtColorButton(51040, IDR_COLORMENU, QStringLiteral("颜色"),
                                                  frameTarget, ID_LINE_COLOR_PICK));
        bar.ReplaceButton(51043,
                          new CDrawExtColorButton(51043, IDR_COLORMENU, QStringLiteral("填充颜色"),
                                                  frameTarget, ID_FILL_PICK));
        return;
    }
    for (UINT id : {33030u, 33031u})
        bar.ReplaceButton(id, new CDrawExtPenColorButton(id));
    bar.ReplaceButton(33034, new CDrawExtPenWidthButton(33034));
    HtmlBar().SetOwnerFrame(this);
}

void CIkoMain::OnDestroy() {
    KillRefreshTimer();
    if (m_pPenBar)
        m_pPenBar->SetOwnerFrame(nullptr);
}

// The control's own commands (the document menu and its entries) come last: the frame's
// toolbar and its accelerators reach them too. A command's scroll positions follow it to the
// peer (CWordView::RatioHold).
BOOL CIkoMain::OnCmdMsg(UINT id, Msg msg, CCmdUI* ui) {
    // The optional keeps the hold alive until the function returns, so it spans the whole
    // dispatch; update queries do without it.
    std::optional<CWordView::RatioHold> hold;
    if (msg == Msg::command)
        hold.emplace(m_pWordView);
    // The first handler to return TRUE ends the search, so the frame can override the active view,
    // the view the document, and the document the control.
    if (DispatchOwn(id, msg, ui))
        return TRUE;
    if (m_pActiveView && m_pActiveView->OnCmdMsg(id, msg, ui))
        return TRUE;
    if (m_pDocument && m_pDocument->OnCmdMsg(id, msg, ui))
        return TRUE;
    return m_pOwnerCtrl && m_pOwnerCtrl->OnCmdMsg(id, msg, ui);
}

BOOL CIkoMain::OnCommand(UINT id) {
    // The update handlers are asked for the state first, so a posted command or a key press cannot
    // run what they disable. A disabled command returns TRUE: it counts as handled and nothing
    // happens.
    CCmdUI state(id);
    state.DoUpdate(this, FALSE);
    if (!state.m_bEnabled)
        return TRUE;
    return OnCmdMsg(id, Msg::command, nullptr);
}

void CIkoMain::PostCommand(UINT id) {
    // The command runs from the event loop, after the caller has returned. Qt deletes the event,
    // and drops it if the frame goes first.
    QCoreApplication::postEvent(this, new CFrameCommandEvent(id));
}

BOOL CIkoMain::PreTranslateMessage(QKeyEvent* event) {
    // Other modifiers are masked out, since Qt adds the keypad flag to numeric-pad keys and the
    // exact comparison below would then fail.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    for (const AcceleratorEntry& entry : GetAccelerators(kResourceId)) {
        if (entry.key == event->key() && entry.modifiers == modifiers) {
            OnCommand(entry.id);
            return TRUE;
        }
    }
    return FALSE;
}

bool CIkoMain::event(QEvent* event) {
    if (event->type() == kFrameCommandEvent) {
        OnCommand(static_cast<CFrameCommandEvent*>(event)->m_nId);
        return true;
    }
    return QWidget::event(event);
}

CPageSet* CIkoMain::GetActivePageSet() const {
    return m_pDocument ? m_pDocument->GetPageSet() : nullptr;
}

CPageAttributes* CIkoMain::GetPageAttributes() const {
    CPageSet* pageSet = GetActivePageSet();
    return pageSet ? pageSet->GetPageAttributes() : nullptr;
}

CPageWnd* CIkoMain::GetActivePageWnd() const {
    // A web page draws on the control's single overlay, a board on the page of its own view;
    // without either the result is null.
    if (m_pHtmlView)
        return m_pOwnerCtrl ? m_pOwnerCtrl->m_pInkWnd.data() : nullptr;
    return m_pWordView ? m_pWordView->GetPageWnd() : nullptr;
}

CDrawExtMenuBar* CIkoMain::GetMenuBar() {
    if (m_pMenuBar)
        return m_pMenuBar.get();
    m_pMenuBar = std::make_unique<CDrawExtMenuBar>(this);
    m_pMenuBar->hide();
    m_pMenuBar->LoadMenu(IDR_FRAME);
    m_pMenuBar->SetTarget(this);
    m_pMenuBar->setWindowTitle(QStringLiteral("Vorna Remote Presentation"));
    // Before OnCreate there is no layout, and the bar then stays outside it. Otherwise it goes in
    // at index 0, above the toolbar, still hidden.
    if (auto* column = qobject_cast<QBoxLayout*>(layout()))
        column->insertWidget(0, m_pMenuBar.get());
    return m_pMenuBar.get();
}

CDrawExtToolBar* CIkoMain::GetMainToolBar() {
    if (m_pDocument && m_pDocument->IsHtmlDoc())
        return &HtmlBar();
    return &m_wndToolBar;
}

BOOL CIkoMain::IsControlEnabled() const {
    return m_pOwnerCtrl ? m_pOwnerCtrl->GetEnableMode() : FALSE;
}

int CIkoMain::GetShowDimensions() const {
    return m_pOwnerCtrl ? m_pOwnerCtrl->m_bShowDimensions : 1;
}

// The two documents define the mode differently: a web page is in pen mode by its tool, pencil or
// eraser, a board by its pen panel being visible, whatever tool is selected.
BOOL CIkoMain::IsPenMode() const {
    if (m_pDocument && m_pDocument->IsHtmlDoc())
        return m_pOwnerCtrl &&
               (m_pOwnerCtrl->m_nWebPenTool == kPencil || m_pOwnerCtrl->m_nWebPenTool == kEraser);
    return IsPenPanelShown();
}

BOOL CIkoMain::IsDrawPenTool() const {
    if (!m_pOwnerCtrl)
        return FALSE;
    if (m_pDocument && m_pDocument->IsHtmlDoc())
        return m_pOwnerCtrl->m_nWebPenTool == kPencil;
    return m_pOwnerCtrl->m_nPenTool == kPencil || m_pOwnerCtrl->m_nPenTool == kTransparentPen;
}

BOOL CIkoMain::IsEraserTool() const {
    if (!m_pOwnerCtrl)
        return FALSE;
    if (m_pDocument && m_pDocument->IsHtmlDoc())
        return m_pOwnerCtrl->m_nWebPenTool == kEraser;
    return m_pOwnerCtrl->m_nPenTool == kEraser;
}

BOOL CIkoMain::IsRecognitionOn() const {
    return m_pOwnerCtrl && m_pOwnerCtrl->m_bRecognize;
}

int CIkoMain::GetPenTool() const {
    if (m_pDocument && m_pDocument->IsHtmlDoc())
        return kPencil;
    return m_pOwnerCtrl ? m_pOwnerCtrl->m_nPenTool : kPencil;
}

const CPenSetting* CIkoMain::GetActivePen() const {
    if (!m_pOwnerCtrl)
        return nullptr;
    // On a board the tool number is itself the index of the pen's record; a web page uses record
    // 4. A number outside 0 to 16 gives null, and GetPenWidth and GetPenColor then fall back to 1
    // and 0.
    const int record = m_pDocument && m_pDocument->IsHtmlDoc() ? kWebPenRecord : GetPenTool();
    return record >= 0 && record < 17 ? &m_pOwnerCtrl->m_aPenSettings[record] : nullptr;
}

int CIkoMain::GetPenWidth() const {
    const CPenSetting* pen = GetActivePen();
    return pen ? pen->nWidth : 1;
}

COLORREF CIkoMain::GetPenColor() const {
    const CPenSetting* pen = GetActivePen();
    if (!pen)
        return 0;
    return pen->nSlot == 1 ? pen->crColor2 : pen->crColor1;
}

void CIkoMain::SetPenWidth(int width) {
    // The pointer leads into the control's own array, so the width is changed there and also holds
    // for other frames of that control that use the same record.
    if (auto* pen = const_cast<CPenSetting*>(GetActivePen()))
        pen->nWidth = width;
    ReactivateControl();
}

void CIkoMain::ReactivateControl() {
    if (m_pOwnerCtrl && m_pOwnerCtrl->GetEnableMode())
        m_pOwnerCtrl->Activate();
}

// The control's single overlay always serves the web frame that is shown.
void CIkoMain::ShowFrame(int nCmdShow) {
    setVisible(nCmdShow != SW_HIDE);
    CHtmlInkWnd* overlay = m_pOwnerCtrl ? m_pOwnerCtrl->m_pInkWnd.data() : nullptr;
    if (!m_pHtmlView || !overlay)
        return;
    if (nCmdShow == SW_HIDE) {
        // When the next frame is shown before this one is hidden, the overlay already belongs to
        // it and has to stay visible.
        if (overlay->GetMainFrame() == this)
            overlay->hide();
        return;
    }
    overlay->SetMainFrame(this);
    m_pHtmlView->SyncInkWnd(TRUE);
    overlay->raise();
    overlay->show();
    overlay->Refresh();
}

void CIkoMain::SetRefreshTimer() {
    // Stops a running timer first, or its id would be overwritten and it could not be stopped any
    // more.
    KillRefreshTimer();
    m_nTimer = startTimer(kRefreshMilliseconds);
}

void CIkoMain::KillRefreshTimer() {
    if (m_nTimer)
        killTimer(m_nTimer);
    m_nTimer = 0;
}

void CIkoMain::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_nTimer)
        OnTimer(kRefreshTimerId);
    else
        QWidget::timerEvent(event);
}

// The timer stops while it works, so that a nested loop inside an update cannot run it again.
void CIkoMain::OnTimer(UINT id) {
    if (id != kRefreshTimerId)
        return;
    KillRefreshTimer();
    UpdateBars();
    SetRefreshTimer();
}

void CIkoMain::UpdateBars() {
    CDrawExtToolBar* main = GetMainToolBar();
    main->OnUpdateCmdUI(this, TRUE);
    main->UpdateHoverTip();
    if (IsPenPanelShown()) {
        m_pPenBar->OnUpdateCmdUI(this, TRUE);
        m_pPenBar->UpdateHoverTip();
    }
    if (m_pHtmlView)
        m_pHtmlView->SyncInkWnd(FALSE);
}

void CIkoMain::HideResourceDir() {
    // ToggleColumn flips the pane, so without this test a hidden pane would be shown.
    if (!IsResourceDirShown())
        return;
    // Commands go to m_pActiveView, so a board's page view takes that place before the side pane
    // disappears.
    if (m_pWordView)
        m_pActiveView = m_pWordView;
    m_wndSplitter.ToggleColumn(0);
}

void CIkoMain::HidePenPanel() {
    if (IsPenPanelShown())
        m_pPenBar->hide();
}

void CIkoMain::LeavePenMode() {
    // Only a board leaves the mode this way; on a web page it hangs on the tool, which hiding a
    // panel would not change.
    if (m_pDocument && !m_pDocument->IsHtmlDoc() && IsPenMode())
        HidePenPanel();
}

// The side pane shows and hides on this side only.
void CIkoMain::OnViewResourceDir() {
    if (m_pWordView)
        m_pActiveView = m_pWordView;
    m_wndSplitter.ToggleColumn(0);
}

void CIkoMain::OnUpdateViewResourceDir(CCmdUI* ui) {
    const BOOL enabled = IsControlEnabled();
    ui->Enable(enabled);
    // A disabled command shows no check mark even while the pane is visible.
    ui->SetCheck(enabled && IsResourceDirShown() ? 1 : 0);
}

// Full screen switches on both sides: the control sends its own command to the peer.
void CIkoMain::OnViewFullScreen() {
    if (m_pOwnerCtrl)
        m_pOwnerCtrl->ToggleFullScreen();
}

void CIkoMain::OnUpdateViewFullScreen(CCmdUI* ui) {
    ui->Enable(IsControlEnabled());
    ui->SetCheck(m_pOwnerCtrl && m_pOwnerCtrl->IsFullScreen() ? 1 : 0);
}
