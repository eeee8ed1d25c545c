// The board page's editing, page, control, sync-mode and format commands through the frame's
// command router between two controls: their enabled and checked states with and without the
// operating right and with text or an item to act on, and what each does on both sides.
#include "control/VornaZxCtrl.h"
#include "convert/ImportSink.h"
#include "documents/document/IkoDoc.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "frame/WindowCaptureDlg.h"
#include "host/TwinCompare.h"
#include "host/TwinWindow.h"
#include "objects/items/PageAttributes.h"
#include "platform/VirtualKeys.h"

#include "TestSupport.h"
#include "TwinSides.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <set>
#include <vector>

namespace {

// The ids of these commands, and those of them a side without the right may still use.
const std::vector<UINT> kIds = {
    35030, 35031, 35000, 35011, 35012, 35032, 35130, 35131, 35132, 57664, 34000, 34020,
    34021, 34030, 34031, 34032, 34033, 34040, 34041, 34050, 34051, 34052, 34053, 34054,
    34060, 34061, 34062, 34063, 34070, 34071, 34072, 34080, 34081, 34082, 34083, 34084,
    34085, 34086, 34087, 34088, 34089, 35001, 57601, 35002, 57602, 57634, 57635, 57637};
const std::set<UINT> kFollowerIds = {35130, 35131, 35132, 57664};

class FrameCommands : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_window.CreateControls());
        m_window.Relay()->GrantRight(kLeft);
        Relay();
        QObject::connect(m_window.Relay(), &CTwinRelay::TextCarried, m_window.Relay(),
                         [this](int, const QString&) { ++m_nCarried; });
    }
    CVornaZxCtrl* Ctrl(Side side) { return m_window.Ctrl(side); }
    CIkoMain* Frame(Side side) { return Ctrl(side)->GetActiveFrame(); }
    CWordPageSet* Page(Side side) {
        return dynamic_cast<CWordPageSet*>(Ctrl(side)->GetBoardPageSet());
    }
    CCmdUI State(Side side, UINT id) {
        CCmdUI ui(id);
        ui.DoUpdate(Frame(side), TRUE);
        return ui;
    }
    // The ids a side can use now.
    std::set<UINT> Enabled(Side side) {
        std::set<UINT> enabled;
        for (UINT id : kIds) {
            if (State(side, id).m_bEnabled)
                enabled.insert(id);
        }
        return enabled;
    }
    void Relay() { ASSERT_TRUE(m_window.Relay()->RunUntilIdle()); }
    void Run(UINT id) {
        Frame(kLeft)->OnCommand(id);
        Relay();
    }
    void Type(const CString& text) {
        for (char16_t c : text.Str())
            Ctrl(kLeft)->OnChar(c);
        Relay();
    }
    void ExpectSame() {
        ASSERT_EQ(Ctrl(kLeft)->GetFrameList()->GetCount(),
                  Ctrl(kRight)->GetFrameList()->GetCount());
        ASSERT_EQ(Ctrl(kLeft)->GetFrameList()->GetCurrentIndex(),
                  Ctrl(kRight)->GetFrameList()->GetCurrentIndex());
        for (int i = 0; i < Ctrl(kLeft)->GetFrameList()->GetCount(); ++i) {
            const twin::Difference d =
                twin::CompareDocuments(Ctrl(kLeft)->GetFrameList()->GetAt(i)->GetDocument(),
                                       Ctrl(kRight)->GetFrameList()->GetAt(i)->GetDocument());
            EXPECT_TRUE(d.what.isEmpty()) << "document " << i << ": " << d.what.toStdString();
        }
    }
    const CPageAttributes& Attributes() { return *Page(kLeft)->GetPageAttributes(); }

    CTwinWindow m_window;
    int m_nCarried = 0;
};

TEST_F(FrameCommands, WithoutTheRightOnlyTheSyncModesAndTheAboutBoxAreEnabled) {
    Type(u"abc");
    Ctrl(kLeft)->OnKeyDown(VK_HOME, FALSE, FALSE);
    Relay();
    EXPECT_EQ(Enabled(kRight), kFollowerIds);
    // The holder of the right on one page with text and the caret before it.
    const std::set<UINT> holder = Enabled(kLeft);
    for (UINT id : {35030u, 35031u, 35000u, 35032u, 34000u, 34020u, 34031u, 34041u, 34054u, 34063u,
                    34080u, 34089u, 35001u, 57601u, 35002u})
        EXPECT_TRUE(holder.count(id)) << id;
    // One page: no other page to go to and none to close; no item for the vertical alignment.
    for (UINT id : {35011u, 35012u, 57602u, 34070u, 34071u, 34072u})
        EXPECT_FALSE(holder.count(id)) << id;
}

