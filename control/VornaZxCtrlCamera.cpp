// The camera capture: a frame of the camera becomes a new board page after the current one,
// and the peer gets the picture as an opened file.
#include "control/VornaZxCtrl.h"

#include "convert/VideoCaptureDlg.h"
#include "frame/FrameList.h"
#include "objects/gdi/FileUtils.h"
#include "objects/pictures/RasterImage.h"
#include "platform/CmdTarget.h"

#include <QMessageBox>

#include <chrono>
#include <optional>

namespace {

// How long the device test's answer is kept for the menus.
constexpr std::chrono::seconds kDeviceAnswerLife(2);

struct DeviceAnswer {
    std::optional<BOOL> present;
    std::chrono::steady_clock::time_point asked;
};

DeviceAnswer& KeptDeviceAnswer() {
    static DeviceAnswer answer;
    return answer;
}

} // namespace

// The menus ask on every refresh; opening the camera each time would cost a device open and
// close per refresh, so the answer is kept a little while (a camera plugged in or out is seen
// after that).
BOOL CVornaZxCtrl::HasVideoDevice() {
    DeviceAnswer& kept = KeptDeviceAnswer();
    const auto now = std::chrono::steady_clock::now();
    if (!kept.present || now - kept.asked >= kDeviceAnswerLife) {
        kept.present = ::HasVideoDevice();
        kept.asked = now;
    }
    return *kept.present;
}

void CVornaZxCtrl::ForgetVideoDevice() {
    KeptDeviceAnswer().present.reset();
}

void CVornaZxCtrl::OnUpdateCameraCapture(CCmdUI* ui) {
    ui->Enable(GetEnableMode() && HasVideoDevice());
}

CString CVornaZxCtrl::CaptureCamera() {
    const CString bitmap = GetTempFolder() + u"VideoCapture.bmp";
    const auto report = [this](const CString& text) {
        if (m_fnMessageBox)
            m_fnMessageBox(text);
        else
            QMessageBox::critical(GetDialogParent(), QStringLiteral("Error!"), text.ToQString());
    };
    if (!CaptureVideoFrame(bitmap, GetDialogParent(), report) || m_bDestroyPending || !m_pFrameList)
        return CString();
    CRasterImage image;
    const BOOL loaded = image.Load(bitmap);
    DeleteFileForce(bitmap);
    CString path;
    path.Format(u"%s摄像捕捉-%d.jpg", GetTempFolder().GetString(), m_pFrameList->NextNumber());
    if (!loaded || !image.SaveAs(path.GetString())) {
        m_pFrameList->DropNumber();
        DeleteFileForce(path);
        return CString();
    }
    return path;
}

void CVornaZxCtrl::OnCameraCapture() {
    OpenCapture(&CVornaZxCtrl::CaptureCamera);
}
