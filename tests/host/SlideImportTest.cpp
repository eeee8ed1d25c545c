// A presentation's slides as board pages on both sides, through stand-ins for the office
// suite and poppler (tests/common/FakeSlidePrograms.h): the pages, their titles, one package
// per slide with its own name prefix, no picture left behind; and presentations that give no
// page, which leave both sides as they were and are reported.
#include "FakeSlidePrograms.h"
#include "TestSupport.h"
#include "TwinSides.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "host/TwinCompare.h"
#include "host/TwinWindow.h"
#include "objects/gdi/FileUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SlideImport : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_window.CreateControls());
        m_window.Relay()->GrantRight(kLeft);
        ASSERT_TRUE(m_window.Relay()->RunUntilIdle());
        for (Side side : {kLeft, kRight})
            Ctrl(side)->SetMessageBoxHandler([this, side](const CString& text) {
                m_boxes << (side == kLeft ? "left: " : "right: ") + text.ToQString();
            });
        m_talk = m_dir.filePath(QStringLiteral("talk.ppt"));
        // Works on a copy, so the page paths derived from the presentation lie in the temporary
        // folder and not among the test data.
        QFile::copy(QString::fromStdString(vzxtest::TestDataPath("slides/talk.ppt")), m_talk);
        // Taken last, after the relay has gone idle, so that traffic from the set-up is not
        // counted as the import's.
        m_carriedBefore = m_window.Relay()->GetLog().size();
    }
    CVornaZxCtrl* Ctrl(Side side) { return m_window.Ctrl(side); }
    CFrameList* Pages(Side side) { return Ctrl(side)->GetFrameList(); }
    QStringList Titles(Side side) {
        QStringList titles;
        for (int i = 0; i < Pages(side)->GetCount(); ++i)
            titles << Pages(side)->GetAt(i)->GetDocument()->GetName().ToQString();
        return titles;
    }
    void Open(const QString& path) {
        Ctrl(kLeft)->OpenPresentation(CString::FromQString(path));
        // A failed ASSERT here returns from this helper only: the test is marked failed, but its
        // caller goes on.
        ASSERT_TRUE(m_window.Relay()->RunUntilIdle());
    }
    // The packages the relay carried since the test began: one announcement each.
    int PackagesCarried() const {
        int packages = 0;
        const auto& log = m_window.Relay()->GetLog();
        for (size_t i = m_carriedBefore; i < log.size(); ++i)
            packages += log[i].text.startsWith(QStringLiteral("IKOZXPLN")) ? 1 : 0;
        return packages;
    }
    // The slide pictures the import made and did not delete.
    static QStringList SlidePictures() {
        return QDir(GetTempFolder().ToQString())
            .entryList({QStringLiteral("talk*.jpg")}, QDir::Files);
    }

    // Declared before the window, so it is destroyed after it and the folder outlives the controls
    // that opened files in it.
    QTemporaryDir m_dir;
    CTwinWindow m_window;
    QString m_talk;
    // In order of arrival, each text prefixed with its side, so one comparison checks wording,
    // order, count and side together.
    QStringList m_boxes;
    size_t m_carriedBefore = 0;
};

TEST_F(SlideImport, EachSlideBecomesAPageAfterTheCurrentOneOnBothSides) {
    vzxtest::FakeSlidePrograms programs(3);
    Open(m_talk);
    // The starting page's title is read from the left side, so for that entry only the comparison
    // with the right side tells anything.
    const QStringList expected = {Titles(kLeft)[0], QStringLiteral("talk.ppt"),
                                  QStringLiteral("talk-2.ppt"), QStringLiteral("talk-3.ppt")};
    EXPECT_EQ(Titles(kLeft), expected);
    EXPECT_EQ(Titles(kRight), expected);
    EXPECT_EQ(Pages(kLeft)->GetAt(2)->GetDocument()->GetPathName().ToQString(),
              m_dir.filePath(QStringLiteral("talk-2.ppt")));
    // The starting page is 0 and the three slides are 1 to 3, so the last slide ends up current.
    EXPECT_EQ(Pages(kRight)->GetCurrentIndex(), 3);
    EXPECT_EQ(Pages(kLeft)->GetCurrentIndex(), 3);
    // isHidden() tells a page hidden on purpose from one unseen because its parent is; the fixture
    // never shows the window, so isVisible() would not do.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Pages(kLeft)->GetAt(i)->isHidden(), i != 3) << "one page shown: " << i;
    for (int i = 0; i < 4; ++i) {
        const twin::Difference d = twin::CompareDocuments(Pages(kLeft)->GetAt(i)->GetDocument(),
                                                          Pages(kRight)->GetAt(i)->GetDocument());
        EXPECT_TRUE(d.what.isEmpty()) << i << ": " << d.what.toStdString();
    }
    EXPECT_EQ(PackagesCarried(), 3);
    EXPECT_TRUE(SlidePictures().isEmpty());
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(u'\n').toStdString();
    // 96 pixels an inch: 720 x 540 points are 960 x 720 pixels.
    EXPECT_TRUE(programs.Arguments("pdftoppm")[2].contains(QStringLiteral("\n960\n")));
}