TEST_F(FrameCommands, ChecksFollowTheCurrentFormatsAndTheSyncMode) {
    Type(u"abc");
    Run(34020);
    Run(34032);
    Run(34052);
    Run(34062);
    EXPECT_EQ(State(kLeft, 34020).m_nCheck, 1);
    EXPECT_EQ(State(kLeft, 34021).m_nCheck, 0);
    EXPECT_EQ(State(kLeft, 34030).m_nCheck, 1);
    EXPECT_EQ(State(kLeft, 34031).m_nCheck, 0);
    EXPECT_EQ(State(kLeft, 34032).m_nCheck, 1);
    EXPECT_EQ(State(kLeft, 34052).m_nCheck, 1);
    EXPECT_EQ(State(kLeft, 34053).m_nCheck, 0);
    EXPECT_EQ(State(kLeft, 34062).m_nCheck, 1);
    EXPECT_EQ(State(kLeft, 34060).m_nCheck, 0);
    // The same underline kind again takes the underline away.
    Run(34032);
    EXPECT_EQ(Attributes().m_charFormat.m_nUnderline, 0);
    Run(34030);
    EXPECT_EQ(Attributes().m_charFormat.m_nUnderline, 1);
    ExpectSame();

    // The follower switches its own sync mode; nothing travels.
    const int carried = m_nCarried;
    for (UINT id : {35130u, 35132u, 35131u}) {
        Frame(kRight)->OnCommand(id);
        for (UINT other : {35130u, 35131u, 35132u})
            EXPECT_EQ(State(kRight, other).m_nCheck, other == id ? 1 : 0) << id << " " << other;
    }
    Relay();
    EXPECT_EQ(m_nCarried, carried);
    EXPECT_EQ(State(kRight, 57664).m_strText, CString(u"关于《Vorna远程电子白板控件 V1.0》"));
}

// Every format and editing command on selected text changes both pages alike; only the indent
// steps, delete and select all travel as their own ids.
TEST_F(FrameCommands, FormatAndEditCommandsChangeBothPagesAlike) {
    Type(u"第一段 one");
    Ctrl(kLeft)->OnKeyDown(VK_RETURN, FALSE, FALSE);
    Type(u"second line of text");
    Run(35031);
    ExpectSame();
    for (UINT id : {34020u, 34021u, 34030u, 34031u, 34033u, 34041u, 34050u, 34054u,
                    34053u, 34060u, 34061u, 34063u, 34062u, 34080u, 34082u, 34084u,
                    34086u, 34088u, 34089u, 34087u, 34085u, 34083u, 34081u}) {
        SCOPED_TRACE(id);
        Run(id);
        ExpectSame();
    }
    Run(35030);
    EXPECT_EQ(Page(kLeft)->GetCount(), Page(kRight)->GetCount());
    ExpectSame();
}

// The automation interface's accelerator methods run their commands on the side with the
// right and nothing on the other.
TEST_F(FrameCommands, AccelMethodsRunTheirCommands) {
    Type(u"accelerators");
    CVornaZxCtrl* left = Ctrl(kLeft);
    left->AccelEditSelectAll();
    left->AccelCharBold();
    left->AccelCharItalic();
    left->AccelCharUnderline();
    left->AccelCharCenter();
    Relay();
    EXPECT_EQ(Attributes().m_charFormat.m_bBold, 1);
    EXPECT_EQ(Attributes().m_charFormat.m_bItalic, 1);
    EXPECT_EQ(Attributes().m_charFormat.m_nUnderline, 1);
    EXPECT_EQ(Attributes().m_paraFormat.m_nAlign, 3);
    left->AccelCharRight();
    Relay();
    EXPECT_EQ(Attributes().m_paraFormat.m_nAlign, 2);
    left->AccelEditUndo();
    Relay();
    EXPECT_EQ(Attributes().m_paraFormat.m_nAlign, 3);
    left->AccelEditRedo();
    left->AccelCharLeft();
    Relay();
    EXPECT_EQ(Attributes().m_paraFormat.m_nAlign, 1);
    ExpectSame();
    const int carried = m_nCarried;
    Ctrl(kRight)->AccelCharBold();
    Ctrl(kRight)->AccelEditSelectAll();
    Relay();
    EXPECT_EQ(m_nCarried, carried);
    ExpectSame();
}

