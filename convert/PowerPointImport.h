// CPowerPointImport: turns the slides of a presentation into pictures through the presentation
// program, here LibreOffice Impress run headless. Opening converts the presentation into a PDF
// in a private folder (with a profile of its own, so no running office suite is disturbed and
// none is left behind), and each slide is then rendered from that PDF into a JPEG by poppler's
// pdftoppm. Every program runs within a time limit and is killed past it. The holder lives
// for one import; the control's open command drives it slide by slide.
#pragma once

#include "platform/ChildProcess.h"
#include "platform/Size.h"
#include "platform/String.h"

class CPowerPointImport {
public:
    // The outside programs and their limits. Tests point them at stand-ins.
    struct Programs {
        QString office = QStringLiteral("soffice");
        // A file beside the office program (relative to its real folder) that exists only
        // when the presentation component is installed; empty: not checked.
        QString component = QStringLiteral("../share/registry/impress.xcd");
        QString pdfInfo = QStringLiteral("pdfinfo");
        QString pdfToPpm = QStringLiteral("pdftoppm");
        int openTimeLimit = 120000;  // milliseconds for the conversion of the presentation
        int exportTimeLimit = 30000; // milliseconds for rendering one slide
    };
    static const Programs& GetPrograms();
    // Replaces the programs and forgets the kept availability answer.
    static void SetPrograms(const Programs& programs);
    // Whether the presentation program and the renderer are installed; asked once per process
    // and kept (SetPrograms asks again).
    static BOOL IsAvailable();

    // Why the last step failed.
    enum class Failure { none, notInstalled, cannotOpen, timedOut, cannotExport };

    explicit CPowerPointImport(CChildProcess::LoopRunner runner = {});
    // Closes the presentation: its private folder goes.
    virtual ~CPowerPointImport();
    CPowerPointImport(const CPowerPointImport&) = delete;
    CPowerPointImport& operator=(const CPowerPointImport&) = delete;

    // FALSE when the programs are not installed.
    BOOL StartApplication();
    // Converts the presentation; FALSE when it cannot be opened or the conversion ran past its
    // time limit. Then the slide count and size are known.
    BOOL OpenPresentation(const CString& path);
    int GetSlideCount() const { return m_nSlideCount; }
    // The slide size in points, truncated to whole points.
    CSize GetSlideSize() const { return CSize(m_nSlideWidth, m_nSlideHeight); }
    // Renders slide n (from 1) as a JPEG of width x height pixels to path. FALSE when the
    // size is beyond what a picture may have, or the renderer fails or runs too long.
    BOOL ExportSlide(const CString& path, int slide, int width, int height);
    void ClosePresentation();
    void QuitApplication();
    Failure GetFailure() const { return m_eFailure; }

private:
    CChildProcess::Outcome RunProgram(const QString& program, const QStringList& arguments,
                                      int timeLimit);
    BOOL Fail(Failure failure);
    BOOL ReadPdfInfo();

    CChildProcess::LoopRunner m_fnRunLoop;
    BOOL m_bStarted = FALSE;
    BOOL m_bOpen = FALSE;
    QString m_strOffice;
    QString m_strPdfInfo;
    QString m_strPdfToPpm;
    QString m_strFolder; // the private folder of the open presentation
    int m_nSlideWidth = 0;
    int m_nSlideHeight = 0;
    int m_nSlideCount = 0;
    Failure m_eFailure = Failure::none;
};
