/*
 * Shows a live preview and saves one grabbed frame as a bitmap file. BuildGraph opens the source
 * and starts it with m_handOver as its sink; a notification from there queues OnFrameMessage on
 * the dialog's thread, which updates the preview and writes a requested frame. Writing succeeds,
 * then done closes the dialog, stops the source and frees the hand-over. An empty target path
 * turns the dialog into a silent probe that opens the device without streaming or messages.
 */
#include "convert/VideoCaptureDlg.h"

#include "frame/DrawExtDialog.h"
#include "objects/gdi/FileUtils.h"
#include "platform/Exception.h"
#include "platform/File.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char16_t kNoDeviceText[] =
    u"No video capture device was detected on your system.\r\n\r\nThis sample requires a "
    u"functional video capture device, such\r\nas a USB web camera.  Video capture will be "
    u"disabled.";

void Put16(BYTE* at, unsigned value) {
    at[0] = static_cast<BYTE>(value);
    at[1] = static_cast<BYTE>(value >> 8);
}

void Put32(BYTE* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<BYTE>(value >> (8 * i));
}

} // namespace

BOOL WriteFrameBitmap(const CString& path, CSize size, const BYTE* data, size_t bytes) {
    // 14 bytes of file header and 40 of info header. The size field has 32 bits, so larger frames
    // are refused; a 320x240 frame gives 230400 + 54 = 230454.
    constexpr size_t kHeaderBytes = 54;
    if (bytes > 0xFFFFFFFFu - kHeaderBytes)
        return FALSE;
    BYTE header[kHeaderBytes] = {};
    header[0] = 'B';
    header[1] = 'M';
    Put32(header + 2, static_cast<std::uint32_t>(bytes + kHeaderBytes));
    Put32(header + 10, kHeaderBytes);
    Put32(header + 14, 40);
    Put32(header + 18, static_cast<std::uint32_t>(size.cx));
    // A positive height means rows stored bottom first. The data is written as it comes, so it
    // must already be in that order, as blue, green, red with padded rows.
    Put32(header + 22, static_cast<std::uint32_t>(size.cy));
    Put16(header + 26, 1);
    Put16(header + 28, 24);
    try {
        CFile file;
        if (!file.Open(path, CFile::modeCreate | CFile::modeWrite))
            return FALSE;
        file.Write(header, kHeaderBytes);
        file.Write(data, static_cast<UINT>(bytes));
        file.Close();
        return TRUE;
    } catch (const CFileException&) {
    }
    // Reached after a failed write or close, so that no partial file remains; the CFile has been
    // destroyed by then. A file that could not be opened is not deleted.
    DeleteFileForce(path);
    return FALSE;
}

