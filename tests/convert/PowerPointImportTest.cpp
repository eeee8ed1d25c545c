// The presentation program's steps: what the office suite and poppler's tools are asked to
// do (stand-ins record it), the slide count and size they report, time limits and failures;
// and, where LibreOffice Impress is installed, a real presentation and a broken one.
#include "convert/PowerPointImport.h"
#include "FakeSlidePrograms.h"
#include "TestSupport.h"
#include "objects/gdi/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString TalkPath() {
    return QString::fromStdString(vzxtest::TestDataPath("slides/talk.ppt"));
}

// The entries of the private temporary folder that are folders (a presentation's own).
QStringList PrivateFolders() {
    return QDir(GetTempFolder().ToQString()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
}

} // namespace

// Follows one presentation from opening to clean-up: the office program turns the copy into a PDF,
// pdftoppm draws one page of it, and the private folder goes away with the import object.
TEST(PowerPointImport, ConvertsInAPrivateFolderAndRendersEachSlideAtItsSize) {
    vzxtest::FakeSlidePrograms programs(3, "720.7 x 540.2");
    // Taken before the import exists, so that the comparison after the inner block shows that its
    // folder is gone once the object is destroyed.
    const QStringList before = PrivateFolders();
    {
        CPowerPointImport import;
        ASSERT_TRUE(import.StartApplication());
        ASSERT_TRUE(import.OpenPresentation(CString::FromQString(TalkPath())));
        EXPECT_EQ(import.GetSlideCount(), 3);
        // The reported size is 720.7 x 540.2 points; the fractions are cut off, not rounded, or
        // the width would be 721.
        EXPECT_EQ(import.GetSlideSize(), CSize(720, 540));

        const QStringList office = programs.Arguments("office");
        ASSERT_EQ(office.size(), 1);
        const QStringList args = office[0].split(u'\n');
        ASSERT_EQ(args.size(), 9);
        const QString folder = args[7];
        EXPECT_TRUE(folder.startsWith(GetTempFolder().ToQString()));
        // A profile of its own keeps this run apart from a LibreOffice the user already has open,
        // which would otherwise take over the request.
        EXPECT_EQ(args[0], QStringLiteral("-env:UserInstallation=file://") + folder +
                               QStringLiteral("/profile"));
        // The named input filter keeps the suite from choosing one by itself, for example reading
        // a text file as a document. The last of these words is --outdir, so args[7] is its value.
        EXPECT_EQ(args.mid(1, 6),
                  QStringList({"--headless", "--norestore", "--infilter=MS PowerPoint 97",
                               "--convert-to", "pdf:impress_pdf_Export", "--outdir"}));
        EXPECT_EQ(args[8], folder + QStringLiteral("/presentation.ppt"));
        // In Qt's permission bits 0x0070 is the group and 0x0007 is everyone else, so a zero
        // result means that only the owner can enter the folder.
        EXPECT_EQ(QFileInfo(folder).permissions().toInt() & 0x0077, 0);

        const CString picture = GetTempFolder() + u"talk02.jpg";
        ASSERT_TRUE(import.ExportSlide(picture, 2, 960, 720));
        EXPECT_TRUE(QImage(picture.ToQString()).size() == QSize(96, 72));
        DeleteFileForce(picture);
        // Slides count from 1 like PDF pages, so slide 2 is first and last page 2. With
        // -singlefile pdftoppm adds no page number to the output name, which keeps that name
        // predictable.
        EXPECT_EQ(programs.Arguments("pdftoppm"),
                  QStringList(QStringList({"-jpeg", "-f", "2", "-l", "2", "-scale-to-x", "960",
                                           "-scale-to-y", "720", "-singlefile",
                                           folder + "/presentation.pdf", folder + "/slide"})
                                  .join(u'\n')));
    }
    EXPECT_EQ(PrivateFolders(), before);
}

TEST(PowerPointImport, RefusesSlidesThatAreNotThereOrTooLargeForAPicture) {
    vzxtest::FakeSlidePrograms programs(2);
    CPowerPointImport import;
    ASSERT_TRUE(import.StartApplication());
    ASSERT_TRUE(import.OpenPresentation(CString::FromQString(TalkPath())));
    const CString picture = GetTempFolder() + u"refused.jpg";
    struct Case {
        int slide, width, height;
    };
    // With two slides, 0 and 3 lie just outside the range. The others are an empty width, one very
    // long side, and 16000 x 16000, which is 256 million pixels.
    for (const Case& c : {Case{0, 960, 720}, Case{3, 960, 720}, Case{1, 0, 720},
                          Case{1, 20000, 720}, Case{1, 16000, 16000}}) {
        EXPECT_FALSE(import.ExportSlide(picture, c.slide, c.width, c.height))
            << c.slide << " " << c.width << "x" << c.height;
        EXPECT_EQ(import.GetFailure(), CPowerPointImport::Failure::cannotExport);
    }
    // Each refusal comes before the renderer is started.
    EXPECT_TRUE(programs.Arguments("pdftoppm").isEmpty());
}

