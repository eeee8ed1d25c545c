// The twin host's script statements on two controls in one window: the first page alike on
// both sides, view commands, gestures through Qt's event path, saving, and expect-same finding
// (and only finding) real differences.
#include "TestSupport.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/IkoCat.h"
#include "documents/views/WordView.h"
#include "frame/GraphItem.h"
#include "frame/IkoMain.h"
#include "frame/WsGraphList.h"
#include "host/RandomClipboard.h"
#include "host/RandomOperations.h"
#include "host/TwinCompare.h"
#include "host/TwinScript.h"
#include "host/TwinWindow.h"
#include "objects/boxes/TableItem.h"
#include "objects/ink/InkStroke.h"
#include "objects/ink/InkStrokeList.h"
#include "objects/items/GroupItem.h"
#include "objects/items/ItemList.h"
#include "objects/pictures/ImageStore.h"
#include "objects/shapes/ShapeItem.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/elements/PictureElement.h"
#include "richtext/tables/TableModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

namespace {

using Side = CTwinRelay::Side;

class Script : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_window.CreateControls());
        m_window.show();
    }
    CVornaZxCtrl* Ctrl(Side side) { return m_window.Ctrl(side); }
    CIkoMain* Frame(Side side) { return Ctrl(side)->GetActiveFrame(); }
    CWordPageSet* Page(Side side) {
        return static_cast<CWordDoc*>(Frame(side)->GetDocument())->GetWordPageSet();
    }
    // Runs a script of its own on the same window; false with the reason in m_error.
    bool Run(const QString& script) {
        CTwinScript runner(m_window);
        runner.SetUnansweredDialogLimit(m_nDialogLimitMs);
        const bool ok = runner.Run(script, m_out.path());
        m_error = runner.GetError();
        m_log = runner.GetLog();
        return ok;
    }
    void AddItem(Side side, const char16_t* id) {
        CWordPageSet* page = Page(side);
        auto item = std::make_unique<CGroupItem>(Frame(side)->GetDocument(), page->GetItems());
        item->SetRect(2000, 3000, 4000, 4000);
        item->SetId(id);
        page->GetItems()->Add(std::move(item));
        page->Relayout();
    }

    CTwinWindow m_window;
    QTemporaryDir m_out;
    QString m_error;
    QStringList m_log;
    int m_nDialogLimitMs = CTwinScript::kUnansweredDialogLimitMs;
};

TEST_F(Script, BothSidesStartWithTheSamePage) {
    EXPECT_NE(twin::StoredForm(Frame(CTwinRelay::left)->GetDocument()),
              twin::StoredForm(Frame(CTwinRelay::right)->GetDocument()))
        << "each side names its own text blocks";
    ASSERT_TRUE(Run("grant left\nrelay\nexpect-same\n")) << m_error.toStdString();
    EXPECT_TRUE(m_log.contains("# expect-same: 1 documents alike"));
    EXPECT_TRUE(QFile::exists(m_out.filePath("left.png")));
    EXPECT_TRUE(QFile::exists(m_out.filePath("right.png")));
}

TEST_F(Script, ViewCommandsChangeEachSideAsThePartsSay) {
    ASSERT_TRUE(Run("grant left\nrelay\ncommand right 35110\nrelay\n")) << m_error.toStdString();
    EXPECT_EQ(Ctrl(CTwinRelay::right)->IsFullScreen(), 0) << "disabled without the right";
    EXPECT_EQ(Ctrl(CTwinRelay::left)->IsFullScreen(), 0);
    ASSERT_TRUE(Run("command left 35110\nrelay\n")) << m_error.toStdString();
    EXPECT_EQ(Ctrl(CTwinRelay::left)->IsFullScreen(), 1) << "full screen on both sides";
    EXPECT_EQ(Ctrl(CTwinRelay::right)->IsFullScreen(), 1);
    ASSERT_TRUE(Run("command left 35110\nrelay\ncommand left 35101\ncommand right 35101\n"
                    "expect-same\n"))
        << m_error.toStdString();
    EXPECT_EQ(Ctrl(CTwinRelay::left)->IsFullScreen(), 0);
    EXPECT_EQ(Ctrl(CTwinRelay::right)->IsFullScreen(), 0);
    EXPECT_TRUE(Frame(CTwinRelay::left)->IsResourceDirShown()) << "the side pane is local";
    EXPECT_FALSE(Frame(CTwinRelay::right)->IsResourceDirShown());
}

