// The control's keys: navigation and editing keys and typing act on the current board page
// only on the side that holds the operating right, and the keys go to the peer; nothing
// happens while the mouse is down or a package travels.
#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "frame/IkoMain.h"
#include "protocol/CmdKeyDown.h"
#include "protocol/CommandQueue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <array>

namespace {

// A board page that records the editing operations the control asks of it.
class RecordingPageSet : public CWordPageSet {
public:
    explicit RecordingPageSet(CWordDoc* document) : CWordPageSet(document) {}
    void InsertText(const CString& text, const CString& latin, const CString& eastAsian,
                    const CCharFormat&) override {
        m_calls.push_back(u"type " + text + u" " + latin + u"/" + eastAsian);
    }
    BOOL CanBackspace() override { return TRUE; }
    BOOL Backspace() override {
        m_calls.push_back(u"backspace");
        return TRUE;
    }
    // Cut and paste are the frame's own commands.
    BOOL CanCut() override { return TRUE; }
    BOOL Cut() override {
        m_calls.push_back(u"cut");
        return TRUE;
    }
    BOOL CanPaste() override { return TRUE; }
    BOOL Paste() override {
        m_calls.push_back(u"paste");
        return TRUE;
    }
    BOOL CanDelete() override { return TRUE; }
    BOOL Delete() override {
        m_calls.push_back(u"delete");
        return TRUE;
    }

    std::vector<CString> m_calls;
};

// ... and records every command id that reaches it through the frame.
class RecordingDoc : public CWordDoc {
public:
    RecordingDoc() : m_pageSet(this) {
        MapCommandRange(30000, 60000, [this](UINT id) {
            CString call;
            call.Format(u"command %u", id);
            m_pageSet.m_calls.push_back(call);
        });
    }
    CPageSet* GetPageSet() override { return &m_pageSet; }
    RecordingPageSet m_pageSet;
};

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_ctrl.OnCreate(), 0);
        m_doc = new RecordingDoc;
        m_ctrl.GetActiveFrame()->SetDocument(m_doc);
        // a b | c d, the caret at the end.
        Page().CTextBlock::InsertText(u"ab\ncd", CCharFormat(), u"SimSun", u"Times New Roman");
        Page().SetCaret(Page().GetCaret());
    }
    RecordingPageSet& Page() { return m_doc->m_pageSet; }
    std::vector<CString>& Calls() { return Page().m_calls; }
    std::pair<int, int> CaretAndAnchor() {
        return {Page().GetCaret().m_nIndex, Page().GetAnchor().m_nIndex};
    }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(&m_ctrl, &event);
    }

    CVornaZxCtrl m_ctrl;
    RecordingDoc* m_doc = nullptr;
};