TEST(PowerPointImport, FailuresSayWhy) {
    vzxtest::FakeSlidePrograms programs(3);
    const CString talk = CString::FromQString(TalkPath());
    {
        CPowerPointImport import;
        EXPECT_FALSE(import.OpenPresentation(talk)) << "not started";
        ASSERT_TRUE(import.StartApplication());
        EXPECT_FALSE(import.OpenPresentation(u"/nonexistent/talk.ppt"));
        EXPECT_EQ(import.GetFailure(), CPowerPointImport::Failure::cannotOpen);
        // The missing file is noticed before the office program is run.
        EXPECT_TRUE(programs.Arguments("office").isEmpty());
    }
    programs.MakeOfficeFail();
    {
        CPowerPointImport import;
        ASSERT_TRUE(import.StartApplication());
        EXPECT_FALSE(import.OpenPresentation(talk));
        EXPECT_EQ(import.GetFailure(), CPowerPointImport::Failure::cannotOpen);
    }
    // A program that never finishes is reported as timedOut, apart from the cannotOpen of one that
    // fails.
    programs.MakeOfficeHang();
    {
        CPowerPointImport import;
        ASSERT_TRUE(import.StartApplication());
        EXPECT_FALSE(import.OpenPresentation(talk));
        EXPECT_EQ(import.GetFailure(), CPowerPointImport::Failure::timedOut);
    }
}

TEST(PowerPointImport, AvailableOnlyWithEveryProgramAndThePresentationComponent) {
    vzxtest::FakeSlidePrograms fake(1);
    EXPECT_TRUE(CPowerPointImport::IsAvailable());
    CPowerPointImport::Programs programs = CPowerPointImport::GetPrograms();
    // Copied before the component is changed, so the loop below can start each round from a
    // complete set.
    const CPowerPointImport::Programs complete = programs;

    programs.component = QStringLiteral("impress.xcd");
    CPowerPointImport::SetPrograms(programs);
    EXPECT_FALSE(CPowerPointImport::IsAvailable());
    // The temporary QFile creates an empty file and closes it at the end of the statement; that
    // the file exists is enough for the component to count as found.
    QFile(QDir(fake.Folder()).filePath(QStringLiteral("impress.xcd"))).open(QIODevice::WriteOnly);
    EXPECT_FALSE(CPowerPointImport::IsAvailable()) << "the answer is kept";
    // Setting the programs drops the kept answer, even when they are the same ones, so the next
    // call looks again.
    CPowerPointImport::SetPrograms(programs);
    EXPECT_TRUE(CPowerPointImport::IsAvailable());

    for (QString CPowerPointImport::Programs::*program :
         {&CPowerPointImport::Programs::office, &CPowerPointImport::Programs::pdfInfo,
          &CPowerPointImport::Programs::pdfToPpm}) {
        // Restoring the full set first means that exactly one program is missing in each round.
        programs = complete;
        programs.*program = QStringLiteral("vornazx-no-such-program");
        CPowerPointImport::SetPrograms(programs);
        EXPECT_FALSE(CPowerPointImport::IsAvailable());
        CPowerPointImport import;
        EXPECT_FALSE(import.StartApplication());
        EXPECT_EQ(import.GetFailure(), CPowerPointImport::Failure::notInstalled);
    }
}

// LibreOffice itself: a presentation of three 720 x 540 point slides, and one it cannot read.
TEST(PowerPointImport, LibreOfficeConvertsARealPresentation) {
    if (!CPowerPointImport::IsAvailable())
        GTEST_SKIP() << "LibreOffice Impress (soffice) or poppler-utils is not installed";
    CPowerPointImport import;
    ASSERT_TRUE(import.StartApplication());
    ASSERT_TRUE(import.OpenPresentation(CString::FromQString(TalkPath())));
    EXPECT_EQ(import.GetSlideCount(), 3);
    EXPECT_EQ(import.GetSlideSize(), CSize(720, 540));
    const CString picture = GetTempFolder() + u"talk03.jpg";
    ASSERT_TRUE(import.ExportSlide(picture, 3, 960, 720));
    const QImage slide(picture.ToQString());
    EXPECT_EQ(slide.size(), QSize(960, 720));
    // The third slide's rectangle is light blue.
    const QColor inside = slide.pixelColor(100, 100);
    // White would have red at 255, so red below 240 with blue above 240 tells the light blue from
    // the background and leaves room for JPEG loss. At 960 pixels for 720 points, pixel 100 lies
    // at point 75.
    EXPECT_GT(inside.blue(), 240);
    EXPECT_LT(inside.red(), 240);
    DeleteFileForce(picture);

    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken.ppt"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no presentation\n");
    // Closing writes the buffered text to disk before the import reads the file.
    file.close();
    // The same object already holds a presentation, so this also covers a failed second opening.
    EXPECT_FALSE(import.OpenPresentation(CString::FromQString(broken)));
    EXPECT_EQ(import.GetFailure(), CPowerPointImport::Failure::cannotOpen);
}
