/*
 * Writes three shell scripts and a small JPEG into the temporary folder, then points the slide
 * import at them. Each script starts with the same recording line, whose output Arguments() later
 * splits back into runs. The scripts keep their paths, so behaviour is changed by overwriting a
 * file.
 */
#include "FakeSlidePrograms.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace vzxtest {

namespace {

// "$0" is the script's own path, so the record lands beside it. The extra '' argument prints the
// empty line that ends a run.
const QByteArray kRecord = "printf '%s\\n' \"$@\" '' >> \"$0.args\"\n";

} // namespace

void FakeSlidePrograms::WriteScript(const char* name, const QByteArray& body) {
    QFile script(QDir(m_dir.path()).filePath(QLatin1String(name)));
    script.open(QIODevice::WriteOnly | QIODevice::Truncate);
    script.write("#!/bin/sh\n" + kRecord + body);
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

FakeSlidePrograms::FakeSlidePrograms(int pages, const char* pageSize) {
    QImage slide(96, 72, QImage::Format_RGB32);
    slide.fill(qRgb(224, 255, 224));
    slide.save(QDir(m_dir.path()).filePath(QStringLiteral("slide.jpg")), "JPEG");
    // The loop remembers the previous argument, so out becomes the one that follows --outdir.
    WriteScript("office",
                "prev=''\n"
                "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=\"$a\"; prev=\"$a\"; "
                "done\n"
                "echo '%PDF-1.4' > \"$out/presentation.pdf\"\n");
    WriteScript("pdfinfo", QByteArray("printf 'Pages:          ") + QByteArray::number(pages) +
                               "\\nPage size:      " + pageSize + " pts\\n'\n");
    // The last argument is the output name without its extension; the picture is found through the
    // script's own folder.
    WriteScript("pdftoppm", "for a in \"$@\"; do last=\"$a\"; done\n"
                            "cp \"$(dirname \"$0\")/slide.jpg\" \"$last.jpg\"\n");
    const QDir dir(m_dir.path());
    m_programs.office = dir.filePath(QStringLiteral("office"));
    m_programs.component.clear();
    m_programs.pdfInfo = dir.filePath(QStringLiteral("pdfinfo"));
    m_programs.pdfToPpm = dir.filePath(QStringLiteral("pdftoppm"));
    CPowerPointImport::SetPrograms(m_programs);
}

FakeSlidePrograms::~FakeSlidePrograms() {
    CPowerPointImport::SetPrograms(CPowerPointImport::Programs());
}

// The time limit is held in m_programs, so the import must be given the programs again; the new
// script alone would not shorten the wait.
void FakeSlidePrograms::MakeOfficeHang() {
    WriteScript("office", "sleep 30\n");
    m_programs.openTimeLimit = 100;
    CPowerPointImport::SetPrograms(m_programs);
}

// The exit status still reports success, so only the absent PDF shows the failure.
void FakeSlidePrograms::MakeOfficeFail() {
    WriteScript("office", "exit 0\n");
}

QStringList FakeSlidePrograms::Arguments(const char* program) const {
    QFile args(QDir(m_dir.path()).filePath(QLatin1String(program) + QStringLiteral(".args")));
    if (!args.open(QIODevice::ReadOnly))
        return {};
    // The text ends with a separator, so the split leaves an empty last piece, which is removed.
    QStringList runs = QString::fromUtf8(args.readAll()).split(QStringLiteral("\n\n"));
    runs.removeAll(QString());
    return runs;
}

} // namespace vzxtest
