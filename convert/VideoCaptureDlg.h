// CVideoCaptureDlg: the camera dialog "视频捕捉". It shows the first capture device's live
// picture; its button "捕捉" (351) grabs the next frame, which is written as a 24-bit bitmap
// file to the target path, and the dialog then ends with IDOK. "返回" (2) or closing ends it
// with IDCANCEL and writes nothing. Built without a target path the dialog only tests whether
// a usable device exists, showing nothing.
//
// The device's frames arrive on the capture source's streaming thread and pass through a
// CFrameHandOver; the dialog stops the source (waiting for the streaming thread to end) before
// it frees the frame or goes away, and the frame message is handled only while it is open.
#pragma once

#include "convert/CaptureSource.h"
#include "convert/FrameHandOver.h"
#include "platform/String.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;

class CVideoCaptureDlg : public QDialog {
public:
    static constexpr UINT kTemplateId = 350;
    static constexpr UINT kCaptureId = 351;
    static constexpr UINT kPreviewId = 352;

    // Shows an error of the dialog; by default a message box titled "Error!".
    using ErrorReporter = std::function<void(const CString& text)>;

    explicit CVideoCaptureDlg(const CString& targetPath, QWidget* parent = nullptr,
                              ErrorReporter report = {});
    ~CVideoCaptureDlg() override;

    // Runs the dialog modally: IDOK when a frame was written, else IDCANCEL.
    int DoModal();
    // Opens the device as far as its frame format and closes it again; TRUE when that worked.
    BOOL TestDevice();
    void OnCapture();
    // Ends the dialog: the source stops and the held frame is freed first.
    void done(int result) override;

private:
    BOOL BuildGraph();
    void TearDownGraph();
    void ReportError(const CString& text);
    // A grabbed frame or a preview picture waits (posted from the streaming thread).
    void OnFrameMessage();
    BOOL WriteBitmap(const BYTE* data, size_t bytes);

    CString m_strTargetPath;
    ErrorReporter m_fnReport;
    std::unique_ptr<CCaptureSource> m_pSource;
    CFrameHandOver m_handOver;
    QLabel* m_pPreview = nullptr;
    QPushButton* m_pCapture = nullptr;
    bool m_bEnded = false;
};

// Runs the camera dialog for the target path; TRUE when a frame was written there.
BOOL CaptureVideoFrame(const CString& targetPath, QWidget* parent = nullptr,
                       CVideoCaptureDlg::ErrorReporter report = {});
// Whether a usable capture device is present (it is opened and closed again).
BOOL HasVideoDevice();
// Writes a frame as an uncompressed 24-bit bitmap file: the 14-byte file header, the 40-byte
// bitmap header (width, height, 1 plane, 24 bits, the rest 0) and the frame's bytes as they
// are. FALSE when the file cannot be written.
BOOL WriteFrameBitmap(const CString& path, CSize size, const BYTE* data, size_t bytes);
