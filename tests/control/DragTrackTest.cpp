// The control's drag tracking: with the operating right the press, the moves and the release
// go to the peer as one drag command; without it, or when the right goes during the drag,
// nothing is sent.
#include "control/VornaZxCtrl.h"
#include "protocol/CmdMouseDrag.h"
#include "protocol/CommandQueue.h"

#include <gtest/gtest.h>

namespace {

class DragTrack : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_ctrl.OnCreate(), 0); }
    int Waiting() const { return m_ctrl.GetCommandQueue()->GetWaitingCount(); }
    void Drag() {
        m_ctrl.BeginDragTrack(100, 200);
        m_ctrl.AddDragPoint(110, 205);
        m_ctrl.EndDragTrack(120, 210);
    }

    CVornaZxCtrl m_ctrl;
};

TEST_F(DragTrack, TheWholeDragGoesAsOneCommand) {
    m_ctrl.SetEnable(1);
    const int before = Waiting();
    Drag();
    ASSERT_EQ(Waiting(), before + 1);
    CCommandQueue* queue = m_ctrl.GetCommandQueue();
    auto* drag = dynamic_cast<CCmdMouseDrag*>(queue->GetAt(queue->GetCount() - 1));
    ASSERT_NE(drag, nullptr);
    ASSERT_EQ(drag->m_points.GetCount(), 3);
    EXPECT_EQ(drag->m_points.GetData()[0], CPoint(100, 200));
    EXPECT_EQ(drag->m_points.GetData()[2], CPoint(120, 210));

    // A release without a press sends nothing.
    m_ctrl.EndDragTrack(1, 1);
    EXPECT_EQ(Waiting(), before + 1);
}

TEST_F(DragTrack, NothingIsSentWithoutTheRight) {
    const int before = Waiting();
    Drag();
    EXPECT_EQ(Waiting(), before);

    m_ctrl.SetEnable(1);
    m_ctrl.BeginDragTrack(100, 200);
    m_ctrl.SetEnable(0);
    const int disabled = Waiting();
    m_ctrl.EndDragTrack(120, 210);
    EXPECT_EQ(Waiting(), disabled) << "the right went during the drag";
}

} // namespace
