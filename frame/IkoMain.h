// CIkoMain: the inner frame of one page. It owns the page's document, a hidden menu bar, the
// main toolbar (board or web), the pen panel and a one-row splitter with the side pane on the
// left and the document's view on the right. It routes command ids (its own handlers, then the
// active view's, then the document's), refreshes its bars every 200 ms while it is the shown
// page, holds the current drawing attributes of new shapes, and is the way from the page's
// objects to the control.
#pragma once

#include "frame/DrawExtBars.h"
#include "frame/DrawExtSplitterWnd.h"
#include "platform/CmdTarget.h"
#include "platform/Point.h"
#include "platform/Types.h"

#include <QWidget>

#include <functional>
#include <memory>

class CHtmlDoc;
class CHtmlViewExt;
class CIkoCat;
class CIkoDoc;
class CIkoView;
class CPageAttributes;
struct CPenSetting;
class CPageSet;
class CPageWnd;
class CVornaZxCtrl;
class CWordView;
class QKeyEvent;

inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOW = 5;
// The frame's pen-drawing-mode command, also posted by the pen panel's show and hide requests.
inline constexpr UINT kPenModeCommand = 32785;

class CIkoMain : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    // The resource the frame is loaded from (menu, accelerators, icon).
    static constexpr UINT kResourceId = 613;
    // The refresh timer's id and period.
    static constexpr UINT kRefreshTimerId = 1000;
    static constexpr int kRefreshMilliseconds = 200;
    // Pen tool codes.
    static constexpr WORD kPencil = 1;
    static constexpr WORD kTransparentPen = 4;
    static constexpr WORD kEraser = 16;

    CIkoMain();
    ~CIkoMain() override;

    // A new web frame of the control showing the document (owned by the frame from then on):
    // loaded, a child of the container and sized to it, not yet in the frame list and not
    // shown. Null, with the document deleted, when the frame cannot be built.
    static CIkoMain* CreateWebFrame(CVornaZxCtrl* ctrl, CHtmlDoc* document);

    void SetOwnerCtrl(CVornaZxCtrl* ctrl) { m_pOwnerCtrl = ctrl; }
    // Takes ownership; a document attached before is deleted. Called before LoadFrame: the
    // bars and panes depend on the document's kind.
    void SetDocument(CIkoDoc* document);
    // Builds the frame's window from its resource as a child of parent: splitter and view,
    // bars, refresh timer. FALSE, with nothing shown, when a step fails.
    BOOL LoadFrame(UINT resourceId, QWidget* parent);
    // The frame's own destroy handling, run before the frame list deletes it.
    void OnDestroy();

    // Command routing: the frame's handlers first, then the active view's, then the
    // document's.
    BOOL OnCmdMsg(UINT id, Msg msg, CCmdUI* ui) override;
    // A command as a click or an accelerator gives it: dropped when its update handler
    // disables it; FALSE when nothing handled it.
    BOOL OnCommand(UINT id);
    // The same, later: the id is posted to the frame and routed when the event arrives.
    void PostCommand(UINT id);
    // Keys: the frame's accelerators; TRUE when one matched and its command was routed.
    BOOL PreTranslateMessage(QKeyEvent* event);

    CVornaZxCtrl* GetOwnerCtrl() const { return m_pOwnerCtrl; }
    CIkoDoc* GetDocument() const { return m_pDocument; }
    CPageSet* GetActivePageSet() const;
    // The active page set of a board page; null on a web page.
    CPageSet* GetBoardPageSet() const;
    CPageAttributes* GetPageAttributes() const;
    CWordView* GetWordView() const { return m_pWordView; }
    CHtmlViewExt* GetHtmlView() const { return m_pHtmlView; }
    CIkoCat* GetCatView() const { return m_pCatView; }
    CIkoView* GetActiveView() const { return m_pActiveView; }
    void SetActiveView(CIkoView* view) { m_pActiveView = view; }
    // The window that takes pen and mouse input: the board view's page window.
    CPageWnd* GetActivePageWnd() const;
    CDrawExtToolBar* GetMainToolBar();
    // The frame's menu bar, always hidden; made at the first call, as a start-up does not need it.
    CDrawExtMenuBar* GetMenuBar();
    CDrawExtPenBar* GetPenBar() { return &PenBar(); }
    CDrawExtSplitterWnd* GetSplitter() { return &m_wndSplitter; }
    BOOL IsControlEnabled() const;
    int GetShowDimensions() const;
    BOOL IsResourceDirShown() const { return m_wndSplitter.IsColumnShown(0); }

    // The pen state, which the control keeps for all frames.
    BOOL IsPenMode() const;
    BOOL IsDrawPenTool() const;
    BOOL IsEraserTool() const;
    BOOL IsRecognitionOn() const;
    int GetPenTool() const;
    int GetPenWidth() const;
    COLORREF GetPenColor() const;
    void SetPenWidth(int width);

    // After a dialog or a tool change: the control takes the focus again, but only on the
    // side that holds the operating right.
    void ReactivateControl();
    void ShowFrame(int nCmdShow);
    void SetRefreshTimer();
    void KillRefreshTimer();
    // The timer's work: the update pass and hover tooltip of the main toolbar and, when it is
    // shown, of the pen panel.
    void UpdateBars();
    bool IsRefreshTimerRunning() const { return m_nTimer != 0; }
    void HideResourceDir();
    void HidePenPanel();
    void LeavePenMode();
    // After the frame's pages moved into another top-level window (full screen began or
    // ended): the pen panel floats above that window.
    void KeepPenPanelAbove();

    // Clipboard formats of the board's own data.
    UINT m_cfRemoteText;
    UINT m_cfRemoteBlock;
    UINT m_cfRemoteUnit;
    UINT m_cfRtf;
    // Current drawing attributes of new and recoloured shapes and text boxes.
    int m_nLastUnderline = 0;
    COLORREF m_crCharColor = 0xFF0000;
    short m_nLineStyle = 2;
    COLORREF m_crLineColor = 0x000000;
    short m_nFillStyle = 1000;
    COLORREF m_crFillColor = 0x00FFFF;
    // Copied into the transparent-white flag of every new picture item; never changed.
    int m_nPictureDefault = 0;

    // The colour popup of the line-colour button: opens at a screen point (0, 0 centres it)
    // with a starting colour; TRUE with the chosen colour. Tests answer it themselves.
    using ColorPicker = std::function<BOOL(COLORREF* color, CPoint topLeft)>;
    void SetColorPicker(ColorPicker picker) { m_pickColor = std::move(picker); }

