#include "frame/FrameList.h"
#include "frame/IkoMain.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

// A list of n frames, the current one at the given index.
std::vector<CIkoMain*> Fill(CFrameList& list, int n, int current) {
    std::vector<CIkoMain*> frames;
    for (int i = 0; i < n; ++i) {
        frames.push_back(new CIkoMain);
        list.Add(frames.back(), TRUE);
    }
    list.SelectIndex(current);
    return frames;
}

TEST(FrameList, InsertsAfterTheCurrentPage) {
    CFrameList list;
    auto frames = Fill(list, 3, 1);
    auto* inserted = new CIkoMain;
    list.InsertAfterCurrent(inserted, TRUE);
    EXPECT_EQ(list.GetCurrent(), inserted);
    EXPECT_EQ(list.GetCurrentIndex(), 2);
    EXPECT_TRUE(list.HasNext());
    EXPECT_EQ(list.GetAt(3), frames[2]);
    EXPECT_EQ(list.GetNameCounter(), 4);
}

TEST(FrameList, RemovingTheCurrentPageSelectsItsSuccessorOrTheLast) {
    CFrameList list;
    auto frames = Fill(list, 3, 1);
    QPointer<CIkoMain> removed(frames[1]);
    EXPECT_EQ(list.RemoveCurrent(), frames[2]);
    EXPECT_TRUE(removed.isNull()) << "the list deletes the frame";
    EXPECT_EQ(list.GetCurrentIndex(), 1);
    EXPECT_EQ(list.RemoveCurrent(), frames[0]) << "the removed page was the last";
    EXPECT_EQ(list.RemoveCurrent(), nullptr);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(FrameList, MovesAndSelectsWithinBounds) {
    CFrameList list;
    auto frames = Fill(list, 3, 0);
    EXPECT_FALSE(list.HasPrevious());
    EXPECT_EQ(list.MovePrevious(), frames[0]);
    EXPECT_EQ(list.MoveNext(), frames[1]);
    EXPECT_EQ(list.SelectIndex(7), frames[1]);
    EXPECT_EQ(list.SelectIndex(-1), frames[1]);
    EXPECT_EQ(list.SelectIndex(2), frames[2]);
    EXPECT_EQ(list.MoveNext(), frames[2]);
    EXPECT_TRUE(list.HasSeveral());
    CIkoMain stranger;
    list.SetCurrent(&stranger);
    EXPECT_EQ(list.GetCurrentIndex(), 0);
    list.SetCurrent(frames[0]);
}

TEST(FrameList, NameCounter) {
    CFrameList list;
    list.NextNumber();
    list.NextNumber();
    list.DropNumber();
    EXPECT_EQ(list.GetNameCounter(), 1);
    list.Add(new CIkoMain, TRUE);
    EXPECT_EQ(list.GetNameCounter(), 2);
    list.Add(new CIkoMain, FALSE);
    EXPECT_EQ(list.GetNameCounter(), 2);
}

} // namespace