// Cut and copy need a selection and paste something on the clipboard, all three the right;
// the accelerators cut on both sides and paste what was copied on both.
TEST_F(FrameCommands, ClipboardCommandsActOnlyWhenTheyCan) {
    QApplication::clipboard()->clear();
    Type(u"copy me");
    auto enabled = [this](Side side) {
        std::set<UINT> ids;
        for (UINT id : {57634u, 57635u, 57637u}) {
            if (State(side, id).m_bEnabled)
                ids.insert(id);
        }
        return ids;
    };
    EXPECT_EQ(enabled(kLeft), std::set<UINT>{}) << "no selection, nothing to paste";
    Run(35031);
    EXPECT_EQ(enabled(kLeft), (std::set<UINT>{57634, 57635}));
    CVornaZxCtrl* left = Ctrl(kLeft);
    left->AccelEditCopy();
    Relay();
    EXPECT_EQ(enabled(kLeft), (std::set<UINT>{57634, 57635, 57637}));
    EXPECT_EQ(enabled(kRight), std::set<UINT>{}) << "without the right";
    left->AccelEditCut();
    Relay();
    EXPECT_EQ(Page(kLeft)->GetCount(), 1);
    EXPECT_EQ(enabled(kLeft), std::set<UINT>{57637});
    ExpectSame();
    // Each paste travels as a package; the next waits until it has arrived.
    for (int i = 0; i < 2; ++i) {
        left->AccelEditPaste();
        Relay();
    }
    EXPECT_EQ(Page(kLeft)->GetCount(), 15);
    ExpectSame();
    const int carried = m_nCarried;
    Ctrl(kRight)->AccelEditPaste();
    Relay();
    EXPECT_EQ(m_nCarried, carried);
    ExpectSame();
}

// New pages go in after the current one on both sides; previous and next move both; the
// last page cannot be closed; a page switch to an index that does not exist changes nothing.
TEST_F(FrameCommands, PageCommandsKeepBothSidesOnTheSamePages) {
    Type(u"page one");
    Run(35000);
    Type(u"page two");
    Run(35000);
    Type(u"page three");
    Run(35011);
    EXPECT_EQ(Ctrl(kLeft)->GetFrameList()->GetCurrentIndex(), 1);
    EXPECT_TRUE(State(kLeft, 35011).m_bEnabled);
    EXPECT_TRUE(State(kLeft, 35012).m_bEnabled);
    Run(35000);
    EXPECT_EQ(Ctrl(kLeft)->GetFrameList()->GetCount(), 4);
    EXPECT_EQ(Ctrl(kLeft)->GetFrameList()->GetCurrentIndex(), 2);
    ExpectSame();
    Run(35012);
    EXPECT_FALSE(State(kLeft, 35012).m_bEnabled) << "the last page";
    ExpectSame();

    CIkoMain* shown = Frame(kLeft);
    Ctrl(kLeft)->OnSwitchDocument(CVornaZxCtrl::kSwitchDocumentFirst + 7);
    EXPECT_EQ(Frame(kLeft), shown);
    EXPECT_FALSE(shown->isHidden()) << "the shown page stays shown";

    // Closing a modified page asks first; No keeps it.
    std::vector<CString> asked;
    BOOL answer = FALSE;
    Ctrl(kLeft)->SetQuestionHandler([&](const CString& text) {
        asked.push_back(text);
        return answer;
    });
    Run(35011);
    Type(u"x");
    Ctrl(kLeft)->OnCommand(CVornaZxCtrl::kFileCloseId, nullptr);
    Relay();
    EXPECT_EQ(Ctrl(kLeft)->GetFrameList()->GetCount(), 4);
    answer = TRUE;
    Ctrl(kLeft)->OnCommand(CVornaZxCtrl::kFileCloseId, nullptr);
    Relay();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(Ctrl(kRight)->GetFrameList()->GetCount(), 3);
    EXPECT_EQ(Ctrl(kLeft)->GetFrameList()->GetCurrentIndex(), 2) << "the page that followed";
    ExpectSame();
    while (Ctrl(kLeft)->GetFrameList()->GetCount() > 1) {
        Ctrl(kLeft)->OnCommand(CVornaZxCtrl::kFileCloseId, nullptr);
        Relay();
    }
    EXPECT_FALSE(Ctrl(kLeft)->QueryCommandState(CVornaZxCtrl::kFileCloseId).m_bEnabled);
    Ctrl(kLeft)->CloseCurrentFrame();
    EXPECT_EQ(Ctrl(kLeft)->GetFrameList()->GetCount(), 1);
    ExpectSame();
}

