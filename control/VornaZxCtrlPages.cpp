// The control's pages: new and imported board pages go in after the current one, the
// page-switch command shows another one, and the close command removes the current one. The
// user's commands need the operating right and keep both sides on the same page list.
#include "control/VornaZxCtrl.h"

#include "control/WaitCursor.h"
#include "documents/document/WordDoc.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WordView.h"
#include "frame/ContainerFrame.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "objects/gdi/FileUtils.h"
#include "protocol/CmdCloseDocument.h"
#include "protocol/CmdMenuCommand.h"
#include "protocol/CmdOpenFile.h"

namespace {

// The file kinds the open dialog offers, each with its patterns.
struct OpenFilter {
    const char16_t* label;
    const char16_t* patterns;
};

constexpr OpenFilter kAllFilesWithSlides = {
    u"所有文件(*.doc,*.rtf,*.txt,*.ppt,*.bmp,*.gif,*.emf,*.wmf,*.jpg,*.tif,*.tga,*.pcx,*.png)",
    u"*.doc;*.rtf;*.txt;*.ppt;*.bmp;*.gif;*.emf;*.wmf;*.jpg;*.tif;*.tga;*.pcx;*.png"};
constexpr OpenFilter kAllFiles = {
    u"所有文件(*.doc,*.rtf,*.txt,*.bmp,*.gif,*.emf,*.wmf,*.jpg,*.tif,*.tga,*.pcx,*.png)",
    u"*.doc;*.rtf;*.txt;*.bmp;*.gif;*.emf;*.wmf;*.jpg;*.tif;*.tga;*.pcx;*.png"};
constexpr OpenFilter kSlides = {u"Powerpoint文件(*.ppt)", u"*.ppt"};
constexpr OpenFilter kOtherFilters[] = {
    {u"所有图像文件(*.bmp,*.gif,*.emf,*.wmf,*.jpg,*.tif,*.tga,*.pcx,*.png)",
     u"*.bmp;*.gif;*.emf;*.wmf;*.jpg;*.tif;*.tga;*.pcx;*.png"},
    {u"Bitmaps文件(*.bmp)", u"*.bmp"},
    {u"GIF文件(*.gif)", u"*.gif"},
    {u"JPEG文件(*.jpg)", u"*.jpg"},
    {u"TIFF文件(*.tif)", u"*.tif"},
    {u"TGA文件(*.tga)", u"*.tga"},
    {u"PCX文件(*.pcx)", u"*.pcx"},
    {u"PNG文件(*.png)", u"*.png"},
    {u"Enhanced MetaFile (*.emf)", u"*.emf"},
    {u"Window MetaFile (*.wmf)", u"*.wmf"},
};

CVornaZxCtrl::OpenFileRequest OpenRequest(BOOL slides) {
    CVornaZxCtrl::OpenFileRequest request{u"打开文件", {}};
    const auto add = [&request](const OpenFilter& filter) {
        request.filters.emplace_back(filter.label, filter.patterns);
    };
    add(slides ? kAllFilesWithSlides : kAllFiles);
    add({u"MsWord文件(*.doc,*.rtf)", u"*.doc;*.rtf"});
    add({u"文本文件(*.txt)", u"*.txt"});
    if (slides)
        add(kSlides);
    for (const OpenFilter& filter : kOtherFilters)
        add(filter);
    return request;
}

// The kind of file a path names by its last four characters: the text and picture types open
// as a page, a presentation only through the slide import.
CString FileTypeOf(const CString& path) {
    CString type = path.Right(4);
    type.MakeUpper();
    return type;
}

bool IsPageFileType(const CString& path) {
    const CString type = FileTypeOf(path);
    for (const char16_t* known : {u".DOC", u".RTF", u".TXT", u".BMP", u".GIF", u".EMF", u".WMF",
                                  u".JPG", u".TIF", u".TGA", u".PCX", u".PNG"}) {
        if (type == known)
            return true;
    }
    return false;
}

bool IsPresentation(const CString& path) {
    return FileTypeOf(path) == u".PPT" && CVornaZxCtrl::IsPowerPointAvailable();
}

} // namespace

