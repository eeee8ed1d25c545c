/*
 * Converts a presentation into a PDF with the office program, then renders single pages of it as
 * JPEG files, running each outside program through RunProgram. StartApplication has to succeed
 * first, because it finds the program paths that the later steps run. OpenPresentation makes a
 * private folder that holds the copy, the profile, the PDF and each rendering until
 * ClosePresentation removes it. The public steps report a failure through Fail, which keeps the
 * reason for GetFailure. The program settings and the kept availability answer are shared by the
 * whole process.
 */
#include "convert/PowerPointImport.h"

#include "objects/gdi/FileUtils.h"
#include "objects/pictures/codecs/ImageLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <optional>
#include <sys/stat.h>

namespace {

CPowerPointImport::Programs& CurrentPrograms() {
    static CPowerPointImport::Programs programs;
    return programs;
}

// Three states: no value means nobody has asked yet, otherwise the kept yes or no.
std::optional<BOOL>& KeptAvailability() {
    static std::optional<BOOL> available;
    return available;
}

// The program's absolute path: a name is looked up along PATH; empty when not found.
QString FindProgram(const QString& program) {
    // An absolute path is not looked up along PATH; it counts only when the file there can be
    // executed.
    if (QFileInfo(program).isAbsolute())
        return QFileInfo(program).isExecutable() ? program : QString();
    return QStandardPaths::findExecutable(program);
}

// The office program when it and the presentation component are installed, else empty.
QString FindOffice(const CPowerPointImport::Programs& programs) {
    const QString office = FindProgram(programs.office);
    if (office.isEmpty() || programs.component.isEmpty())
        return office;
    // The program on PATH is often a link, so the component is sought beside the real file: for a
    // link to /opt/office/program/soffice the default component is
    // /opt/office/share/registry/impress.xcd.
    const QString folder = QFileInfo(QFileInfo(office).canonicalFilePath()).absolutePath();
    return QFileInfo::exists(QDir(folder).filePath(programs.component)) ? office : QString();
}

// The names the conversion uses inside the presentation's private folder.
const QString kPresentation = QStringLiteral("presentation.ppt");
// The office program names its output after the input, so this name has to keep the same base as
// kPresentation.
const QString kPdf = QStringLiteral("presentation.pdf");
const QString kProfile = QStringLiteral("profile");
const QString kSlide = QStringLiteral("slide");

} // namespace

const CPowerPointImport::Programs& CPowerPointImport::GetPrograms() {
    return CurrentPrograms();
}

void CPowerPointImport::SetPrograms(const Programs& programs) {
    CurrentPrograms() = programs;
    // The kept answer was about the former programs, so the next IsAvailable has to look again.
    KeptAvailability().reset();
}

BOOL CPowerPointImport::IsAvailable() {
    if (!KeptAvailability()) {
        const Programs& programs = GetPrograms();
        const bool found = !FindOffice(programs).isEmpty() &&
                           !FindProgram(programs.pdfInfo).isEmpty() &&
                           !FindProgram(programs.pdfToPpm).isEmpty();
        KeptAvailability() = found ? TRUE : FALSE;
    }
    return *KeptAvailability();
}

CPowerPointImport::CPowerPointImport(CChildProcess::LoopRunner runner)
    : m_fnRunLoop(std::move(runner)) {}

CPowerPointImport::~CPowerPointImport() {
    ClosePresentation();
}

BOOL CPowerPointImport::Fail(Failure failure) {
    // A later success does not clear the reason, so it has a meaning only after a step returned
    // FALSE.
    m_eFailure = failure;
    return FALSE;
}

BOOL CPowerPointImport::StartApplication() {
    // The paths are looked up here anew, not taken from IsAvailable, which keeps just a yes or no.
    m_strOffice = FindOffice(GetPrograms());
    m_strPdfInfo = FindProgram(GetPrograms().pdfInfo);
    m_strPdfToPpm = FindProgram(GetPrograms().pdfToPpm);
    if (m_strOffice.isEmpty() || m_strPdfInfo.isEmpty() || m_strPdfToPpm.isEmpty())
        return Fail(Failure::notInstalled);
    m_bStarted = TRUE;
    return TRUE;
}

CChildProcess::Outcome CPowerPointImport::RunProgram(const QString& program,
                                                     const QStringList& arguments, int timeLimit) {
    CChildProcess child(program, arguments);
    child.SetWorkingFolder(m_strFolder);
    child.SetTimeLimit(timeLimit);
    child.SetLoopRunner(m_fnRunLoop);
    return child.Run();
}

