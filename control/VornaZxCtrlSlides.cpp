// The slides of a presentation as board pages: the presentation program turns each slide into
// a picture, and each picture becomes a page of its own here and, through an open-file
// command, on the peer.
#include "control/VornaZxCtrl.h"

#include "control/WaitCursor.h"
#include "convert/PowerPointImport.h"
#include "frame/FrameList.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/Units.h"
#include "protocol/CmdOpenFile.h"

#include <QEventLoop>

namespace {

// The message for a presentation that gave no page at all.
CString OpenFailureText(CPowerPointImport::Failure failure, const CString& path) {
    CString text;
    switch (failure) {
    case CPowerPointImport::Failure::notInstalled:
        text.Format(u"没有找到LibreOffice Impress，无法打开演示文稿<%s>", path.GetString());
        break;
    case CPowerPointImport::Failure::timedOut:
        text.Format(u"演示文稿<%s>转换超时，已停止转换", path.GetString());
        break;
    default:
        text.Format(u"演示文稿<%s>无法打开", path.GetString());
        break;
    }
    return text;
}

// A slide's picture size in pixels: its size in points at the screen's resolution; 0 when
// that does not fit an int.
int SlidePixels(int points) {
    const long long pixels = static_cast<long long>(GetScreenDpi()) * points / 72;
    return pixels > 0 && pixels <= 0x7FFFFFFF ? static_cast<int>(pixels) : 0;
}

} // namespace

BOOL CVornaZxCtrl::IsPowerPointAvailable() {
    return CPowerPointImport::IsAvailable();
}

void CVornaZxCtrl::OpenPresentation(const CString& path) {
    // The conversion keeps the control drawing, but no click or key reaches it meanwhile, and
    // received commands wait until it has ended.
    CPowerPointImport import([this](QEventLoop& loop) { RunNestedLoop(loop, false); });
    BOOL opened = FALSE;
    {
        CWaitCursor wait;
        opened = import.StartApplication() && import.OpenPresentation(path);
    }
    if (m_bDestroyPending)
        return;
    if (!opened || import.GetSlideCount() < 1) {
        ShowMessage(opened ? OpenFailureText(CPowerPointImport::Failure::cannotOpen, path)
                           : OpenFailureText(import.GetFailure(), path));
        return;
    }
    const int room = m_pFrameList ? m_nPageLimit - m_pFrameList->GetCount() : 0;
    const int count = std::min(import.GetSlideCount(), room);
    const int width = SlidePixels(import.GetSlideSize().cx);
    const int height = SlidePixels(import.GetSlideSize().cy);
    const CString name = FileNameOf(path);
    const CString stem = name.Left(name.GetLength() - 4);
    const CString pathStem = path.Left(path.GetLength() - 4);

    CWaitCursor wait;
    int imported = 0;
    for (int slide = 1; slide <= count && !m_bDestroyPending; ++slide) {
        CString picture;
        picture.Format(u"%s%s%02d-%s.jpg", GetTempFolder().GetString(), stem.GetString(), slide,
                       NewGuidName().GetString());
        if (!import.ExportSlide(picture, slide, width, height))
            break;
        CString title = path;
        if (slide > 1)
            title.Format(u"%s-%d.ppt", pathStem.GetString(), slide);
        HideCurrentFrame();
        if (!OpenNamedBoardFile(picture, title, NewGuidName())) {
            DeleteFileForce(picture);
            ShowCurrentFrameAgain();
            break;
        }
        ++imported;
        SendCommandAsPackage(new CCmdOpenFile(picture, stem + u".jpg", title, m_strIdPrefix));
        DeleteFileForce(picture);
    }
    if (m_bDestroyPending || imported == import.GetSlideCount())
        return;
    CString text;
    if (imported == 0)
        text = OpenFailureText(import.GetFailure(), path);
    else
        text.Format(u"演示文稿<%s>只打开了前%d张幻灯片", path.GetString(), imported);
    ShowMessage(text);
}