TEST_F(Script, GesturesGoThroughQtsEventPath) {
    ASSERT_TRUE(Run("grant left\nrelay\n")) << m_error.toStdString();
    // A click on the page text of the side with the right.
    EXPECT_TRUE(Run("mouse left down 100 100\nmouse left up 100 100\n")) << m_error.toStdString();
    EXPECT_TRUE(Run("mouse right down 100 100 ctrl\nmouse right up 100 100\n"))
        << "the follower's page window leaves the mouse to default processing";
    ASSERT_TRUE(Run("type left 中文 text\n")) << m_error.toStdString();
    EXPECT_EQ(Page(CTwinRelay::left)->GetCount(), 8) << "seven characters and the end mark";
    EXPECT_FALSE(Run("key left Nowhere\n"));
    // The wheel over the page window reaches the view, which scrolls.
    ASSERT_TRUE(Run("wheel left -240 100 100\n")) << m_error.toStdString();
    EXPECT_EQ(Frame(CTwinRelay::left)->GetWordView()->GetScrollPosition().y, 240);
    EXPECT_EQ(Frame(CTwinRelay::right)->GetWordView()->GetScrollPosition().y, 0)
        << "the scroll commands come with the input work";
}

TEST_F(Script, KeysMoveTheCaretOnBothSidesFromTheSideWithTheRight) {
    ASSERT_TRUE(Run("grant left\nrelay\ntype left abc\nkey left Left\nkey left Left shift\n"
                    "key left Home\nkey left End\nkey left Left shift\nkey right Home\n"
                    "expect-same\n"))
        << m_error.toStdString();
    for (Side side : {CTwinRelay::left, CTwinRelay::right}) {
        EXPECT_EQ(Page(side)->GetCaret().m_nIndex, 2);
        EXPECT_EQ(Page(side)->GetAnchor().m_nIndex, 3) << "the right side's own Home did nothing";
    }
}

TEST_F(Script, FormatStatementsReachThePageAndThePeer) {
    ASSERT_TRUE(Run("grant left\nrelay\nformat left bold on\nformat left align center\n"
                    "format left font 420 Arial\ntype left B\nexpect-same\n"))
        << m_error.toStdString();
    const CInlineElement* typed = Page(CTwinRelay::right)->GetElement(0);
    EXPECT_EQ(typed->GetFormat().m_bBold, 1);
    EXPECT_EQ(typed->GetFormat().m_nSize, 420);
    EXPECT_EQ(Page(CTwinRelay::right)->GetParagraphFormat(0).m_nAlign, CParaFormat::alignCenter);
    EXPECT_FALSE(Run("format left bold maybe\n"));
    EXPECT_FALSE(Run("format left shadow on\n"));
}

TEST_F(Script, GalleryClicksAGroupAndOneOfItsCells) {
    EXPECT_FALSE(Run("gallery left 基本形状 0\n"));
    EXPECT_TRUE(m_error.contains("hidden")) << m_error.toStdString();
    ASSERT_TRUE(Run("grant left\nrelay\ncommand left 35101\ngallery left 其他 70\n"))
        << m_error.toStdString();
    CWsGraphList* list = Frame(CTwinRelay::left)->GetCatView()->GetGalleryList();
    ASSERT_NE(list->GetGroup(), nullptr);
    EXPECT_EQ(list->GetGroup()->GetCount(), 71);
    EXPECT_EQ(list->GetSelectedIndex(), 70) << "the last cell, scrolled into view";
    const struct {
        const char* statement;
        const char* error;
    } refused[] = {
        {"gallery left 基本图形 0", "no cell 0"}, // a root node carries no group
        {"gallery left 天气 14", "no cell 14"},
        {"gallery left 天气 -1", "no cell -1"},
        {"gallery left 天气 x", "expected a group"},
    };
    for (const auto& row : refused) {
        EXPECT_FALSE(Run(QString::fromUtf8(row.statement) + "\n")) << row.statement;
        EXPECT_TRUE(m_error.contains(row.error)) << m_error.toStdString();
    }
}

TEST_F(Script, SaveWritesTheStoredForm) {
    ASSERT_TRUE(Run("save left pages/left.bin\n")) << m_error.toStdString();
    QFile saved(m_out.filePath("pages/left.bin"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), twin::StoredForm(Frame(CTwinRelay::left)->GetDocument()));
    EXPECT_FALSE(Run("save left\n"));
}

