#include "frame/ContainerFrame.h"
#include "control/VornaZxCtrl.h"
#include "documents/document/WordDoc.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"

#include <gtest/gtest.h>

namespace {

TEST(ContainerFrame, ResizeShowsOnlyTheCurrentPageAndSizesThemAll) {
    CVornaZxCtrl ctrl;
    ctrl.resize(710, 500);
    ctrl.show();
    ASSERT_EQ(ctrl.OnCreate(), 0);
    CFrameList* list = ctrl.GetFrameList();
    for (int i = 0; i < 4; ++i) {
        auto* frame = new CIkoMain;
        frame->SetOwnerCtrl(&ctrl);
        frame->SetDocument(new CWordDoc);
        ASSERT_TRUE(frame->LoadFrame(CIkoMain::kResourceId, ctrl.GetContainerFrame()));
        list->InsertAfterCurrent(frame, TRUE);
    }
    list->SelectIndex(2);
    ctrl.resize(640, 420);
    int visible = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        EXPECT_EQ(list->GetAt(i)->size(), QSize(640, 420)) << i;
        visible += list->GetAt(i)->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(visible, 1);
    EXPECT_TRUE(list->GetAt(2)->isVisible());
}

TEST(ContainerFrame, CaptionClickEndsFullScreenOnlyWithTheRight) {
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    ctrl.EnterFullScreen();
    ctrl.GetContainerFrame()->OnNcLButtonDown();
    EXPECT_EQ(ctrl.IsFullScreen(), 1);
    ctrl.SetEnable(1);
    ctrl.GetContainerFrame()->OnNcLButtonDown();
    EXPECT_EQ(ctrl.IsFullScreen(), 0);
}

} // namespace
