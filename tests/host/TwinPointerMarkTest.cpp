// The holder's pointer as the follower shows it: the arrow of a followed pointer and the ring of
// a marked one show where that pointer is on the follower's page, and go when that is no longer
// where it is: the page under it scrolled or changed, or the right passed.
#include "host/TwinPointerMark.h"
#include "control/VornaZxCtrl.h"
#include "documents/views/PageWnd.h"
#include "host/TwinScript.h"
#include "host/TwinWindow.h"

#include "TwinSides.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace {

class PeerPointer : public ::testing::Test {
protected:
    void SetUp() override { Open(); }

    void Open() {
        m_pWindow = std::make_unique<CTwinWindow>();
        ASSERT_TRUE(m_pWindow->CreateControls());
        m_pWindow->show();
    }
    void Run(const QString& statements) {
        CTwinScript script(*m_pWindow);
        ASSERT_TRUE(script.Run(statements, m_out.path())) << script.GetError().toStdString();
    }
    bool ArrowShown(Side side) const {
        const CTwinPointerMark* mark = m_pWindow->PointerMark(side);
        return mark && mark->isVisible();
    }
    CRect Ring(Side side) const {
        return m_pWindow->Ctrl(side)->GetActivePageWnd()->GetPointerMark();
    }

    std::unique_ptr<CTwinWindow> m_pWindow;
    QTemporaryDir m_out;
};

// The follower in full sync follows the holder's pointer: the arrow. It goes with what changes
// the page under it, and a page shown again does not bring it back.
TEST_F(PeerPointer, TheArrowGoesWhenThePageUnderItChanges) {
    const std::pair<const char*, const char*> changes[] = {
        {"the holder's wheel", "wheel left -240 300 200"},
        {"a new page", "command left 35000"},
        {"the first page again", "command left 35000\nrelay\nbutton left 35011"},
        {"the right passing", "grant right"},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Open();
        Run(QStringLiteral("grant left\nrelay\nmenu right 35130\nmouse right rdown 200 200\n"
                           "mouse right rup 200 200\nrelay\nmouse left move 120 80\nrelay\n"));
        ASSERT_TRUE(ArrowShown(kRight));
        EXPECT_EQ(m_pWindow->PointerMark(kRight)->pos(), QPoint(120, 80));
        Run(QString::fromLatin1(change) + QStringLiteral("\nrelay\n"));
        EXPECT_FALSE(ArrowShown(kRight));
        EXPECT_FALSE(ArrowShown(kLeft));
        EXPECT_TRUE(Ring(kRight).IsRectEmpty());
    }
}

// In input sync the holder's hovering pointer is the ring and a stroke's end the arrow: one of
// them at a time, at the pointer's last place, and neither after the follower's own wheel or
// once the follower holds the right.
TEST_F(PeerPointer, InInputSyncTheArrowAndTheRingShowOnePlace) {
    const QString stroke = QStringLiteral("mouse left down 100 100\nmouse left move 160 130\n"
                                          "mouse left up 160 130\nrelay\n");
    Run(QStringLiteral("grant left\nrelay\ncommand left 32785\n") + stroke);
    ASSERT_TRUE(ArrowShown(kRight));
    EXPECT_TRUE(Ring(kRight).IsRectEmpty());
    Run(QStringLiteral("mouse left move 200 150\nrelay\n"));
    EXPECT_FALSE(ArrowShown(kRight));
    EXPECT_EQ(Ring(kRight).CenterPoint(), CPoint(200, 150));
    Run(stroke);
    EXPECT_TRUE(ArrowShown(kRight));
    EXPECT_TRUE(Ring(kRight).IsRectEmpty());
    Run(QStringLiteral("wheel right -240 300 200\n"));
    EXPECT_FALSE(ArrowShown(kRight));
    EXPECT_TRUE(Ring(kRight).IsRectEmpty());
    // The follower's view is lower on the page now.
    Run(QStringLiteral("mouse left move 200 400\nrelay\n"));
    ASSERT_FALSE(Ring(kRight).IsRectEmpty());
    Run(QStringLiteral("grant right\nrelay\n"));
    EXPECT_TRUE(Ring(kRight).IsRectEmpty()) << "the new holder's page keeps the ring";
}

} // namespace