// The side without the right cannot make or close a page of its own, neither by its frame nor
// by the control's commands.
TEST_F(FrameCommands, TheFollowerMakesNoPageOfItsOwn) {
    Run(35000);
    for (UINT id : {35000u, 35011u, 35012u, 35030u, 35031u})
        Frame(kRight)->OnCommand(id);
    for (UINT id : {CVornaZxCtrl::kNewBoardId, CVornaZxCtrl::kFileCloseId,
                    CVornaZxCtrl::kSwitchDocumentFirst})
        Ctrl(kRight)->OnCommand(id, nullptr);
    Relay();
    EXPECT_EQ(Ctrl(kRight)->GetFrameList()->GetCount(), 2);
    ExpectSame();
}

// The control switch asks the host to pass the right; the twin host passes it.
TEST_F(FrameCommands, TheControlSwitchPassesTheRight) {
    Run(35032);
    EXPECT_FALSE(Ctrl(kLeft)->GetEnableMode());
    EXPECT_TRUE(Ctrl(kRight)->GetEnableMode());
}

TEST_F(FrameCommands, TheAboutBoxShowsTheProductAndTheMaker) {
    QString product;
    QString company;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        product = dialog->findChild<QWidget*>("221")->property("text").toString();
        company = dialog->findChild<QWidget*>("220")->property("text").toString();
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("关于"));
        dialog->accept();
    });
    Frame(kRight)->OnCommand(57664);
    EXPECT_EQ(product, QString::fromUtf8("Vorna远程电子白板控件 V1.0"));
    EXPECT_FALSE(company.isEmpty());
}

// A text file opened as a page reaches the peer as a page of the same title; opening it again
// shows that page; a file that cannot be read is reported and changes no page.
TEST_F(FrameCommands, AnOpenedFileBecomesAPageOnBothSides) {
    QTemporaryDir dir;
    const QString report = dir.filePath("report.txt");
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("first line\r\nsecond line");
    file.close();
    QString chosen = report;
    std::vector<CString> titles;
    Ctrl(kLeft)->SetOpenFileHandler(
        [&](const CVornaZxCtrl::OpenFileRequest& request, CString* path) {
            titles.push_back(request.title);
            EXPECT_EQ(request.filters.front().first.ToQString().left(5),
                      QString::fromUtf8("所有文件("));
            EXPECT_EQ(request.filters.front().second.ToQString().contains("ppt"),
                      CVornaZxCtrl::IsPowerPointAvailable() != FALSE);
            *path = CString::FromQString(chosen);
            return TRUE;
        });
    std::vector<CString> messages;
    Ctrl(kLeft)->SetMessageBoxHandler([&](const CString& text) { messages.push_back(text); });
    Ctrl(kLeft)->OnCommand(CVornaZxCtrl::kFileOpenId, nullptr);
    Relay();
    ASSERT_EQ(Ctrl(kRight)->GetFrameList()->GetCount(), 2);
    EXPECT_EQ(Ctrl(kRight)->GetActiveDocument()->GetName(), CString(u"report.txt"));
    EXPECT_EQ(titles, std::vector<CString>{u"打开文件"});
    ExpectSame();

    Run(35011);
    Ctrl(kLeft)->OnCommand(CVornaZxCtrl::kFileOpenId, nullptr);
    Relay();
    EXPECT_EQ(Ctrl(kLeft)->GetFrameList()->GetCount(), 2) << "already open: shown again";
    EXPECT_EQ(Ctrl(kRight)->GetFrameList()->GetCurrentIndex(), 1);

    for (const QString& bad : {dir.filePath("gone.txt"), dir.filePath("notes.xyz")}) {
        chosen = bad;
        Ctrl(kLeft)->OnCommand(CVornaZxCtrl::kFileOpenId, nullptr);
        Relay();
        EXPECT_EQ(Ctrl(kLeft)->GetFrameList()->GetCount(), 2) << bad.toStdString();
        EXPECT_FALSE(Frame(kLeft)->isHidden());
    }
    ASSERT_EQ(messages.size(), 1u) << "an unknown type opens nothing and says nothing";
    EXPECT_EQ(messages[0], CString(u"gone.txt cannot be read, open failure."));
    ExpectSame();
}

