// Items and shapes on a page whose document is shown by a frame of a live control: the
// operating right, the frame's drawing attributes and its show-dimensions option.
#include "PageFixture.h"

#include "control/VornaZxCtrl.h"
#include "frame/IkoMain.h"
#include "objects/items/HitCodes.h"
#include "objects/items/PageAttributes.h"
#include "objects/shapes/BasicShapes.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// A control with its first page; the test document borrows that page's frame.
class ControlledPage : public testing::Test {
protected:
    // The frame exists once OnCreate has succeeded, so the assertion has to come before the frame
    // is handed to the document.
    void SetUp() override {
        ASSERT_EQ(m_ctrl.OnCreate(), 0);
        m_doc.SetMainFrame(m_ctrl.GetActiveFrame());
    }
    // The frame belongs to the control, so the document gives up the borrowed pointer before
    // either is destroyed.
    void TearDown() override { m_doc.SetMainFrame(nullptr); }

    // The points are relative to the shape's origin. The shape starts selected so that a joint
    // move includes it, and the returned pointer stays valid while the list owns the shape.
    CShapeRectangle* AddRect(int left, int top, int right, int bottom) {
        auto shape = std::make_unique<CShapeRectangle>(&m_doc, &m_doc.List());
        shape->SetRect(left, top, right, bottom);
        shape->ChangePoints().Add(0, 0);
        shape->ChangePoints().Add(right - left, bottom - top);
        shape->SetSelected(1);
        CShapeRectangle* raw = shape.get();
        m_doc.List().Add(std::move(shape));
        return raw;
    }

    CVornaZxCtrl m_ctrl;
    TestDoc m_doc;
};

TEST_F(ControlledPage, NewShapesTakeTheFramesDrawingAttributes) {
    CIkoMain* frame = m_ctrl.GetActiveFrame();
    frame->m_nLineStyle = 9;
    frame->m_crLineColor = 0x123456;
    frame->m_nFillStyle = 3;
    frame->m_crFillColor = 0x654321;
    // The constructor copies the attributes, so the frame must be set up before this line.
    CShapeEllipse shape(&m_doc, &m_doc.List());
    EXPECT_EQ(shape.GetLineStyle(), 9);
    EXPECT_EQ(shape.GetLineColor(), 0x123456u);
    EXPECT_EQ(shape.GetFillStyle(), 3);
    EXPECT_EQ(shape.GetFillColor(), 0x654321u);
}

TEST_F(ControlledPage, JointMoveStopsAtTheLayoutBoundKeepingRelativePlaces) {
    ASSERT_TRUE(m_ctrl.SetEnable(1));
    CShapeRectangle* a = AddRect(0, 0, 1000, 1000);
    CShapeRectangle* b = AddRect(5000, 0, 6000, 1000);
    m_doc.Attrs().m_ptLast = CPoint(0, 0);
    // The full step of 8000 would take b's right edge to 14000. It is cut to 6000 for both shapes,
    // which keeps them 5000 apart, while y moves the whole 100 and m_ptLast still takes the
    // pointer's position.
    m_doc.List().OnMouseMove(8000, 100, HitCode::multiMove);
    EXPECT_EQ(b->GetRect().right, 12000);
    EXPECT_EQ(b->GetOrigin().x - a->GetOrigin().x, 5000);
    EXPECT_EQ(a->GetOrigin().y, 100);
    EXPECT_EQ(m_doc.Attrs().m_ptLast, CPoint(8000, 100));

    // Without the right nothing moves.
    ASSERT_TRUE(m_ctrl.SetEnable(0));
    // With the right, this move would bring y back to 0.
    m_doc.List().OnMouseMove(0, 0, HitCode::multiMove);
    EXPECT_EQ(a->GetOrigin().y, 100);
}

TEST_F(ControlledPage, DimensionLabelsFollowTheShowDimensionsOption) {
    CShapeRectangle* shape = AddRect(0, 0, 1440, 1440);
    shape->m_bMeasuring = 1;
    m_ctrl.m_bShowDimensions = 0;
    Canvas off(160, 160);
    shape->Draw(&off.dc, 1.0, 40, 40, 0, nullptr);
    // 1440 units are 96 pixels, so the probe lies 10 pixels above the middle of the top edge.
    // Measuring is on in both drawings; the option alone decides.
    EXPECT_TRUE(off.IsWhite(40 + 48, 40 - 10));
    m_ctrl.m_bShowDimensions = 1;
    Canvas on(160, 160);
    shape->Draw(&on.dc, 1.0, 40, 40, 0, nullptr);
    EXPECT_EQ(on.At(40 + 48, 40 - 10), 0xFFF1D6u);
}

} // namespace