CIkoMain* CVornaZxCtrl::CreateBoardFrame() {
    auto* frame = new CIkoMain;
    frame->SetOwnerCtrl(this);
    frame->SetDocument(new CWordDoc);
    if (!frame->LoadFrame(CIkoMain::kResourceId, m_pContainerFrame)) {
        delete frame;
        return nullptr;
    }
    // Below the caption while the container is the full-screen window.
    frame->setGeometry(m_pContainerFrame->GetClientArea());
    return frame;
}

// The side pane is hidden before the frame shows, so that it is not shown and laid out for
// nothing.
void CVornaZxCtrl::ShowNewFrame(CIkoMain* frame) {
    frame->HideResourceDir();
    frame->ShowFrame(SW_SHOW);
    frame->SetRefreshTimer();
    if (CWordView* view = frame->GetWordView()) {
        view->KeepScrollPosition();
        view->ScrollTo(0, 0);
    }
    if (CPageWnd* wnd = frame->GetActivePageWnd())
        wnd->Refresh();
    Activate();
    UpdateFullScreenTitle();
}

void CVornaZxCtrl::ShowCurrentFrameAgain() {
    CIkoMain* frame = GetActiveFrame();
    if (!frame)
        return;
    frame->ShowFrame(SW_SHOW);
    frame->SetRefreshTimer();
    if (CPageWnd* wnd = frame->GetActivePageWnd())
        wnd->Refresh();
    Activate();
}

void CVornaZxCtrl::HideCurrentFrame() {
    CIkoMain* frame = GetActiveFrame();
    if (!frame)
        return;
    ForgetPeerPointer();
    frame->LeavePenMode();
    frame->KillRefreshTimer();
    frame->ShowFrame(SW_HIDE);
}

// The page list shows and switches at most kMaxPages pages; each costs its frame, view and
// page buffers, so a peer may not add pages without end either.
BOOL CVornaZxCtrl::CanAddPage() {
    if (!m_pFrameList || m_pFrameList->GetCount() < m_nPageLimit)
        return TRUE;
    if (m_nReplayDepth > 0) {
        qWarning("VornaZx: the peer's new page is refused: there are %d pages already",
                 m_pFrameList->GetCount());
        return FALSE;
    }
    CString text;
    text.Format(u"已有%d个页面，不能再增加新页。", m_pFrameList->GetCount());
    ShowMessage(text);
    return FALSE;
}

void CVornaZxCtrl::NewBoard() {
    if (!m_pFrameList || !CanAddPage())
        return;
    HideCurrentFrame();
    m_nLastOpenKind = 1;
    CIkoMain* frame = CreateBoardFrame();
    if (!frame) {
        qWarning("VornaZx: a new page cannot be made");
        if (CIkoMain* current = GetActiveFrame())
            ShowNewFrame(current);
        return;
    }
    m_pFrameList->InsertAfterCurrent(frame, TRUE);
    frame->GetDocument()->SetPathAndTitle(CString(), CString());
    ShowNewFrame(frame);
}

BOOL CVornaZxCtrl::OpenBoardFile(const CString& importPath, const CString& documentPath) {
    if (!m_pFrameList || !CanAddPage())
        return FALSE;
    m_nLastOpenKind = 1;
    CWaitCursor wait;
    m_bCreatingFrame = 1;
    std::unique_ptr<CIkoMain> frame(CreateBoardFrame());
    auto* document = frame ? dynamic_cast<CWordDoc*>(frame->GetDocument()) : nullptr;
    if (!document || !document->OpenFile(importPath, documentPath)) {
        if (frame)
            frame->OnDestroy();
        m_bCreatingFrame = 0;
        return FALSE;
    }
    m_pFrameList->InsertAfterCurrent(frame.release(), TRUE);
    CIkoMain* shown = m_pFrameList->GetCurrent();
    shown->GetDocument()->SetPathAndTitle(documentPath, CString());
    ShowNewFrame(shown);
    m_bCreatingFrame = 0;
    return TRUE;
}