TEST_F(SlideImport, APresentationThatGivesNoPageLeavesBothSidesAsTheyWere) {
    vzxtest::FakeSlidePrograms programs(0);
    const CString path = CString::FromQString(m_talk);
    Open(m_talk);
    programs.MakeOfficeFail();
    Open(m_talk);
    programs.MakeOfficeHang();
    Open(m_talk);
    CPowerPointImport::Programs missing = CPowerPointImport::GetPrograms();
    missing.pdfToPpm = QStringLiteral("vornazx-no-such-program");
    CPowerPointImport::SetPrograms(missing);
    Open(m_talk);
    // Four attempts give four boxes, all on the left; a box on the right or a second one for the
    // same attempt would break the match.
    EXPECT_EQ(m_boxes,
              QStringList({"left: 演示文稿<" + m_talk + ">无法打开",
                           "left: 演示文稿<" + m_talk + ">无法打开",
                           "left: 演示文稿<" + m_talk + ">转换超时，已停止转换",
                           "left: 没有找到LibreOffice Impress，无法打开演示文稿<" + m_talk + ">"}));
    for (Side side : {kLeft, kRight}) {
        EXPECT_EQ(Pages(side)->GetCount(), 1);
        EXPECT_FALSE(Pages(side)->GetAt(0)->isHidden());
    }
    EXPECT_EQ(PackagesCarried(), 0);
}

// The open command offers presentations and hands one to the slide import while the programs
// are installed; opened again, the first slide's page is shown; without the programs a
// presentation is a file the pages cannot take.
TEST_F(SlideImport, TheOpenCommandImportsAPresentationWhileTheProgramsAreInstalled) {
    vzxtest::FakeSlidePrograms programs(2);
    QStringList offered;
    QString chosen = m_talk;
    // Captures by reference: each call adds its first filter to offered, and assigning chosen
    // later changes which file the next open picks.
    Ctrl(kLeft)->SetOpenFileHandler(
        [&](const CVornaZxCtrl::OpenFileRequest& request, CString* path) {
            offered << request.filters.front().second.ToQString();
            *path = CString::FromQString(chosen);
            return TRUE;
        });
    const auto open = [this] {
        Ctrl(kLeft)->OnCommand(CVornaZxCtrl::kFileOpenId, nullptr);
        ASSERT_TRUE(m_window.Relay()->RunUntilIdle());
    };
    open();
    const QStringList expected = {Titles(kLeft)[0], QStringLiteral("talk.ppt"),
                                  QStringLiteral("talk-2.ppt")};
    EXPECT_EQ(Titles(kLeft), expected);
    EXPECT_EQ(Titles(kRight), expected);

    open();
    EXPECT_EQ(Titles(kLeft), expected);
    // Page 1 is the first slide's, and the right side has to follow the switch although no page
    // was added.
    EXPECT_EQ(Pages(kLeft)->GetCurrentIndex(), 1);
    EXPECT_EQ(Pages(kRight)->GetCurrentIndex(), 1);
    EXPECT_EQ(programs.Arguments("office").size(), 1) << "an open presentation is not converted";

    CPowerPointImport::Programs missing = CPowerPointImport::GetPrograms();
    missing.office = QStringLiteral("vornazx-no-such-program");
    CPowerPointImport::SetPrograms(missing);
    // A new name is needed, as talk.ppt is already open and would just be shown again; the copy
    // makes sure the file exists.
    chosen = m_dir.filePath(QStringLiteral("other.ppt"));
    QFile::copy(m_talk, chosen);
    open();
    EXPECT_EQ(Titles(kLeft), expected);
    EXPECT_EQ(Titles(kRight), expected);
    EXPECT_FALSE(Pages(kLeft)->GetAt(1)->isHidden());
    // One entry for each open, so offered[0] dates from when the programs were present and
    // offered[2] from after the office program was replaced.
    ASSERT_EQ(offered.size(), 3);
    EXPECT_TRUE(offered[0].contains(QStringLiteral("*.ppt;")));
    EXPECT_FALSE(offered[2].contains(QStringLiteral("ppt")));
    EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join(u'\n').toStdString();
}

} // namespace
