// CVornaZxCtrl: the whiteboard control, the root of everything one side of a conversation
// shows and sends. It owns the frame list and the container that shows one page at a time,
// the outgoing command queue, the operating right, the sync mode, the shared full screen and
// the package transfer state; it executes the peer's commands later, as posted events.
#pragma once

#include "control/ObjectSafety.h"
#include "platform/CmdTarget.h"
#include "platform/Point.h"
#include "platform/Size.h"
#include "platform/String.h"
#include "richtext/elements/TextPosition.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CCmdHandshake;
class CCommandQueue;
class CContainerFrame;
class CElementBlock;
class CFrameList;
class CHtmlInkWnd;
class CHtmlViewExt;
class CIkoDoc;
class CIkoMain;
class CInkStroke;
class CPageSet;
class CPageWnd;
class QMenu;
class QPoint;
class CPeerCommand;
class CPointList;
class CTextBlock;
class CTransferDlg;
class CWordView;
class QEventLoop;

// Per-tool pen settings: selected colour slot (0 or 1), the two colours and the width.
struct CPenSetting {
    int nSlot = -1;
    COLORREF crColor1 = 0;
    COLORREF crColor2 = 0;
    int nWidth = -1;
};

class CVornaZxCtrl : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    // The command id under which received commands are posted for deferred execution.
    static constexpr UINT kExecuteCommandId = 35140;
    // How long SetEnable waits for the first frame before it gives up.
    static constexpr int kFrameWaitMilliseconds = 30000;

    explicit CVornaZxCtrl(QWidget* parent = nullptr);
    ~CVornaZxCtrl() override;

    // Builds the control's window contents: container, first frame and board document.
    // -1 when the first frame cannot be created.
    int OnCreate();
    void OnDestroy();
    // Deletes the control; from inside one of its own nested loops the loops end first and
    // the deletion waits until they have unwound.
    void Destroy();
    void OnSize();
    void Activate();
    void SetActiveState(BOOL active);

    CIkoMain* GetActiveFrame() const;
    // What received commands act on: the current frame's document, its page set (any kind, or
    // only a board page's), its page window and its board view; null when there is none.
    CIkoDoc* GetActiveDocument() const;
    CPageSet* GetActivePageSet() const;
    CPageSet* GetBoardPageSet() const;
    CPageWnd* GetActivePageWnd() const;
    CWordView* GetActiveWordView() const;
    // The current frame's web view, or null on a board page.
    CHtmlViewExt* GetActiveHtmlView() const;
    // The current frame gives the control its focus back (with the operating right only).
    void ReactivateFrame();
    // A command id handled by the current frame's handlers as if the user had chosen it,
    // whatever this side's enabled state.
    void RouteToFrame(UINT id);
    // Closes the current page unless it is the only one: it is hidden and deleted, and the
    // page at its index (or the last one) becomes current. FALSE when nothing was closed.
    BOOL CloseCurrentFrame();
    CFrameList* GetFrameList() const { return m_pFrameList.get(); }
    CContainerFrame* GetContainerFrame() const { return m_pContainerFrame; }
    // The window the control's dialogs and message boxes belong to: the full-screen window
    // while it shows the pages (it stays above the other windows, so a dialog of another window
    // would open hidden under it), the control otherwise.
    QWidget* GetDialogParent();
    CCommandQueue* GetCommandQueue() const { return m_pQueue.get(); }
    // The operating right as this side's user may use it: granted by the host, and the
    // hand-over from the peer complete (see SetEnable).
    BOOL GetEnableMode() const { return m_bEnableMode && m_eHandover == Handover::done; }
    // Local actions go to the peer: this side holds the operating right and is not replaying a
    // received command. A replay never sends, also when the right arrived while the command
    // waited to run; it would echo the peer's own action back to it.
    BOOL CanSend() const { return GetEnableMode() && m_nReplayDepth == 0; }
    BOOL IsPackageBusy() const { return m_bPackageBusy; }
    // Before a local change that goes to the peer as a package carrying a file of fileBytes
    // bytes: FALSE, with the user told why, when the package could not be sent now (a transfer
    // is under way) or at all (the file is larger than a package carries); the change must
    // then not be made. TRUE when it can be sent, and when nothing is sent (no operating
    // right, or a received command is replaying).
    BOOL CanSendPackageOf(ULONGLONG fileBytes);

    // Input: characters and keys act on the current page's page set.
    void OnChar(UINT ch);
    void OnKeyDown(UINT virtualKey, BOOL ctrlDown, BOOL shiftDown);

    // Send path: with the operating right the command is queued and Message fires; without
    // it the command is deleted.
    void SendCommand(CPeerCommand* command);
    void FireMessageAndActivate();
    // Typed text merges into the newest typed-text command while it waits with two others, or
    // goes out as a new command. TRUE when a new typing step starts: a new command was queued,
    // or this side does not hold the operating right (nothing is sent then).
    BOOL SendTypedText(const CString& text);
    // With the operating right, the user-interface command id goes to the peer, which replays
    // it.
    void SendMenuCommand(UINT id);

    // Pages (VornaZxCtrlPages.cpp). A new empty board page, or one that imports a file, goes in
    // after the current page and is shown. OpenBoardFile is FALSE when the file gave nothing
    // to show or the pages are full: the new page is dropped again and the pages stay as they
    // were (the current one hidden, as the caller left it). At the page limit neither adds a
    // page: CanAddPage tells the user, and only logs a peer's command.
    BOOL CanAddPage();
    void NewBoard();
    BOOL OpenBoardFile(const CString& importPath, const CString& documentPath);
    // OpenBoardFile on the side that opens: the page's objects are named from the fresh idPrefix,
    // which the peer takes from the open command; a file that gives nothing leaves the names as
    // they were, as the peer, which never hears of it, has them.
    BOOL OpenNamedBoardFile(const CString& importPath, const CString& documentPath,
                            const CString& idPrefix);
    // The control's own commands, which the document menu and the frames route here: a new
    // page (echoed), a file opened as a page (a presentation as a page per slide), a window or
    // a camera frame captured as a page, the current page closed. Each needs the operating right: a
    // page made or closed without it would stay on this side.
    static constexpr UINT kNewBoardId = 35000;
    static constexpr UINT kFileOpenId = 57601;
    static constexpr UINT kWindowCaptureId = 35002;
    static constexpr UINT kCameraCaptureId = 35003;
    static constexpr UINT kWebPageListId = 35004;
    static constexpr UINT kFileCloseId = 57602;
    void OnNewBoard();
    void OnFileOpen();
    void OnWindowCapture();
    void OnFileClose();
    // A capture's tail: the picture the capture wrote becomes a page after the current one
    // and goes to the peer; the file is deleted.
    void OpenCapture(CString (CVornaZxCtrl::*capture)());
    // Switches to the board page with that path (or web page with that address), compared
    // without regard to case; FALSE when none is open.
    BOOL ActivateOpenDocument(const CString& path);
    // The window picker, then the chosen window's picture saved as a JPEG in the private
    // folder: its path, or empty when cancelled or the window has no area or cannot be read.
    CString CaptureWindow();
    // The page-switch command (52000 + page index): shows that page; with the operating right
    // the peer switches too.
    static constexpr UINT kSwitchDocumentFirst = 52000;
    static constexpr UINT kSwitchDocumentLast = 52999;
    // The page count no local or received new page may pass: every page has its switch id,
    // so 1000 pages. Tests lower the limit.
    static constexpr int kMaxPages =
        static_cast<int>(kSwitchDocumentLast - kSwitchDocumentFirst) + 1;
    void SetPageLimit(int pages) { m_nPageLimit = std::clamp(pages, 1, kMaxPages); }
    void OnSwitchDocument(UINT id);
    // Shows a frame that a page operation left hidden: refresh timer, page window, the
    // control active again.
    void ShowCurrentFrameAgain();
    // The current page leaves pen mode, stops its refresh timer and is hidden.
    void HideCurrentFrame();

    // Slides (VornaZxCtrlSlides.cpp). Whether presentations can be opened: the presentation
    // program and the slide renderer are installed (asked once per process).
    static BOOL IsPowerPointAvailable();
    // The open command's path for a presentation: its slides are converted first (the current
    // page stays shown meanwhile), then each becomes a page after the current one, titled
    // after the presentation ("talk.ppt", "talk-2.ppt"...) and sent to the peer as an opened
    // picture with its own name prefix. A presentation that gives no page leaves the pages as
    // they were; every failure is reported in a message box. No more slides are imported than
    // the pages may hold.
    void OpenPresentation(const CString& path);

    // The camera (VornaZxCtrlCamera.cpp). The capture command runs the camera dialog; the
    // grabbed frame becomes a JPEG page after the current one and goes to the peer as an
    // opened picture. Enabled with the operating right while a camera is present.
    void OnCameraCapture();
    void OnUpdateCameraCapture(CCmdUI* ui);
    // The camera dialog, then the frame saved as "摄像捕捉-<number>.jpg" in the private folder:
    // its path, or empty when nothing was captured.
    CString CaptureCamera();
    // Whether a camera is present, as the menus ask it: the device is tested at most once in
    // two seconds and the answer kept meanwhile. ForgetVideoDevice makes the next call test.
    static BOOL HasVideoDevice();
    static void ForgetVideoDevice();

    // Exports of the current board page (VornaZxCtrlExport.cpp): kExportWordId writes RTF
    // (under a .doc name), kExportPdfId a PDF, kExportHtmlId a web page. Each asks for a path,
    // exports, and clears the page's modified flag only when the whole export was written;
    // a failed export is reported in a message box. Enabled while the control holds the
    // operating right; exports are never sent to the peer.
    static constexpr UINT kExportWordId = 35020;
    static constexpr UINT kExportPdfId = 35021;
    static constexpr UINT kExportHtmlId = 35022;
    void OnExport(UINT id);
    void OnUpdateExport(CCmdUI* ui);
    // The save dialog of an export: title, the filter's description and pattern, the
    // extension added to a name without one, and the proposed file name.
    struct SaveFileRequest {
        CString title;
        CString filter;
        CString extension;
        CString proposedName;
    };
    // Fills *path and returns TRUE when the user confirmed. A host or a test can answer it.
    using SaveFileHandler = std::function<BOOL(const SaveFileRequest&, CString* path)>;
    void SetSaveFileHandler(SaveFileHandler handler) { m_fnSaveFile = std::move(handler); }

    // The document menu (VornaZxCtrlMenu.cpp): new page, open, captures, on a board page the
    // export submenu, every page from the last to the first (52000 + index), close. It opens
    // under the new-page button of the current page's main toolbar, or at the screen's corner
    // while that toolbar is hidden; the chosen entry goes to OnCommand.
    static constexpr UINT kDocumentMenuId = 35001;
    void OnDocumentMenu();
    std::unique_ptr<QMenu> BuildDocumentMenu();
    // Shows a popup menu (the document menu, the page window's menus) at a screen point and
    // returns the chosen id (0 for none). It runs as a nested loop of the control, so received
    // commands wait until the menu has closed, and nothing is chosen when the control is being
    // deleted meanwhile. A host or a test can answer every menu through SetMenuHandler.
    UINT TrackPopupMenu(QMenu& menu, const QPoint& at);
    using MenuHandler = std::function<UINT(QMenu& menu, const QPoint& at)>;
    void SetMenuHandler(MenuHandler handler) { m_fnMenu = std::move(handler); }

    // Own-format text paste (VornaZxCtrlPaste.cpp): the block a paste goes into and where it
    // starts, remembered on both sides (the peer through the paste-start command).
    void SetPasteTarget(CTextBlock* block);
    // With the operating right: after the paste, every picture element it inserted goes to
    // the peer with its image-store entry.
    void SendPastedPictures();
    // The element block of the remembered paste start while it still exists on the current
    // page, else null.
    CElementBlock* GetPasteElements();
    const CTextPosition& GetPasteStart() const { return m_posPasteStart; }

    // Drag tracking of the board page window (VornaZxCtrlTracks.cpp), points in twips: the
    // press starts a point list, every move adds to it and the release sends it as one drag
    // command. Only with the operating right; a drag under way when the right goes sends
    // nothing and is taken back on the page.
    void BeginDragTrack(int x, int y);
    void AddDragPoint(int x, int y);
    void EndDragTrack(int x, int y);
    // Drops the drag under way, and the page takes back what a press under way changed (a
    // drag's or a rubber band's).
    void CancelDragTrack();

    // The peer's stroke while it is being drawn (the ink commands): shown on the current board
    // page's window only, never stored in the page. A new stroke replaces an older one.
    void SetRemoteStroke(std::unique_ptr<CInkStroke> stroke);
    // Extends the live stroke; nothing without one.
    void AddRemoteStrokePoint(int x, int y);
    void EndRemoteStroke();
    // The live stroke while it is shown on that window, else null.
    CInkStroke* GetRemoteStroke(const CPageWnd* wnd) const;

    // Receive path: runs a posted command and deletes it. Without a command, the control's own
    // user-interface commands run when their update handler enables them; FALSE for an id the
    // control has no handler for.
    BOOL OnCommand(UINT id, CPeerCommand* command);
    // The enabled, checked and text state of one of the control's commands, as a menu shows it.
    CCmdUI QueryCommandState(UINT id);
    // The commands a side without the operating right sends (the handshake answer and the
    // web-page load report); the side that holds the right refuses every other received one
    // once the hand-over is complete.
    static BOOL IsFollowerCommand(WORD type);
    // A handshake of the peer has run here. The peer's grant is answered, at once or, while
    // this side still holds the right, once it lets the right go; the answer to this side's
    // current grant completes the hand-over. A version other than this side's is reported to
    // the user of the side with the right, once.
    void OnPeerHandshake(const CCmdHandshake& handshake);
    // Pumps events until the control has a current frame; FALSE when none appears within
    // kFrameWaitMilliseconds or the application quits.
    BOOL WaitForFrame();

    // Automation interface. SetEnable grants or takes the operating right. When the right
    // comes over from a peer that has spoken the handshake, the hand-over stays open until
    // the peer's answer to this side's handshake has run: what the peer sent while it still
    // held the right may still be on its way, so the peer's commands are still taken, and
    // this side's user cannot act yet. The peer answers only once it no longer holds the
    // right, so everything it did with the right comes before its answer, and both sides
    // apply it before anything this side does. An answer that does not come within
    // kHandoverWaitMs of the grant ends the wait: this side then acts alone, refuses what the
    // peer sends from then on, and tells its user. IsEnableMode says what the host granted.
    static constexpr int kHandoverWaitMs = 30000;
    void SetHandoverWait(int milliseconds) { m_handoverTimer.setInterval(milliseconds); }
    BOOL SetEnable(long bEnable);
    short IsEnableMode() const { return m_bEnableMode ? -1 : 0; }
    short HasNextMessage() const;
    CString GetNextMessage();
    // A message text from the host; texts longer than kMaxMessageChars are refused (larger
    // content travels as a package).
    short PutMessage(const CString& message);
    short SetPackageSize(long packageSize);
    CString GetPackageLength();
    CString GetNextPackage();
    void PutPackageLength(const CString& text);
    short PutPackage(const CString& text);
    void PackageFinish();
    void AccelEditCut() { PostAccel(57635); }
    void AccelEditCopy() { PostAccel(57634); }
    void AccelEditPaste() { PostAccel(57637); }
    void AccelEditUndo() { PostAccel(57643); }
    void AccelEditRedo() { PostAccel(57644); }
    void AccelEditSelectAll() { PostAccel(35031); }
    void AccelCharBold() { PostAccel(34020); }
    void AccelCharItalic() { PostAccel(34021); }
    void AccelCharUnderline() { PostAccel(34031); }
    void AccelCharLeft() { PostAccel(34061); }
    void AccelCharCenter() { PostAccel(34062); }
    void AccelCharRight() { PostAccel(34063); }
    CString GetVersion() const;

    // Operating right and sync modes.
    void RequestControlSwitch();
    BOOL IsFullSync() const { return m_nSyncMode == 2; }
    BOOL IsInputSync() const { return m_nSyncMode == 1; }
    BOOL IsAsyncMode() const { return m_nSyncMode == 0; }
    void SetInputSync() { m_nSyncMode = 1; }
    CSize ClampScreenSize(int peerWidth, int peerHeight);
    CSize GetFullScreenSize() const { return CSize(m_cxFullScreen, m_cyFullScreen); }
    // The size of the primary screen.
    static CSize GetScreenSize();

    // The display the control is shown on. A host that shows both sides of a conversation on
    // one display (the twin host) gives each side a pointer and a screen area of its own; by
    // default the pointer is the system's and the screen area the whole primary screen.
    // Moves the pointer to a point of a window (following the peer's pointer).
    using PointerMover = std::function<void(QWidget* window, const QPoint& point)>;
    void SetPointerMover(PointerMover mover) { m_movePointer = std::move(mover); }
    void MovePointer(QWidget* window, const QPoint& point);
    // Takes a followed pointer away where the host shows it instead of moving the system
    // pointer; the system pointer is the person's own and stays.
    using PointerHider = std::function<void()>;
    void SetPointerHider(PointerHider hider) { m_hidePointer = std::move(hider); }
    // Where this side showed the peer's pointer no longer tells where it is: the page under it
    // scrolled or was left, the operating right passed, or the pointer is shown anew. Its ring
    // on the shown page and a followed pointer the host shows go.
    void ForgetPeerPointer();
    // The area full screen is centred in, in global coordinates; its size is the screen size
    // the handshake tells the peer.
    using ScreenArea = std::function<QRect()>;
    void SetScreenArea(ScreenArea area) { m_screenArea = std::move(area); }
    QRect GetScreenArea() const;
    CSize GetScreenAreaSize() const;

    // Shared full screen.
    int IsFullScreen() const { return m_bFullScreen; }
    void ToggleFullScreen();
    int SwitchToFullScreen();
    void EnterFullScreen();
    void LeaveFullScreen();
    void UpdateFullScreenTitle();

    // Web pages (VornaZxCtrlWeb.cpp): a page like a board page that shows an address in the
    // browser, with the shared ink overlay over it. The web-page dialog (kWebPageListId) opens
    // an address here and, with the operating right, on the peer; kOpenLinkId opens the link
    // a click through the overlay followed, kReloadWebPageId finishes a page that a link
    // opened in a new window.
    static constexpr UINT kOpenLinkId = 35008;
    static constexpr UINT kReloadWebPageId = 35009;
    void OnWebPageList();
    void OnOpenLink();
    void OnReloadWebPage();
    // Opens the address as a new web page after the current one, shown once this side's engine
    // has loaded it. FALSE, with nothing opened, for an address other than http or https (a
    // peer or a page may name any), one of a file the board never opens, and at the page
    // limit. A page the peer named (peerNamed) on this machine or its local network is made
    // but not loaded, and the user is told.
    BOOL OpenWebPage(const CString& address, BOOL peerNamed = FALSE);
    // A web page that has loaded: shown with its overlay over it, the control active again.
    void ShowWebFrame(CIkoMain* frame);
    // The nested wait for a page load: the holder of the operating right waits for both sides,
    // the other side for its own page and then sends its load report. It ends at the latest
    // after the page-load limit, or when the user closes the wait window. Meanwhile the
    // control's own pages take no mouse input (other windows do), and received commands wait,
    // except the peer's load report that ends it.
    void WaitForPageLoad();
    static constexpr int kPageLoadWaitMs = 60000;
    void SetPageLoadWait(int milliseconds) { m_nPageLoadWaitMs = milliseconds; }
    // The first page other than the current one that shows the address (compared without
    // regard to case); with activate the current page is closed and that one shown.
    BOOL FindWebDocument(const CString& address, BOOL activate);
    // Shows the open web page that shows the address (compared without regard to case), the
    // current one included; FALSE when no page shows it.
    BOOL ShowOpenWebPage(const CString& address);

    // Messages and packages.
    CString EncodeCommand(CPeerCommand* command);
    // Sends the command as a package and returns when the transfer has ended. FALSE, with the
    // command deleted, when a transfer is already running on this control or the transfer
    // was cut off (the application quit or the control went away).
    BOOL SendCommandAsPackage(CPeerCommand* command);
    void OpenTransferDlg(int total);
    void StepTransferDlg();
    void CloseTransferDlg();
    CTransferDlg* GetTransferDlg() const { return m_pTransferDlg.get(); }
    int GetPackageSize() const { return m_nPackageSize; }
    // A reception that gets no chunk for this long ends, the page unchanged and the user told.
    static constexpr int kPackageWaitMs = 30000;
    void SetPackageWait(int milliseconds) { m_receiveTimer.setInterval(milliseconds); }

    // Message boxes go through a handler that a host or a test can replace.
    using MessageBoxHandler = std::function<void(const CString&)>;
    void SetMessageBoxHandler(MessageBoxHandler handler) { m_fnMessageBox = std::move(handler); }
    // A warning with an OK button, captioned with the product's name unless a caption is given.
    void ShowMessage(const CString& text, const CString& caption = CString());
    // A question with the buttons Yes and No; TRUE for Yes. A host or a test can answer it.
    using QuestionHandler = std::function<BOOL(const CString&)>;
    void SetQuestionHandler(QuestionHandler handler) { m_fnQuestion = std::move(handler); }
    BOOL AskYesNo(const CString& text);
    // A question with the buttons Yes, No and Cancel. A host or a test can answer it.
    enum class Choice { yes, no, cancel };
    using ChoiceHandler = std::function<Choice(const CString&)>;
    void SetChoiceHandler(ChoiceHandler handler) { m_fnChoice = std::move(handler); }
    Choice AskYesNoCancel(const CString& text);
    // A file-open dialog: its title and its filters as pairs of a label and patterns
    // ("*.bmp;*.gif"). Fills *path and returns TRUE when the user chose a file. A host or a
    // test can answer it.
    struct OpenFileRequest {
        CString title;
        std::vector<std::pair<CString, CString>> filters;
    };
    using OpenFileHandler = std::function<BOOL(const OpenFileRequest&, CString* path)>;
    void SetOpenFileHandler(OpenFileHandler handler) { m_fnOpenFile = std::move(handler); }
    BOOL RunOpenFileDialog(const OpenFileRequest& request, CString* path);

    // Runs a nested event loop (a package transfer, a wait, the pen's capture); received
    // commands wait until the outermost one has ended, and a deletion asked for meanwhile
    // ends the loops and waits until they have unwound. Without userInput, clicks and keys
    // wait too.
    void RunNestedLoop(QEventLoop& loop, bool userInput = true);

    // Received commands posted or deferred and not executed yet.
    int GetPendingCommandCount() const { return m_nPendingCommands; }

    CObjectSafety m_xObjectSafety;

    // Shared state that the frames read and their commands change.
    int m_bShowDimensions = 1;
    WORD m_nPenTool = 1;
    WORD m_nWebPenTool = 0;
    int m_bRecognize = 0;
    CPenSetting m_aPenSettings[17];
    int m_bActiveState = 1;
    int m_nSyncMode = 1;
    short m_nLastOpenKind = 0;
    CString m_strPendingLink;
    // The single web ink overlay: made by the first web view, re-targeted to each web frame
    // that is shown; a child window of the container, deleted with it.
    QPointer<CHtmlInkWnd> m_pInkWnd;
    int m_bLocalPageLoading = 0;
    int m_bPeerPageLoading = 0;
    CPoint m_ptPeerWeb;
    int m_bCreatingFrame = 0;
    CString m_strIdPrefix;
    int m_nIdCounter = 0;

