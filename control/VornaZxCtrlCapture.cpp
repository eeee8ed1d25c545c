// The window capture: the user picks a window of the desktop, its picture becomes a new board
// page after the current one, and the peer gets the picture as an opened file. The camera's
// capture (VornaZxCtrlCamera.cpp) ends the same way.
#include "control/VornaZxCtrl.h"

#include "control/WaitCursor.h"
#include "frame/FrameList.h"
#include "frame/WindowCaptureDlg.h"
#include "objects/gdi/FileUtils.h"
#include "objects/pictures/ImageFileWriter.h"
#include "platform/DesktopWindows.h"
#include "protocol/CmdOpenFile.h"

#include <QEventLoop>
#include <QPainter>
#include <QTimer>

namespace {

// How long a window brought to the front has to draw itself before it is copied.
constexpr int kCaptureDelayMilliseconds = 500;
// A title is cut to this many characters before it goes into a file name.
constexpr int kMaxTitleInName = 60;

// The window's title as the picture's file name carries it: without leading blanks, cut
// before its first space and then before its first colon; characters a file name cannot hold
// become '_', so no title can name another folder.
CString TitleForFileName(const CString& title) {
    CString name = title;
    name.TrimLeft();
    for (char16_t stop : {u' ', u':'}) {
        const int at = name.Find(stop);
        if (at >= 0)
            name = name.Left(at);
    }
    std::u16string safe = name.Left(kMaxTitleInName).Str();
    for (char16_t& c : safe) {
        if (c < 0x20 || c == u'/' || c == u'\\')
            c = u'_';
    }
    return CString(safe);
}

} // namespace

CString CVornaZxCtrl::CaptureWindow() {
    CWindowCaptureDlg dialog(GetDialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return CString();
    const quintptr window = dialog.m_hWndChosen;
    const CString title = TitleForFileName(dialog.m_strTitle);
    CDesktopWindows& desktop = CDesktopWindows::Get();
    if (!desktop.BringToCorner(window))
        return CString();
    const CRect rect = desktop.GetWindowRect(window);
    if (rect.Width() < 1 || rect.Height() < 1)
        return CString();
    CWaitCursor wait;
    QEventLoop delay;
    QTimer::singleShot(kCaptureDelayMilliseconds, &delay, &QEventLoop::quit);
    RunNestedLoop(delay);
    QImage surface(rect.Width(), rect.Height(), QImage::Format_RGB32);
    surface.fill(Qt::white);
    const QImage pixels = desktop.Grab(window);
    desktop.SendToBottom(window);
    if (pixels.isNull() || m_bDestroyPending || !m_pFrameList)
        return CString();
    QPainter(&surface).drawImage(0, 0, pixels);
    CString path;
    path.Format(u"%s窗口捕捉-%d(%s).jpg", GetTempFolder().GetString(), m_pFrameList->NextNumber(),
                title.GetString());
    if (!CImageFileWriter::SaveImage(surface, path)) {
        m_pFrameList->DropNumber();
        return CString();
    }
    return path;
}

void CVornaZxCtrl::OnWindowCapture() {
    OpenCapture(&CVornaZxCtrl::CaptureWindow);
}

// A capture that gives no picture, or a picture no page can take, leaves the pages as they
// were; the peer hears of the capture only when this side has its page.
void CVornaZxCtrl::OpenCapture(CString (CVornaZxCtrl::*capture)()) {
    CIkoMain* frame = GetActiveFrame();
    if (!frame || !CanAddPage())
        return;
    SetActiveState(FALSE);
    const CString path = (this->*capture)();
    SetActiveState(TRUE);
    if (path.IsEmpty() || m_bDestroyPending) {
        Activate();
        return;
    }
    HideCurrentFrame();
    const BOOL opened = OpenNamedBoardFile(path, path, NewGuidName());
    m_pFrameList->DropNumber();
    if (opened)
        SendCommandAsPackage(
            new CCmdOpenFile(path, FileNameOf(path), FileNameOf(path), m_strIdPrefix));
    else
        ShowCurrentFrameAgain();
    DeleteFileForce(path);
}
