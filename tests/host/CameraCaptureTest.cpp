// The camera command on both sides of the twin host, with the host's own camera: the grabbed
// frame becomes a picture page after the current one here and on the peer; without a camera,
// or when the dialog is left without a grab, both sides stay as they were.
#include "TestSupport.h"
#include "TwinSides.h"

#include "control/VornaZxCtrl.h"
#include "convert/CaptureSource.h"
#include "documents/document/IkoDoc.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "host/TwinCamera.h"
#include "host/TwinCompare.h"
#include "host/TwinWindow.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class CameraCapture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_window.CreateControls());
        m_window.Relay()->GrantRight(kLeft);
        ASSERT_TRUE(m_window.Relay()->RunUntilIdle());
    }
    void TearDown() override {
        SetCaptureSourceFactory({});
        CVornaZxCtrl::ForgetVideoDevice();
    }
    CFrameList* Pages(Side side) { return m_window.Ctrl(side)->GetFrameList(); }
    // The camera command on the left side; the dialog, once shown, gets the click on the
    // button of that id.
    void Capture(const char* button) {
        QTimer::singleShot(0, [button] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog)
                dialog->findChild<QPushButton*>(QLatin1String(button))->click();
        });
        m_window.Ctrl(kLeft)->OnCommand(CVornaZxCtrl::kCameraCaptureId, nullptr);
        ASSERT_TRUE(m_window.Relay()->RunUntilIdle());
    }

    CTwinWindow m_window;
};

TEST_F(CameraCapture, AGrabbedFrameBecomesAPictureOnBothSides) {
    CTwinCamera::Plug(CSize(160, 120));
    Capture("351");
    for (Side side : {kLeft, kRight}) {
        ASSERT_EQ(Pages(side)->GetCount(), 2);
        EXPECT_EQ(Pages(side)->GetCurrentIndex(), 1);
        EXPECT_TRUE(Pages(side)->GetAt(1)->GetDocument()->GetName().ToQString().startsWith(
            QStringLiteral("摄像捕捉-")));
    }
    EXPECT_TRUE(Pages(kLeft)->GetAt(0)->isHidden());
    for (int i = 0; i < 2; ++i) {
        const twin::Difference d = twin::CompareDocuments(Pages(kLeft)->GetAt(i)->GetDocument(),
                                                          Pages(kRight)->GetAt(i)->GetDocument());
        EXPECT_TRUE(d.what.isEmpty()) << i << ": " << d.what.toStdString();
    }
}

TEST_F(CameraCapture, WithoutACameraOrAGrabBothSidesStayAsTheyWere) {
    CTwinCamera::Plug(CSize());
    Capture("351");
    CTwinCamera::Plug(CSize(160, 120));
    Capture("2");
    for (Side side : {kLeft, kRight}) {
        EXPECT_EQ(Pages(side)->GetCount(), 1);
        EXPECT_FALSE(Pages(side)->GetAt(0)->isHidden());
    }
}

} // namespace
