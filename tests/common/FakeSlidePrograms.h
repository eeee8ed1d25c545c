// Stand-ins for the programs the slide import runs, written as shell scripts into a folder of
// their own and set as the import's programs for the life of the object: the office suite
// "converts" by writing a PDF into its output folder, pdfinfo reports a page count and size,
// pdftoppm copies a small JPEG to the picture asked for. Each script appends its arguments,
// one per line and an empty line after each run, to <name>.args in the folder.
#pragma once

#include "convert/PowerPointImport.h"

#include <QTemporaryDir>

namespace vzxtest {

class FakeSlidePrograms {
public:
    explicit FakeSlidePrograms(int pages, const char* pageSize = "720 x 540");
    // The import's own programs come back.
    ~FakeSlidePrograms();
    FakeSlidePrograms(const FakeSlidePrograms&) = delete;
    FakeSlidePrograms& operator=(const FakeSlidePrograms&) = delete;

    // The office suite runs past the time limit (a tenth of a second) instead.
    void MakeOfficeHang();
    // The office suite ends without writing a PDF, as it does for a file it cannot load.
    void MakeOfficeFail();
    // Every run's arguments of "office", "pdfinfo" or "pdftoppm".
    QStringList Arguments(const char* program) const;
    QString Folder() const { return m_dir.path(); }

private:
    void WriteScript(const char* name, const QByteArray& body);

    QTemporaryDir m_dir;
    CPowerPointImport::Programs m_programs;
};

} // namespace vzxtest
