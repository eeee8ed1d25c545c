// The control's side of web pages that needs no browser: the addresses a peer may not make
// this side open, and the peer's load report, which runs while the load wait holds every
// other received command back.
#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "protocol/CmdOpenWebPage.h"
#include "protocol/CmdTypeText.h"
#include "protocol/CmdWeb.h"
#include "protocol/MessageFrame.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace {

using vzxtest::Drain;

class WebPageCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_ctrl.OnCreate(), 0); }

    short Put(CPeerCommand&& command) { return m_ctrl.PutMessage(EncodeCommandText(command, 1)); }

    CVornaZxCtrl m_ctrl;
};

// Only http and https addresses with a host open; a peer naming anything else (a local file,
// a script, inline content, another scheme) opens no page and no browser.
TEST_F(WebPageCommands, ThePeerMayOpenOnlyHttpAndHttpsAddresses) {
    const char16_t* refused[] = {
        u"file:///etc/passwd",
        u"FILE:///etc/passwd",
        u"file://localhost/etc/shadow",
        u"javascript:alert(document.cookie)",
        u"JavaScript:void(0)",
        u"data:text/html,<script>alert(1)</script>",
        u"data:text/html;base64,PHNjcmlwdD4=",
        u"ftp://example.com/file.txt",
        u"about:blank",
        u"chrome://settings",
        u"view-source:http://example.com/",
        u"blob:http://example.com/1234",
        u"qrc:/page.html",
        u"mailto:a@example.com",
        u"http:/etc/passwd",
        u"http://",
        u"https:///path",
        u"/etc/passwd",
        u"\\\\server\\share\\page.htm",
        u"127.0.0.1/index.html",
        u"",
    };
    for (const char16_t* address : refused) {
        SCOPED_TRACE(CString(address).ToQString().toStdString());
        EXPECT_EQ(Put(CCmdOpenWebPage(CString(address))), -1) << "the message itself is sound";
        Drain();
        EXPECT_EQ(m_ctrl.GetFrameList()->GetCount(), 1) << "no page was opened";
        EXPECT_TRUE(m_ctrl.GetActiveDocument()->IsWordDoc());
        EXPECT_EQ(m_ctrl.m_bLocalPageLoading, 0) << "no load was started";
    }
}

// The peer's load report records its page size at once, also inside the load wait; commands
// the peer sent after the page they wait for run only once the wait is over.
TEST_F(WebPageCommands, TheLoadReportRunsInsideTheWaitAndOtherCommandsWaitForIt) {
    auto* page = dynamic_cast<CWordPageSet*>(m_ctrl.GetActivePageSet());
    ASSERT_TRUE(page);
    const int count = page->GetCount();
    m_ctrl.m_bPeerPageLoading = 1;
    QEventLoop wait;
    int countInside = -1;
    QTimer::singleShot(0, &m_ctrl, [&] {
        EXPECT_EQ(Put(CCmdTypeText(CString(u"ab"))), -1);
        EXPECT_EQ(Put(CCmdWebLoaded(1024, 3000)), -1);
    });
    QTimer::singleShot(100, &m_ctrl, [&] {
        countInside = page->GetCount();
        wait.quit();
    });
    m_ctrl.RunNestedLoop(wait);
    EXPECT_EQ(m_ctrl.m_bPeerPageLoading, 0);
    EXPECT_EQ(m_ctrl.m_ptPeerWeb, CPoint(1024, 3000));
    EXPECT_EQ(countInside, count) << "the typed text waited for the end of the wait";
    Drain();
    EXPECT_EQ(page->GetCount(), count + 2);
}

} // namespace
