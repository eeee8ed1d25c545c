// The wait for a web page's load: it ends on its own after the page-load limit, the user can
// end it from the wait window, and meanwhile only the control's own pages lose their clicks.
// The page comes from a local server that takes the request and never answers it.
#include "TestSupport.h"

#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/views/PageWnd.h"
#include "documents/views/WebWaitDlg.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QMouseEvent>
#include <QPushButton>
#include <QTcpServer>
#include <QTimer>

namespace {

// Counts the presses a widget is given.
class CPressCounter : public QObject {
public:
    int m_nPresses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress)
            ++m_nPresses;
        return false;
    }
};

void Click(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

CWebWaitDlg* WaitWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* dialog = dynamic_cast<CWebWaitDlg*>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

class PageLoadWait : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_ctrl.OnCreate(), 0);
        m_ctrl.resize(700, 500);
        m_ctrl.show();
        ASSERT_TRUE(m_silent.listen(QHostAddress::LocalHost, 0));
        m_strAddress =
            CString::FromQString(QStringLiteral("http://127.0.0.1:%1/").arg(m_silent.serverPort()));
    }
    // Opens the page that never loads; how long the open took.
    qint64 OpenSilentPage() {
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(m_ctrl.OpenWebPage(m_strAddress));
        return timer.elapsed();
    }

    CVornaZxCtrl m_ctrl;
    QTcpServer m_silent; // takes connections and never answers
    CString m_strAddress;
};

TEST_F(PageLoadWait, APageThatNeverLoadsEndsTheWaitAtTheLimit) {
    m_ctrl.SetPageLoadWait(1500);
    const qint64 took = OpenSilentPage();
    EXPECT_GE(took, 1400);
    EXPECT_LT(took, 20000);
    EXPECT_EQ(m_ctrl.GetFrameList()->GetCount(), 2) << "the page is shown as far as it came";
    EXPECT_TRUE(m_ctrl.GetActiveDocument()->IsHtmlDoc());
    EXPECT_FALSE(WaitWindow());
}

// During the wait a click on another window reaches it and a click on the control's page is
// dropped; the wait window's cancel button ends the wait at once.
TEST_F(PageLoadWait, OtherWindowsKeepTheirClicksAndCancelEndsTheWait) {
    m_ctrl.SetPageLoadWait(60000);
    QPushButton other(QStringLiteral("other"));
    other.show();
    int otherClicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++otherClicks; });
    CPressCounter pagePresses;
    QWidget* page = m_ctrl.GetActiveFrame()->GetActivePageWnd();
    ASSERT_TRUE(page);
    page->installEventFilter(&pagePresses);
    bool cancelled = false;
    QTimer::singleShot(800, [&] {
        Click(&other);
        Click(page);
        CWebWaitDlg* wait = WaitWindow();
        ASSERT_TRUE(wait) << "the wait window is shown";
        auto* cancel = wait->findChild<QAbstractButton*>(QStringLiteral("2"));
        ASSERT_TRUE(cancel) << "the wait window has a cancel button";
        ASSERT_TRUE(cancel->isEnabled());
        Click(cancel);
        cancelled = true;
    });
    const qint64 took = OpenSilentPage();
    EXPECT_TRUE(cancelled);
    EXPECT_LT(took, 20000) << "cancel ended the wait long before its limit";
    EXPECT_EQ(otherClicks, 1);
    EXPECT_EQ(pagePresses.m_nPresses, 0);
    EXPECT_FALSE(WaitWindow());
}

} // namespace