TEST_F(Script, ExpectSameFindsRealDifferencesOnly) {
    AddItem(CTwinRelay::left, u"same-id");
    AddItem(CTwinRelay::right, u"same-id");
    ASSERT_TRUE(Run("expect-same\n")) << m_error.toStdString();

    AddItem(CTwinRelay::left, u"left-only");
    AddItem(CTwinRelay::right, u"00000000-0000-0000-0000-00000000000a");
    for (const char* check : {"expect-same\n", "expect-same forms\n"}) {
        EXPECT_FALSE(Run(check)) << "item ids are compared as they are";
        EXPECT_TRUE(m_error.contains("document 1: the stored forms differ at byte"))
            << m_error.toStdString();
    }

    // Text on one side only: the stored forms differ; the pictures are still written.
    Page(CTwinRelay::right)
        ->CTextBlock::InsertText(u"x", CCharFormat(), u"SimSun", u"Times New Roman");
    EXPECT_FALSE(Run("expect-same\n"));
    EXPECT_TRUE(QFile::exists(m_out.filePath("left.png")));
}

TEST_F(Script, ExpectSameComparesThePagesPictures) {
    // Both pages hold the same picture element, but only the left side's store has the
    // picture: the stored forms are alike and the pages differ in their pixels.
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = m_out.filePath("picture.png");
    ASSERT_TRUE(picture.save(path, "PNG"));
    Frame(CTwinRelay::left)
        ->GetDocument()
        ->GetImageStore()
        ->AddImage(CString::FromQString(path), u"picture-1");
    for (Side side : {CTwinRelay::left, CTwinRelay::right}) {
        CWordPageSet* page = Page(side);
        page->InsertAt(0, std::make_unique<CPictureElement>(Frame(side)->GetDocument(), page,
                                                            u"picture-1", 450, 300));
        page->Relayout();
    }
    ASSERT_TRUE(Run("expect-same forms\n")) << "draws no page: " << m_error.toStdString();
    EXPECT_TRUE(m_log.contains("# expect-same forms: 1 documents alike"));
    EXPECT_FALSE(Run("expect-same\n"));
    EXPECT_TRUE(m_error.contains("document 1: page 1 differs at pixel")) << m_error.toStdString();
    EXPECT_TRUE(QFile::exists(m_out.filePath("left-doc1-page1.png")));
    EXPECT_TRUE(QFile::exists(m_out.filePath("right-doc1-page1.png")));
}

// A follower in full sync must show a board page the holder wheeled scrolled alike, also when
// the holder comes back to it from another page; here the follower never got the scroll.
TEST_F(Script, ExpectSameComparesTheScrollOfAPageTheHolderWheeled) {
    ASSERT_TRUE(Run("grant left\nrelay\ncommand left 35000\nrelay\nmenu right 35130\n"
                    "mouse right rdown 200 200\nmouse right rup 200 200\nrelay\n"))
        << m_error.toStdString();
    EXPECT_FALSE(Run("unrelayed wheel left -360 300 150\ncommand left 35011\nrelay\n"
                     "expect-same\ncommand left 35012\nexpect-same\n"));
    EXPECT_EQ(m_error, "line 6: expect-same: in full sync the view is scrolled to 360 on the side "
                       "with the right and to 0 on the other");
}

// The caret just typed at is in the holder's window; once the wheel has taken the window down
// the page, it is not, and the failure says where both are.
TEST_F(Script, ExpectCaretShownComparesTheCaretsRowWithTheWindow) {
    ASSERT_TRUE(Run("grant left\nrelay\ntype left x\nexpect-caret-shown left\n"))
        << m_error.toStdString();
    EXPECT_FALSE(Run("wheel left -1200 300 150\nexpect-caret-shown left\n"));
    EXPECT_TRUE(m_error.startsWith("line 2: expect-caret-shown: the left side's caret is on row "))
        << m_error.toStdString();
    EXPECT_TRUE(m_error.endsWith("(a scroll unit is 1 pixels)")) << m_error.toStdString();
}