BOOL CVornaZxCtrl::OpenNamedBoardFile(const CString& importPath, const CString& documentPath,
                                      const CString& idPrefix) {
    const CString prefix = m_strIdPrefix;
    const int counter = m_nIdCounter;
    m_strIdPrefix = idPrefix;
    m_nIdCounter = 0;
    if (OpenBoardFile(importPath, documentPath))
        return TRUE;
    m_strIdPrefix = prefix;
    m_nIdCounter = counter;
    return FALSE;
}

void CVornaZxCtrl::OnNewBoard() {
    NewBoard();
    SendMenuCommand(kNewBoardId);
}

BOOL CVornaZxCtrl::ActivateOpenDocument(const CString& path) {
    const int count = m_pFrameList ? m_pFrameList->GetCount() : 0;
    for (int i = 0; i < count; ++i) {
        CIkoDoc* document = m_pFrameList->GetAt(i)->GetDocument();
        if (document && (document->IsWordDoc() || document->IsHtmlDoc()) &&
            document->GetPathName().CompareNoCase(path) == 0) {
            OnSwitchDocument(kSwitchDocumentFirst + static_cast<UINT>(i));
            return TRUE;
        }
    }
    return FALSE;
}

// A file the pages cannot take (an unknown type, a file that gives nothing) leaves them as
// they were; the peer hears of an opened file only when this side has its page. A
// presentation, when slides can be imported, becomes one page per slide.
void CVornaZxCtrl::OnFileOpen() {
    CIkoMain* frame = GetActiveFrame();
    if (!frame)
        return;
    SetActiveState(FALSE);
    CString path;
    const BOOL chosen = RunOpenFileDialog(OpenRequest(IsPowerPointAvailable()), &path);
    SetActiveState(TRUE);
    if (!chosen || !(IsPageFileType(path) || IsPresentation(path))) {
        frame->ReactivateControl();
        frame->SetRefreshTimer();
        return;
    }
    if (ActivateOpenDocument(path))
        return;
    if (!CanAddPage()) {
        frame->ReactivateControl();
        return;
    }
    if (IsPresentation(path)) {
        OpenPresentation(path);
        return;
    }
    HideCurrentFrame();
    if (!OpenNamedBoardFile(path, path, NewGuidName())) {
        ShowCurrentFrameAgain();
        return;
    }
    SendCommandAsPackage(new CCmdOpenFile(path, FileNameOf(path), FileNameOf(path), m_strIdPrefix));
}

void CVornaZxCtrl::OnFileClose() {
    CIkoMain* frame = GetActiveFrame();
    CIkoDoc* document = frame ? frame->GetDocument() : nullptr;
    if (!document || !m_pFrameList->HasSeveral())
        return;
    SetActiveState(FALSE);
    const BOOL close = document->ConfirmClose();
    SetActiveState(TRUE);
    if (!close)
        return;
    const int index = m_pFrameList->GetCurrentIndex();
    SendCommand(new CCmdCloseDocument(index));
    CloseCurrentFrame();
    OnSwitchDocument(kSwitchDocumentFirst + static_cast<UINT>(m_pFrameList->GetCurrentIndex()));
}

void CVornaZxCtrl::OnSwitchDocument(UINT id) {
    if (!m_pFrameList)
        return;
    const int index = static_cast<int>(id - kSwitchDocumentFirst);
    // A page that does not exist changes nothing, the shown page included.
    if (index < 0 || index >= m_pFrameList->GetCount())
        return;
    if (index != m_pFrameList->GetCurrentIndex())
        HideCurrentFrame();
    CIkoMain* frame = m_pFrameList->SelectIndex(index);
    if (!frame)
        return;
    frame->ShowFrame(SW_SHOW);
    frame->SetRefreshTimer();
    if (frame->GetDocument() && frame->GetDocument()->IsWordDoc()) {
        if (CPageWnd* wnd = frame->GetActivePageWnd())
            wnd->Refresh();
    }
    Activate();
    UpdateFullScreenTitle();
    if (CanSend()) {
        SendMenuCommand(id);
        return;
    }
    frame->HideResourceDir();
    frame->HidePenPanel();
}

BOOL CVornaZxCtrl::CloseCurrentFrame() {
    if (!m_pFrameList || !m_pFrameList->HasSeveral())
        return FALSE;
    HideCurrentFrame();
    m_pFrameList->RemoveCurrent();
    return TRUE;
}