// A Word document is read by a process of its own; while the control waits for it, its own
// events go on (it repaints), nothing of the import is held (another document's import is not
// refused), and the page appears on both sides once the document is read.
TEST_F(FrameCommands, TheControlGoesOnDrawingWhileAWordDocumentIsRead) {
    const QString doc = QString::fromStdString(vzxtest::TestDataPath("import/table.doc"));
    Ctrl(kLeft)->SetOpenFileHandler([&](const CVornaZxCtrl::OpenFileRequest&, CString* path) {
        *path = CString::FromQString(doc);
        return TRUE;
    });
    CIkoMain* first = Frame(kLeft);
    bool ranInsideTheOpen = false;
    BOOL otherImport = FALSE;
    QTimer::singleShot(0, [&] {
        ranInsideTheOpen = first->isHidden() && Ctrl(kLeft)->GetFrameList()->GetCount() == 1;
        // Another control of the program (another conversation) pastes RTF meanwhile.
        CWordDoc other;
        const std::string rtf = "{\\rtf1 pasted}";
        otherImport = CImportSink::ReadRtfText(&other, reinterpret_cast<const BYTE*>(rtf.data()),
                                               rtf.size(), other.GetWordPageSet());
    });
    Ctrl(kLeft)->OnCommand(CVornaZxCtrl::kFileOpenId, nullptr);
    EXPECT_TRUE(ranInsideTheOpen) << "the control handled no event while the document was read";
    EXPECT_TRUE(otherImport) << "another document's import was refused while the parser ran";
    Relay();
    ASSERT_EQ(Ctrl(kRight)->GetFrameList()->GetCount(), 2);
    EXPECT_EQ(Ctrl(kRight)->GetActiveDocument()->GetName(), CString(u"table.doc"));
    ExpectSame();
}

// A captured window becomes a page on both sides, named after the capture's running number
// and the window's title up to its first space and colon.
TEST_F(FrameCommands, ACapturedWindowBecomesAPageOnBothSides) {
    QWidget window;
    window.setWindowTitle("Report: final 2");
    window.resize(120, 80);
    window.show();
    const QString title = window.windowTitle();
    auto pick = [&] {
        auto* dialog = dynamic_cast<CWindowCaptureDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const auto found = dialog->GetList()->findItems(title, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog->GetList()->setCurrentItem(found.first());
        dialog->OnOK();
    };
    for (int capture = 0; capture < 2; ++capture) {
        QTimer::singleShot(0, pick);
        Ctrl(kLeft)->OnCommand(CVornaZxCtrl::kWindowCaptureId, nullptr);
        Relay();
    }
    ASSERT_EQ(Ctrl(kRight)->GetFrameList()->GetCount(), 3);
    EXPECT_EQ(Ctrl(kLeft)->GetFrameList()->GetAt(1)->GetDocument()->GetName(),
              CString(u"窗口捕捉-2(Report).jpg"));
    EXPECT_EQ(Ctrl(kRight)->GetActiveDocument()->GetName(), CString(u"窗口捕捉-3(Report).jpg"));
    ExpectSame();

    // A cancelled picker makes no page.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    Ctrl(kLeft)->OnCommand(CVornaZxCtrl::kWindowCaptureId, nullptr);
    Relay();
    EXPECT_EQ(Ctrl(kLeft)->GetFrameList()->GetCount(), 3);
}

} // namespace