// The presentation is copied into the private folder first: the office suite then reads a
// name of ours (never one that could look like an option), leaves no lock file beside the
// user's file, and names its output after it.
BOOL CPowerPointImport::OpenPresentation(const CString& path) {
    if (!m_bStarted)
        return Fail(Failure::notInstalled);
    // Also sets the slide count and size to zero, so a failed opening does not leave the values of
    // the presentation before.
    ClosePresentation();
    const QString folder = (GetTempFolder() + NewGuidName()).ToQString();
    // mkdir fails when the name exists, so the folder is a new one, and mode 0700 closes it to
    // other users.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0)
        return Fail(Failure::cannotOpen);
    m_strFolder = folder;
    // Set as soon as the folder exists: when a step below fails, ClosePresentation or the
    // destructor still removes the folder.
    m_bOpen = TRUE;
    const QDir dir(folder);
    if (!QFile::copy(path.ToQString(), dir.filePath(kPresentation)))
        return Fail(Failure::cannotOpen);
    // The office program expects its profile location as a file URL, so a path with spaces or
    // other special characters has to be encoded.
    const QString profile =
        QUrl::fromLocalFile(dir.filePath(kProfile)).toString(QUrl::FullyEncoded);
    const CChildProcess::Outcome outcome = RunProgram(
        m_strOffice,
        {QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
         QStringLiteral("--norestore"), QStringLiteral("--infilter=MS PowerPoint 97"),
         QStringLiteral("--convert-to"), QStringLiteral("pdf:impress_pdf_Export"),
         QStringLiteral("--outdir"), folder, dir.filePath(kPresentation)},
        GetPrograms().openTimeLimit);
    // Checked before the general failure below, which would otherwise report a timeout as
    // cannotOpen.
    if (outcome.result == CChildProcess::Result::timedOut)
        return Fail(Failure::timedOut);
    // The office suite ends without an error code also when it could not load the file: the
    // missing PDF tells.
    if (outcome.result != CChildProcess::Result::finished ||
        !QFileInfo(dir.filePath(kPdf)).isFile() || !ReadPdfInfo())
        return Fail(Failure::cannotOpen);
    return TRUE;
}

// The page count and the first page's size in points ("Page size: 720 x 540 pts").
BOOL CPowerPointImport::ReadPdfInfo() {
    const CChildProcess::Outcome outcome =
        RunProgram(m_strPdfInfo, {QDir(m_strFolder).filePath(kPdf)}, GetPrograms().exportTimeLimit);
    if (outcome.result != CChildProcess::Result::finished)
        return FALSE;
    const QString text = QString::fromUtf8(outcome.output);
    // At most nine digits are accepted, so the number fits an int and toInt cannot overflow.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d{1,9})\\s*$"),
                           QRegularExpression::MultilineOption)
            .match(text);
    // Decimals are matched but left out of the captures: "Page size: 595.28 x 841.89 pts" gives
    // 595 and 841.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^Page size:\\s+(\\d{1,9})(?:\\.\\d*)? x "
                                          "(\\d{1,9})(?:\\.\\d*)? pts"),
                           QRegularExpression::MultilineOption)
            .match(text);
    if (!pages.hasMatch() || !size.hasMatch())
        return FALSE;
    m_nSlideCount = pages.captured(1).toInt();
    m_nSlideWidth = size.captured(1).toInt();
    m_nSlideHeight = size.captured(2).toInt();
    return TRUE;
}

BOOL CPowerPointImport::ExportSlide(const CString& path, int slide, int width, int height) {
    // Slides count from 1, and with nothing open the count is 0. The size is checked before the
    // renderer starts.
    if (!m_bOpen || slide < 1 || slide > m_nSlideCount || width < 1 || height < 1 ||
        !IsImageSizeAllowed(width, height))
        return Fail(Failure::cannotExport);
    const QDir dir(m_strFolder);
    const QString page = QString::number(slide);
    // The same page as first and last renders one slide, and -singlefile keeps the page number out
    // of the name, so the output is slide.jpg for each slide. Both scales are given, so the
    // picture gets exactly width by height, even when the slide has other proportions.
    const CChildProcess::Outcome outcome =
        RunProgram(m_strPdfToPpm,
                   {QStringLiteral("-jpeg"), QStringLiteral("-f"), page, QStringLiteral("-l"), page,
                    QStringLiteral("-scale-to-x"), QString::number(width),
                    QStringLiteral("-scale-to-y"), QString::number(height),
                    QStringLiteral("-singlefile"), dir.filePath(kPdf), dir.filePath(kSlide)},
                   GetPrograms().exportTimeLimit);
    if (outcome.result == CChildProcess::Result::timedOut)
        return Fail(Failure::timedOut);
    const QString rendered = dir.filePath(kSlide + QStringLiteral(".jpg"));
    // QFile::rename does not replace an existing file: when path is already taken, the export
    // fails.
    const bool moved = outcome.result == CChildProcess::Result::finished &&
                       QFile::rename(rendered, path.ToQString());
    // After a successful move there is nothing left to remove; otherwise this clears the
    // rendering, whose name the next slide uses again.
    QFile::remove(rendered);
    return moved ? TRUE : Fail(Failure::cannotExport);
}

void CPowerPointImport::ClosePresentation() {
    if (m_bOpen)
        QDir(m_strFolder).removeRecursively();
    // Runs also when nothing is open, so closing twice or before any opening does no harm.
    m_bOpen = FALSE;
    m_strFolder.clear();
    m_nSlideCount = 0;
    m_nSlideWidth = 0;
    m_nSlideHeight = 0;
}

void CPowerPointImport::QuitApplication() {
    // Only the flag falls. OpenPresentation then refuses until StartApplication runs again, while
    // a presentation that is still open can go on being exported and keeps its folder.
    m_bStarted = FALSE;
}