// The long text the random sessions open makes a page whose scroll unit is several pixels, so
// that their long-page operation reaches the scrolling by such units.
TEST_F(Script, TheRandomSessionsLongTextScrollsByUnitsOfSeveralPixels) {
    const RandomDocument& text = RandomLongText();
    const QString path = m_out.filePath(QString::fromUtf8(text.name));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(text.bytes()) > 0);
    file.close();
    ASSERT_TRUE(Run(QStringLiteral("grant left\nrelay\nfile left %1\nmenu left 57601\n"
                                   "button left 35000 arrow\nkey left End ctrl\ntype left x\n"
                                   "expect-caret-shown left\n")
                        .arg(path)))
        << m_error.toStdString();
    EXPECT_GT(Ctrl(CTwinRelay::left)->GetActiveWordView()->GetDivisor(), 1);
}

// The recogniser replaces a rough rectangle's many points by the figure's few, on both sides.
TEST_F(Script, ARoughRectangleIsRecognisedOnBothSides) {
    QFile file(QString::fromStdString(vzxtest::TestDataPath("../host/scripts/ink-recognize.twin")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_TRUE(Run(QString::fromUtf8(file.readAll()))) << m_error.toStdString();
    for (const Side side : {CTwinRelay::left, CTwinRelay::right}) {
        ASSERT_EQ(Page(side)->GetInkStrokes()->GetCount(), 1);
        const int points = Page(side)->GetInkStrokes()->GetAt(0)->GetPoints().GetCount();
        EXPECT_GE(points, 4);
        EXPECT_LT(points, 14) << "the script drew 15 points";
    }
}

// A picture copied on one page and pasted on another keeps its picture on both sides, under
// one name, after the peer pasted it where it was copied (the picture's file was deleted and
// the paste on the new page showed an empty box); expect-same cannot see pictures both sides
// lack.
TEST_F(Script, APictureCopiedAndPastedOnAnotherPageKeepsItsPicture) {
    const QString path = QString::fromStdString(
        vzxtest::TestDataPath("../host/scripts/paste-picture-on-another-page.twin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    CTwinScript runner(m_window);
    runner.SetScriptFolder(QFileInfo(path).absolutePath());
    ASSERT_TRUE(runner.Run(QString::fromUtf8(file.readAll()), m_out.path()))
        << runner.GetError().toStdString();
    QStringList names[2];
    for (const Side side : {CTwinRelay::left, CTwinRelay::right}) {
        CWordPageSet* page = Page(side);
        for (int i = 0; i < page->GetCount(); ++i) {
            const auto* picture = dynamic_cast<const CPictureElement*>(page->GetElement(i));
            if (!picture)
                continue;
            names[side] << picture->GetImageId().ToQString();
            CImageFileInfo* info =
                Frame(side)->GetDocument()->GetImageStore()->FindInfo(picture->GetImageId());
            ASSERT_NE(info, nullptr);
            EXPECT_NE(info->GetPicture(), nullptr) << "side " << side << ", element " << i;
        }
    }
    EXPECT_EQ(names[CTwinRelay::left].size(), 2);
    EXPECT_EQ(names[CTwinRelay::left], names[CTwinRelay::right]);
}

// The test hook: a statement whose texts the relay drops happens on its side only, and the
// relay carries again afterwards; the failed comparison leaves both sides' stored forms.
TEST_F(Script, UnrelayedStatementsRunOnOneSideOnly) {
    ASSERT_TRUE(Run("grant left\nunrelayed key left End\ntype left abc\nexpect-same\n"))
        << m_error.toStdString();
    EXPECT_FALSE(Run("unrelayed type left 单边\n"
                     "type left def\n"
                     "expect-same\n"));
    EXPECT_TRUE(m_error.startsWith("line 3: expect-same: document 1:")) << m_error.toStdString();
    // One command per character typed.
    EXPECT_EQ(m_log.filter("# dropped L>R IKOZXCMD").size(), 2) << m_log.join('\n').toStdString();
    for (const char* name : {"left-doc1.form", "right-doc1.form"})
        EXPECT_TRUE(QFile::exists(m_out.filePath(name))) << name;
    EXPECT_FALSE(Run("unrelayed type middle x\n"));
}

// The answer statement waits for the dialog that the next statement opens on its side, sets
// its controls as a user would and confirms it; an answer that finds no dialog, or a dialog
// without the named control, fails the script instead of going on with other choices.
TEST_F(Script, AnswerSetsTheNextDialogOfItsSideAndConfirmsIt) {
    // A table of 3 rows and 3 columns dragged out on the left side, its first cell clicked.
    ASSERT_TRUE(Run("grant left\nrelay\ncommand left 50505\nmouse left down 60 60\n"
                    "mouse left move 260 150\nmouse left up 260 150\nrelay\n"
                    "mouse left down 80 75\nmouse left up 80 75\nrelay\n"))
        << m_error.toStdString();
    auto table = [this](Side side) {
        CItemList* items = Page(side)->GetItems();
        auto* item = items->GetCount() == 1 ? dynamic_cast<CTableItem*>(items->GetAt(0)) : nullptr;
        return item ? item->GetModel() : nullptr;
    };
    ASSERT_NE(table(CTwinRelay::right), nullptr);
    ASSERT_EQ(table(CTwinRelay::left)->GetColumnCount(), 3);

    // Split into 1 row and 3 columns (entries 0 and 2 of the lists).
    ASSERT_TRUE(Run("answer left 1960=0 1961=2\ncommand left 51027\nexpect-same\n"))
        << m_error.toStdString();
    for (Side side : {CTwinRelay::left, CTwinRelay::right})
        EXPECT_EQ(table(side)->GetColumnCount(), 5) << CTwinRelay::SideName(side).toStdString();

    const struct {
        const char* script;
        const char* error;
    } failures[] = {
        {"answer left 1960=0\nrelay\n", "line 2: answer: no dialog opened after line 1"},
        {"answer right 1960=0 1961=1\ncommand left 51027\n",
         "line 2: answer: the dialog opened on the other side"},
        {"answer left 1960=0 1999=1\ncommand left 51027\n",
         "line 2: answer: the dialog has no 1999=1"},
        {"answer left 1960=0 1961=99\ncommand left 51027\n",
         "line 2: answer: the dialog has no 1961=99"},
    };
    for (const auto& failure : failures) {
        EXPECT_FALSE(Run(failure.script)) << failure.script;
        EXPECT_EQ(m_error.toStdString(), failure.error) << failure.script;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog is left open";
    }
    ASSERT_TRUE(Run("expect-same\n")) << m_error.toStdString();
    EXPECT_EQ(table(CTwinRelay::left)->GetColumnCount(), 5) << "a refused answer splits nothing";

    // In full screen the frame is a window of its own; its dialogs are still its side's.
    EXPECT_TRUE(Run("fullscreen left\nrelay\nanswer left 1960=0 1961=0\ncommand left 51027\n"
                    "fullscreen left\nrelay\n"))
        << m_error.toStdString();

    // The lenient form of generated scripts: it lapses without a dialog, leaves out a missing
    // control and takes the last entry for one past the end (the most columns the grid takes).
    ASSERT_TRUE(Run("maybe-answer left 1960=0\nrelay\n")) << m_error.toStdString();
    ASSERT_TRUE(Run("maybe-answer left 1999 1960=0 1961=99\ncommand left 51027\nexpect-same\n"))
        << m_error.toStdString();
    for (Side side : {CTwinRelay::left, CTwinRelay::right})
        EXPECT_EQ(table(side)->GetColumnCount(), CTableModel::kMaxColumns);

    // An edit takes the text after the id: the table's properties, where the figure dialog's
    // option is left out.
    ASSERT_TRUE(Run("maybe-answer left 1323 1924 1921=注释\ncommand left 51001\nexpect-same\n"))
        << m_error.toStdString();
    for (Side side : {CTwinRelay::left, CTwinRelay::right}) {
        CBoardItem* item = Page(side)->GetItems()->GetAt(0);
        EXPECT_EQ(item->GetWrap(), 2);
        EXPECT_EQ(item->GetCaption().ToQString(), QString::fromUtf8("注释"));
    }
}

// A popup answer clicks the choice, which ends the popup; a lenient answer whose choice the
// popup lacks (the line-style grid's empty last cell) dismisses it and changes nothing.
TEST_F(Script, PopupAnswersChooseOrDismiss) {
    ASSERT_TRUE(Run("grant left\nrelay\ncommand left 50021\nmouse left down 100 100\n"
                    "mouse left up 200 180\nrelay\n"))
        << m_error.toStdString();
    auto lineStyle = [this](Side side) {
        auto* shape = dynamic_cast<CShapeItem*>(Page(side)->GetItems()->GetAt(0));
        return shape ? shape->GetLineStyle() : -1;
    };
    const int before = lineStyle(CTwinRelay::left);
    ASSERT_TRUE(Run("maybe-answer left 51075\ncommand left 51060\nrelay\nexpect-same\n"))
        << m_error.toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(lineStyle(CTwinRelay::left), before);
    ASSERT_TRUE(Run("answer left 51070\ncommand left 51060\nrelay\nexpect-same\n"))
        << m_error.toStdString();
    for (Side side : {CTwinRelay::left, CTwinRelay::right})
        EXPECT_EQ(lineStyle(side), 9);
}

// A menu statement chooses an entry of the next popup menu of its side; a menu without the
// entry, with it greyed, or no menu at all fails the script; a menu no statement answers is
// dismissed.
TEST_F(Script, MenuChoosesAnEntryOfTheNextMenuOfItsSide) {
    ASSERT_TRUE(Run("grant left\nrelay\ntype left ab\nmenu right 35132\n"
                    "mouse right rdown 100 100\nmouse left rdown 100 100\n"))
        << m_error.toStdString();
    EXPECT_TRUE(m_log.contains("# right chooses 35132 异步方式"));
    EXPECT_TRUE(m_log.contains("# left: a menu opened and is dismissed"));

    const struct {
        const char* script;
        const char* error;
    } failures[] = {
        {"menu left 51010\nrelay\n", "line 2: menu: no menu opened after line 1"},
        {"menu left 51140\nmouse left rdown 100 100\n",
         "line 2: menu: the left menu has no entry 51140"},
        {"menu left 57635\nmouse left rdown 100 100\n",
         "line 2: menu: the left menu has no entry 57635 that can be chosen"},
        {"menu left x\n", "line 1: menu: expected a decimal command id"},
    };
    for (const auto& failure : failures) {
        EXPECT_FALSE(Run(failure.script)) << failure.script;
        EXPECT_EQ(m_error.toStdString(), failure.error) << failure.script;
    }
}

// A dialog that opens with no answer for it would wait for its user for ever: it is cancelled
// after the limit and the script fails, naming it. The pen's colour grid is its side's dialog
// like the others, and takes an answer.
TEST_F(Script, ADialogWithoutAnAnswerFailsTheScript) {
    m_nDialogLimitMs = 100;
    ASSERT_TRUE(Run("grant left\nrelay\ntype left ab\ncommand left 32785\nrelay\n"))
        << m_error.toStdString();
    const struct {
        const char* script;
        const char* dialog;
    } cases[] = {
        {"command left 34000\n", "\"字体\""},
        {"command left 34040\n", "CColorGridDlg"},
        {"command left 33014\ncommand left 33014\n", "CColorGridDlg"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(Run(c.script)) << c.script;
        EXPECT_NE(m_error.indexOf("a dialog opened with no answer for it"), -1)
            << m_error.toStdString();
        EXPECT_NE(m_error.indexOf(c.dialog), -1) << m_error.toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog is left open";
    }
    ASSERT_TRUE(Run("answer left 5003\ncommand left 33014\nrelay\n")) << m_error.toStdString();
    EXPECT_NE(Ctrl(CTwinRelay::left)->m_aPenSettings[1].crColor2, 0x0000FFu);
}

// The lenient menu of generated scripts: no menu, a missing or a greyed entry let the script go
// on with the menu dismissed, and the right click after it opens a menu no statement answers.
TEST_F(Script, MaybeMenuLapsesWhereMenuFails) {
    for (const char* lapse :
         {"maybe-menu left 51010\nrelay\n", "maybe-menu left 51140\nmouse left rdown 100 100\n",
          "maybe-menu left 57635\nmouse left rdown 100 100\n"}) {
        ASSERT_TRUE(Run(QStringLiteral("grant left\nrelay\n") + QString::fromUtf8(lapse) +
                        QStringLiteral("mouse left rdown 100 100\n")))
            << lapse << m_error.toStdString();
        EXPECT_TRUE(m_log.contains("# left: a menu opened and is dismissed")) << lapse;
    }
    EXPECT_TRUE(m_log.contains("# left: the menu has no entry 57635 to choose; dismissed"));
    ASSERT_TRUE(Run("grant left\nrelay\ntype left ab\nmaybe-menu right 35132\n"
                    "mouse right rdown 100 100\n"));
    EXPECT_TRUE(m_log.contains("# right chooses 35132 异步方式"));
}

} // namespace