// Without the right a moved caret would put the peer's next typing elsewhere on this side.
TEST_F(Input, KeysActOnlyWithTheRightAndGoToThePeer) {
    ASSERT_EQ(CaretAndAnchor(), std::make_pair(5, 5));
    Press(Qt::Key_Left, Qt::ShiftModifier);
    Press(Qt::Key_Home);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Delete);
    Press(Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(CaretAndAnchor(), std::make_pair(5, 5));
    EXPECT_TRUE(Calls().empty());

    m_ctrl.SetEnable(1);
    CCommandQueue* queue = m_ctrl.GetCommandQueue();
    const int before = queue->GetCount();
    Press(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(CaretAndAnchor(), std::make_pair(4, 5)) << "Shift extends";
    Press(Qt::Key_Home);
    EXPECT_EQ(CaretAndAnchor(), std::make_pair(3, 3)) << "start of the second line";
    Press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(CaretAndAnchor(), std::make_pair(5, 5)) << "end of the text";
    Press(Qt::Key_PageUp);
    EXPECT_LT(Page().GetCaret().m_nIndex, 3) << "a page up from the last line";
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Delete);
    Press(Qt::Key_A, Qt::NoModifier, "a");
    Press(Qt::Key_Return, Qt::NoModifier, "\r");
    Press(Qt::Key_Tab, Qt::NoModifier, "\t");
    EXPECT_EQ(Calls(),
              (std::vector<CString>{u"backspace", u"delete", u"type a Times New Roman/SimSun",
                                    u"type \r Times New Roman/SimSun"}));
    // One key command per key, with the virtual key and the Ctrl and Shift flags.
    const std::vector<std::array<int, 3>> keys = {{37, 0, 1}, {36, 0, 0}, {35, 1, 0},
                                                  {33, 0, 0}, {8, 0, 0},  {46, 0, 0}};
    ASSERT_EQ(queue->GetCount(), before + static_cast<int>(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        auto* key = dynamic_cast<CCmdKeyDown*>(queue->GetAt(before + static_cast<int>(i)));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ((std::array<int, 3>{key->m_nKey, key->m_bControl, key->m_bShift}), keys[i]);
    }
}

TEST_F(Input, NothingHappensWhileTheMouseIsDownOrAPackageTravels) {
    m_ctrl.SetEnable(1);
    m_doc->GetPageAttributes()->m_bMouseDown = 1;
    Press(Qt::Key_Left);
    Press(Qt::Key_A, Qt::NoModifier, "a");
    m_doc->GetPageAttributes()->m_bMouseDown = 0;
    // A reception that began before the right arrived.
    m_ctrl.SetEnable(0);
    m_ctrl.PutPackageLength(u"IKOZXPLN00005000");
    m_ctrl.SetEnable(1);
    Press(Qt::Key_Left);
    Press(Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(CaretAndAnchor(), std::make_pair(5, 5));
}

TEST_F(Input, AcceleratorsReachTheFrameOnlyWithTheRight) {
    Press(Qt::Key_A, Qt::ControlModifier, "\x01");
    Press(Qt::Key_X, Qt::ControlModifier, "\x18");
    EXPECT_TRUE(Calls().empty());
    m_ctrl.SetEnable(1);
    Press(Qt::Key_A, Qt::ControlModifier, "\x01");
    Press(Qt::Key_X, Qt::ControlModifier, "\x18");
    Press(Qt::Key_Insert, Qt::ShiftModifier);
    Press(Qt::Key_Q, Qt::ControlModifier, "\x11");
    // Select all, cut and paste are the frame's own commands: the cut and paste reach the page.
    EXPECT_EQ(Calls(), (std::vector<CString>{u"cut", u"paste"}))
        << "routed at once, and no control character typed";
}

// Chinese typed through a pinyin input method, or a letter from a dead key, arrives as the
// input method's text, which types as keys would; what it is still composing types nothing.
// Its composition window goes by the caret.
TEST_F(Input, AnInputMethodsTextTypesAsKeysDo) {
    auto send = [this](const QString& composing, const QString& text) {
        QInputMethodEvent event(composing, {});
        event.setCommitString(text);
        QCoreApplication::sendEvent(&m_ctrl, &event);
    };
    send(u"ni"_qs, {});
    send({}, u"你"_qs);
    EXPECT_TRUE(Calls().empty()) << "without the right";
    m_ctrl.SetEnable(1);
    send(u"nihao"_qs, {});
    EXPECT_TRUE(Calls().empty()) << "still composing";
    send({}, u"你好"_qs);
    send({}, u"é"_qs);
    EXPECT_EQ(Calls(), (std::vector<CString>{u"type 你 Times New Roman/SimSun",
                                             u"type 好 Times New Roman/SimSun",
                                             u"type é Times New Roman/SimSun"}));

    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImCursorRectangle);
    QCoreApplication::sendEvent(&m_ctrl, &query);
    EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());
    CPageWnd* page = m_ctrl.GetActivePageWnd();
    ASSERT_NE(page, nullptr);
    page->CreateCaret(2, 18);
    page->SetCaretPos(40, 60);
    const auto caretOnScreen = [&] {
        QCoreApplication::sendEvent(&m_ctrl, &query);
        const QRect rect = query.value(Qt::ImCursorRectangle).toRect();
        return QRect(m_ctrl.mapToGlobal(rect.topLeft()), rect.size());
    };
    EXPECT_EQ(caretOnScreen(), QRect(page->mapToGlobal(QPoint(40, 60)), QSize(2, 18)));
    // In full screen the page lies in a window of its own while the control keeps the keys.
    m_ctrl.EnterFullScreen();
    EXPECT_EQ(caretOnScreen(), QRect(page->mapToGlobal(QPoint(40, 60)), QSize(2, 18)));
}

} // namespace