CVideoCaptureDlg::CVideoCaptureDlg(const CString& targetPath, QWidget* parent, ErrorReporter report)
    : QDialog(parent), m_strTargetPath(targetPath), m_fnReport(std::move(report)) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(QStringLiteral("视频捕捉"));
    m_pPreview = new QLabel(this);
    m_pPreview->setObjectName(QString::number(kPreviewId));
    m_pPreview->setFixedSize(320, 240);
    m_pPreview->setAlignment(Qt::AlignCenter);
    m_pPreview->setStyleSheet(QStringLiteral("background: black"));
    m_pCapture = new QPushButton(QStringLiteral("捕捉"), this);
    m_pCapture->setObjectName(QString::number(kCaptureId));
    auto* close = new QPushButton(QStringLiteral("返回"), this);
    close->setObjectName(QStringLiteral("2"));
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_pCapture);
    buttons->addWidget(close);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pPreview);
    layout->addLayout(buttons);
    connect(m_pCapture, &QPushButton::clicked, this, [this] { OnCapture(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The notification may come from a capture thread, while widgets belong to the dialog's
    // thread, hence the queued call.
    m_handOver.SetNotify([this] {
        QMetaObject::invokeMethod(
            this, [this] { OnFrameMessage(); }, Qt::QueuedConnection);
    });
}

CVideoCaptureDlg::~CVideoCaptureDlg() {
    TearDownGraph();
}

int CVideoCaptureDlg::DoModal() {
    // The dialog opens even if this fails; ReportError has then disabled the capture button.
    BuildGraph();
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

BOOL CVideoCaptureDlg::TestDevice() {
    const BOOL built = BuildGraph();
    TearDownGraph();
    m_handOver.Free();
    return built;
}

void CVideoCaptureDlg::ReportError(const CString& text) {
    if (m_strTargetPath.IsEmpty())
        return;
    m_pCapture->setEnabled(false);
    if (m_fnReport)
        m_fnReport(text);
    else
        QMessageBox::critical(nullptr, QStringLiteral("Error!"), text.ToQString());
}

BOOL CVideoCaptureDlg::BuildGraph() {
    m_pSource = CreateCaptureSource();
    if (!m_pSource) {
        ReportError(u"Could not create filter graph");
        return FALSE;
    }
    CString name;
    const CCaptureSource::Error error = m_pSource->Open(&name);
    if (error == CCaptureSource::Error::noDevice) {
        ReportError(kNoDeviceText);
        return FALSE;
    }
    // Open can supply a name even when it finds no usable format, so the title is set before that
    // error is reported.
    if (!m_strTargetPath.IsEmpty() && !name.IsEmpty())
        setWindowTitle(name.ToQString());
    if (error != CCaptureSource::Error::none || FrameBytes(m_pSource->GetFrameSize()) == 0) {
        ReportError(u"Could not set media type");
        return FALSE;
    }
    if (m_strTargetPath.IsEmpty())
        return TRUE;
    // Frames may arrive as soon as Start runs, so the size must be known first.
    m_handOver.SetFrameSize(m_pSource->GetFrameSize());
    if (!m_pSource->Start(&m_handOver)) {
        ReportError(u"Could not run graph");
        return FALSE;
    }
    return TRUE;
}

void CVideoCaptureDlg::TearDownGraph() {
    if (!m_pSource)
        return;
    // Stopping comes first because the source delivers to m_handOver, which is freed or destroyed
    // afterwards.
    m_pSource->Stop();
    m_pSource.reset();
}

void CVideoCaptureDlg::OnCapture() {
    // Just leaves a request; the file is written later, in OnFrameMessage.
    m_handOver.RequestGrab();
}

void CVideoCaptureDlg::done(int result) {
    // Closing by the button or after a capture comes through here, and the flag keeps the teardown
    // to one run.
    if (!m_bEnded) {
        m_bEnded = true;
        TearDownGraph();
        m_handOver.Free();
    }
    QDialog::done(result);
}

BOOL CVideoCaptureDlg::WriteBitmap(const BYTE* data, size_t bytes) {
    return WriteFrameBitmap(m_strTargetPath, m_handOver.GetFrameSize(), data, bytes);
}

// A file that cannot be written leaves the dialog open, so the user can try again.
void CVideoCaptureDlg::OnFrameMessage() {
    // Calls queued before the dialog ended can still arrive after the hand-over was freed.
    if (m_bEnded)
        return;
    const QImage preview = m_handOver.TakePreview();
    if (!preview.isNull())
        m_pPreview->setPixmap(QPixmap::fromImage(
            preview.scaled(m_pPreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    if (m_handOver.WriteGrabbedFrame(
            [this](const BYTE* data, size_t bytes) { return WriteBitmap(data, bytes); }))
        done(QDialog::Accepted);
}

BOOL CaptureVideoFrame(const CString& targetPath, QWidget* parent,
                       CVideoCaptureDlg::ErrorReporter report) {
    CVideoCaptureDlg dialog(targetPath, parent, std::move(report));
    return dialog.DoModal() == IDOK ? TRUE : FALSE;
}

BOOL HasVideoDevice() {
    // TRUE needs a device with a usable format and frame size, not merely a device that is
    // present.
    CVideoCaptureDlg dialog(CString{});
    return dialog.TestDevice();
}