signals:
    void Message();
    void Disabled();
    void PackageEvent();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // An input method's text (Chinese through a pinyin method, the letter of a dead key or a
    // compose sequence) types as the same characters from keys would, on a web page too; what
    // it is still composing stays in its own window, which goes by the caret's rectangle.
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Tab and Shift+Tab are keys of the page like any other: they never move the keyboard
    // focus out of the control.
    bool focusNextPrevChild(bool next) override;

private:
    // The index of the first page other than except that shows the web address (compared
    // without regard to case); -1 when none does.
    int FindWebPageIndex(const CString& address, const CIkoMain* except) const;
    void MapControlCommands();
    void PostAccel(UINT id);
    void PostCommand(std::unique_ptr<CPeerCommand> command);
    void DeferOrExecute(std::unique_ptr<CPeerCommand> command);
    void DrainDeferred();
    void EndPackageTransfer();
    // Every page's pen panel above the window the pages are shown in now.
    void KeepPenPanelsAbove();
    // The shared tail of every new board page: shown, timer started, view at the top, side
    // pane hidden, page window refreshed, the control active again.
    void ShowNewFrame(CIkoMain* frame);
    // A new inner frame with a new board document, loaded and sized to the container; null
    // when the frame cannot be built.
    CIkoMain* CreateBoardFrame();
    // A page made for a new window that shows nothing of its own (its address was a file, or
    // another page shows it): it goes, and the page it came from, or the other, is shown.
    void DiscardNewWindow();
    void ResetPackageState();
    // The reception got no chunk in time: it is dropped.
    void OnPackageStalled();
    // Decodes a message text (from the host or a completed package) and posts its command.
    // Unless takeEdits, only the commands a follower sends are taken; the others are refused
    // before they load.
    short AcceptMessage(const CString& message, bool takeEdits);
    // Whether the peer's editing commands and packages are taken: this side does not hold the
    // operating right, or it was granted it and the peer's answer to its handshake has not
    // arrived (what comes before that answer is what the peer did while it held the right).
    BOOL TakesPeerEdits() const {
        return !m_bEnableMode || m_eHandover == Handover::awaitingAnswer;
    }
    BOOL RunSaveFileDialog(const SaveFileRequest& request, CString* path);
    // Queues the answer to the peer's grant with that tick.
    void AnswerHandshake(DWORD grantTick);
    void ReportPeerVersion(const CString& version);
    void OnHandoverTimeout();

    std::unique_ptr<CFrameList> m_pFrameList;
    BOOL m_bEnableMode = 0;
    // The hand-over of a granted right: waiting for the peer's answer, the answer received
    // (its command not yet run), or complete.
    enum class Handover { done, awaitingAnswer, answerArrived };
    Handover m_eHandover = Handover::done;
    // A handshake of the peer has run here: there is a peer that answers this side's.
    bool m_bPeerAnswers = false;
    // The tick of this side's latest grant's handshake, which its answer names.
    DWORD m_dwGrantTick = 0;
    QTimer m_handoverTimer;
    // The peer's grant that came while this side held the right, answered when it goes.
    bool m_bAnswerDue = false;
    DWORD m_dwPeerGrantTick = 0;
    bool m_bVersionReported = false;
    int m_cxFullScreen = 0;
    int m_cyFullScreen = 0;
    int m_bFullScreen = 0;
    PointerMover m_movePointer;
    PointerHider m_hidePointer;
    ScreenArea m_screenArea;
    CContainerFrame* m_pContainerFrame = nullptr;
    std::unique_ptr<CCommandQueue> m_pQueue;

    // Package state: one transfer at a time, sending or receiving.
    enum class PackageRole { none, sending, receiving };
    std::u16string m_strPackageText;
    int m_nPackageTotal = 0;
    int m_nPackageSize = 2048;
    int m_nPackageOffset = 0;
    int m_bPackageBusy = 0;
    PackageRole m_ePackageRole = PackageRole::none;
    std::unique_ptr<CTransferDlg> m_pTransferDlg;
    QEventLoop* m_pPackageLoop = nullptr;
    QTimer m_receiveTimer;
    int m_nPageLimit = kMaxPages;
    int m_nPageLoadWaitMs = kPageLoadWaitMs;

    // Deferred execution.
    int m_nReplayDepth = 0;
    int m_nLoopDepth = 0;
    std::vector<QEventLoop*> m_loops;
    bool m_bDestroyPending = false;
    int m_nPendingCommands = 0;
    bool m_bDrainPosted = false;
    std::deque<std::unique_ptr<CPeerCommand>> m_deferred;
    bool m_bDestroyed = false;

    std::unique_ptr<CPointList> m_pDragPoints;
    std::unique_ptr<CInkStroke> m_pRemoteStroke;
    QPointer<CPageWnd> m_pRemoteStrokeWnd;

    MessageBoxHandler m_fnMessageBox;
    QuestionHandler m_fnQuestion;
    SaveFileHandler m_fnSaveFile;
    ChoiceHandler m_fnChoice;
    OpenFileHandler m_fnOpenFile;
    MenuHandler m_fnMenu;

    // The paste target: the frame and the name of the text block the paste went into, and the
    // caret position where it started. Names, not pointers: the block may be gone by the time
    // the peer's pictures arrive.
    QPointer<CIkoMain> m_pPasteFrame;
    CString m_strPasteTarget;
    CTextPosition m_posPasteStart;
};
