#include "control/VornaZxCtrl.h"
#include "documents/PageSet.h"
#include "documents/WordDoc.h"
#include "frame/IkoMain.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// A page set that records what the control asks of it.
class RecordingPageSet : public CPageSet {
public:
    BOOL HasActiveTextBlock() override { return TRUE; }
    void InsertText(const CString& text, const CString& latin, const CString& eastAsian,
                    const CCharFormat&) override {
        m_calls.push_back(u"type " + text + u" " + latin + u"/" + eastAsian);
    }
    BOOL CanBackspace() override { return TRUE; }
    void Backspace() override { m_calls.push_back(u"backspace"); }
    BOOL CanDelete() override { return TRUE; }
    void Delete() override { m_calls.push_back(u"delete"); }
    void PageDown(BOOL shift, int twips) override {
        CString call;
        call.Format(u"page down %d %d", shift, twips);
        m_calls.push_back(call);
    }
    void MoveToDocEnd(BOOL shift) override { Record(u"doc end", shift); }
    void MoveToLineStart(BOOL shift) override { Record(u"line start", shift); }
    void MoveLeft(BOOL shift) override { Record(u"left", shift); }

    void Record(const char16_t* what, BOOL shift) {
        m_calls.push_back(CString(what) + (shift ? u" extend" : u""));
    }
    std::vector<CString> m_calls;
};

class RecordingDoc : public CWordDoc {
public:
    CPageSet* GetPageSet() override { return &m_pageSet; }
    RecordingPageSet m_pageSet;
};

class Input : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_ctrl.OnCreate(), 0);
        m_doc = new RecordingDoc;
        m_ctrl.GetActiveFrame()->SetDocument(m_doc);
    }
    std::vector<CString>& Calls() { return m_doc->m_pageSet.m_calls; }
    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(&m_ctrl, &event);
    }

    CVornaZxCtrl m_ctrl;
    RecordingDoc* m_doc = nullptr;
};

TEST_F(Input, NavigationMovesTheCaretOnBothSidesEditingNeedsTheRight) {
    Press(Qt::Key_Left, Qt::ShiftModifier);
    Press(Qt::Key_Home);
    Press(Qt::Key_End, Qt::ControlModifier);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Delete);
    Press(Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(Calls(), (std::vector<CString>{u"left extend", u"line start", u"doc end"}));

    Calls().clear();
    m_ctrl.SetEnable(1);
    Press(Qt::Key_Backspace);
    Press(Qt::Key_Delete);
    Press(Qt::Key_PageDown);
    Press(Qt::Key_A, Qt::NoModifier, "a");
    Press(Qt::Key_Return, Qt::NoModifier, "\r");
    Press(Qt::Key_Tab, Qt::NoModifier, "\t");
    const CString pageStep =
        CString(u"page down 0 ") + CString::FromQString(QString::number(m_doc->PixelsToTwips(200)));
    EXPECT_EQ(Calls(), (std::vector<CString>{u"backspace", u"delete", pageStep,
                                             u"type a Times New Roman/SimSun",
                                             u"type \r Times New Roman/SimSun"}));
}

TEST_F(Input, NothingHappensWhileTheMouseIsDownOrAPackageTravels) {
    m_ctrl.SetEnable(1);
    m_doc->GetPageAttributes()->m_bMouseDown = 1;
    Press(Qt::Key_Left);
    Press(Qt::Key_A, Qt::NoModifier, "a");
    m_doc->GetPageAttributes()->m_bMouseDown = 0;
    m_ctrl.PutPackageLength(u"IKOZXPLN00005000");
    Press(Qt::Key_Left);
    Press(Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_TRUE(Calls().empty());
}

} // namespace
