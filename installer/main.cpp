// VornaZxonMSN: installs the board into the messenger's folder. It carries the control library,
// the modules it loads (browser engine, Word parser, PDF writer, TIFF reader, JPEG coder) and
// the help page, runs once without a window of its own, and reports in message boxes.
#include "installer/SetupApp.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>

// The control library and its modules, embedded when the program was built
// (ControlPayload.S).
extern "C" const unsigned char vzx_control_payload[];
extern "C" const unsigned char vzx_control_payload_end[];
extern "C" const unsigned char vzx_web_payload[];
extern "C" const unsigned char vzx_web_payload_end[];
extern "C" const unsigned char vzx_word_payload[];
extern "C" const unsigned char vzx_word_payload_end[];
extern "C" const unsigned char vzx_pdf_payload[];
extern "C" const unsigned char vzx_pdf_payload_end[];
extern "C" const unsigned char vzx_tiff_payload[];
extern "C" const unsigned char vzx_tiff_payload_end[];
extern "C" const unsigned char vzx_jpeg_payload[];
extern "C" const unsigned char vzx_jpeg_payload_end[];

namespace {

QByteArray Embedded(const unsigned char* begin, const unsigned char* end) {
    return QByteArray::fromRawData(reinterpret_cast<const char*>(begin), end - begin);
}

QByteArray CarriedFile(int resource) {
    struct Carried {
        int resource;
        const unsigned char* begin;
        const unsigned char* end;
    };
    static const Carried kCarried[] = {
        {CSetupApp::kControlResource, vzx_control_payload, vzx_control_payload_end},
        {CSetupApp::kWebModuleResource, vzx_web_payload, vzx_web_payload_end},
        {CSetupApp::kWordModuleResource, vzx_word_payload, vzx_word_payload_end},
        {CSetupApp::kPdfModuleResource, vzx_pdf_payload, vzx_pdf_payload_end},
        {CSetupApp::kTiffModuleResource, vzx_tiff_payload, vzx_tiff_payload_end},
        {CSetupApp::kJpegModuleResource, vzx_jpeg_payload, vzx_jpeg_payload_end},
    };
    for (const Carried& file : kCarried) {
        if (file.resource == resource)
            return Embedded(file.begin, file.end);
    }
    QFile help(QStringLiteral(":/installer/IkoZxStart.htm"));
    return resource == CSetupApp::kHelpResource && help.open(QIODevice::ReadOnly) ? help.readAll()
                                                                                  : QByteArray();
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    Q_INIT_RESOURCE(Installer);
    CSetupApp setup({
        CarriedFile,
        [](const CString& text) {
            QMessageBox::information(nullptr, QStringLiteral("VornaZxonMSN"), text.ToQString());
        },
        [](const CString& path) {
            QProcess::startDetached(QStringLiteral("xdg-open"), {path.ToQString()});
        },
    });
    return setup.InitInstance() ? 0 : 1;
}