protected:
    bool event(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int OnCreate();
    BOOL OnCreateClient();
    // The side pane and the view go into the splitter's two columns.
    BOOL AddPanes(CIkoCat* cat, CIkoView* view, int catWidth);
    // Puts the custom buttons into a freshly loaded toolbar.
    void OnToolbarReset(UINT resourceId);
    void OnTimer(UINT id);
    // The pen record of the active tool.
    const struct CPenSetting* GetActivePen() const;

    // Pen panel commands (IkoMainPen.cpp): pen mode, the tools, their colours and widths and
    // recognition of finished strokes.
    void MapPenCommands();
    void OnPenMode();
    void SelectPenTool(WORD tool);
    // The colour and width buttons of a pen record on a bar.
    void OnPenColor(struct CPenSetting* pen, CDrawExtToolBar& bar, UINT buttonId, int slot);
    void OnUpdatePenColor(CCmdUI* ui, const struct CPenSetting* pen, CDrawExtToolBar& bar,
                          UINT buttonId, int slot);
    void OnUpdatePenWidth(CCmdUI* ui, const struct CPenSetting* pen, CDrawExtToolBar& bar,
                          UINT buttonId);
    void OnUpdateRecognition(CCmdUI* ui);
    // The panel's buttons show the colours and the width of the tool's pen record.
    void ShowPenRecord(int tool);
    // The pen panel, made on the first call.
    CDrawExtPenBar& PenBar();
    // The web page's toolbar, made on the first call.
    CDrawExtHtmlBar& HtmlBar();
    BOOL IsPenPanelShown() const;
    struct CPenSetting* GetBoardPen();

    // Web toolbar commands (IkoMainWeb.cpp): the mouse, pen and eraser tools over the page,
    // erasing all ink, refreshing the page, and the web pen's colours, width and recognition.
    // They act only with the operating right, except the colour and width buttons' looks.
    void MapWebCommands();
    void SelectWebTool(WORD tool);
    void OnWebEraseAll();
    void OnWebRefresh();
    // The web pen becomes the drawing tool again after the eraser was in use.
    void LeaveWebEraser();
    // The control's overlay goes back on top of the page, repainted.
    void RaiseInkWnd(BOOL refresh);
    struct CPenSetting* GetWebPen();

    // Insert commands (IkoMainInsert.cpp): the gallery's shapes, tables and text boxes are
    // armed for creation; the user then drags them out in the page window.
    void MapInsertCommands();
    void OnInsertShape(UINT id);
    void OnInsertPicture();
    // The context menu's point commands, on the active board page.
    void OnVertexCommand(void (CPageSet::*edit)());
    void OnInsertTable();
    void OnInsertTextBox();
    void OnUpdateInsertItem(CCmdUI* ui, WORD type);
    // Cut, copy and paste (IkoMainClipboard.cpp).
    void MapClipboardCommands();
    void OnUpdateClipboardCommand(CCmdUI* ui);
    // Item commands (IkoMainItems.cpp).
    void MapItemCommands();
    void SendMenuCommand(UINT id);
    void OnItemCommand(UINT id);
    void OnUpdateItemCommand(CCmdUI* ui);
    void OnObjectProperties();
    void OnLineColor();
    void OnLineColorPick();
    void OnFillPick();
    struct StyleCell;
    struct StyleGrid;
    void ShowStylePopup(const StyleGrid& grid, UINT checkedId, CPoint at);
    void OnLineStylePick();
    void OnTextBoxStylePick();
    CPoint PopupPointUnder(UINT buttonId);
    void RunInactive(const std::function<void()>& run);
    void OnUpdateLineColor(CCmdUI* ui);
    void OnUpdateFill(CCmdUI* ui);
    void UpdateColorButton(CCmdUI* ui, UINT buttonId, BOOL hasTarget, COLORREF color);
    void OnLineStyle(UINT id);
    void OnTextBoxStyle(UINT id);

    // Editing, page, control, sync-mode and about commands (IkoMainEdit.cpp).
    void MapEditCommands();
    BOOL IsPackageBusy() const;
    void OnNewPage();
    void OnPageStep(bool next);
    // Character and paragraph format commands (IkoMainFormat.cpp).
    void MapFormatCommands();
    BOOL CanFormatText() const;
    // Runs the format operation when the board page has text to format.
    void FormatText(const std::function<void(CPageSet*, CPageAttributes*)>& apply);
    void OnUpdateFormat(CCmdUI* ui);
    void ShowUnderlineImage(int kind);
    void OnFontDialog();
    void OnCharColorPick();

    // View commands.
    void OnViewResourceDir();
    void OnUpdateViewResourceDir(CCmdUI* ui);
    void OnViewFullScreen();
    void OnUpdateViewFullScreen(CCmdUI* ui);

    CIkoDoc* m_pDocument = nullptr;
    CVornaZxCtrl* m_pOwnerCtrl = nullptr;
    CDrawExtSplitterWnd m_wndSplitter;
    CWordView* m_pWordView = nullptr;
    CHtmlViewExt* m_pHtmlView = nullptr;
    CIkoCat* m_pCatView = nullptr;
    CIkoView* m_pActiveView = nullptr;
    std::unique_ptr<CDrawExtMenuBar> m_pMenuBar;
    CDrawExtToolBar m_wndToolBar;
    std::unique_ptr<CDrawExtHtmlBar> m_pHtmlBar;
    std::unique_ptr<CDrawExtPenBar> m_pPenBar;
    int m_nTimer = 0;
    ColorPicker m_pickColor;
};
