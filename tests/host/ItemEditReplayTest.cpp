// The vertex, picture and geometry commands between two controls: the side with the operating
// right edits its page and sends the command; the other side replays it and both pages end the
// same, stored form and pixels.
#include "control/VornaZxCtrl.h"
#include "documents/IkoDoc.h"
#include "documents/WordPageSet.h"
#include "host/TwinCompare.h"
#include "host/TwinWindow.h"
#include "objects/gdi/FileUtils.h"
#include "objects/pictures/ImageItem.h"
#include "objects/pictures/ImageStore.h"
#include "objects/shapes/PolygonShapes.h"
#include "protocol/CmdAddItem.h"
#include "protocol/CmdInsertPicture.h"
#include "protocol/CmdItemGeometry.h"
#include "protocol/CmdVertex.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

using Side = CTwinRelay::Side;
constexpr Side kLeft = CTwinRelay::left;
constexpr Side kRight = CTwinRelay::right;

class ItemEditReplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_window.CreateControls());
        m_window.Relay()->GrantRight(kLeft);
        ASSERT_TRUE(m_window.Relay()->RunUntilIdle());
    }
    CVornaZxCtrl* Ctrl(Side side) { return m_window.Ctrl(side); }
    CWordPageSet* Page(Side side) {
        return dynamic_cast<CWordPageSet*>(Ctrl(side)->GetBoardPageSet());
    }
    CItemList* Items(Side side) { return Page(side)->GetItems(); }
    void Relay() { ASSERT_TRUE(m_window.Relay()->RunUntilIdle()); }
    void ExpectSame() {
        const twin::Difference d = twin::CompareDocuments(Ctrl(kLeft)->GetActiveDocument(),
                                                          Ctrl(kRight)->GetActiveDocument());
        EXPECT_TRUE(d.what.isEmpty()) << d.what.toStdString();
    }
    // A picture item of a small drawn picture on the side's page, added there only.
    CImageItem* AddPicture(Side side, const CRect& rect) {
        const CString path = GetTempFolder() + u"replay-picture.png";
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path.ToQString()));
        auto item = std::make_unique<CImageItem>(Ctrl(side)->GetActiveDocument(), Items(side), path,
                                                 CString());
        DeleteFileForce(path);
        item->SetRect(rect.left, rect.top, rect.right, rect.bottom);
        CImageItem* added = item.get();
        Page(side)->AddCreatedItem(std::move(item));
        return added;
    }

    CTwinWindow m_window;
};

TEST_F(ItemEditReplay, AStarGainsAndLosesCornersWhateverTheIndex) {
    auto star = std::make_unique<CShapeStar>(Ctrl(kLeft)->GetActiveDocument(), Items(kLeft), 5);
    CPointList points;
    points.Add(2000, 2000);
    points.Add(2000, 1000);
    star->SetPointsFromInput(&points);
    CShapeStar* added = star.get();
    Page(kLeft)->AddCreatedItem(std::move(star));
    Ctrl(kLeft)->SendCommand(new CCmdAddItem(added));
    Relay();

    const CString id = added->m_strId;
    ASSERT_TRUE(Page(kLeft)->EditVertex(id, 7, CPageSet::VertexEdit::insert));
    Ctrl(kLeft)->SendCommand(new CCmdInsertVertex(id, 7));
    Relay();
    auto* received = dynamic_cast<CShapeStar*>(Items(kRight)->GetAt(0));
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->GetCorners(), 6);
    ExpectSame();

    // An id that names no item changes nothing.
    Ctrl(kLeft)->SendCommand(new CCmdDeleteVertex(id + u"x", 0));
    Relay();
    EXPECT_EQ(received->GetCorners(), 6);
    ExpectSame();
}

// The picture file travels in a package; the receiver's store holds it under the sender's id.
TEST_F(ItemEditReplay, AnInsertedPictureArrivesWithItsFile) {
    CImageItem* picture = AddPicture(kLeft, CRect(1000, 1000, 2200, 1900));
    CImageStore* store = Ctrl(kLeft)->GetActiveDocument()->GetImageStore();
    ASSERT_TRUE(Ctrl(kLeft)->SendCommandAsPackage(
        new CCmdInsertPicture(picture, store->GetTempFilePath(picture->m_strId))));
    Relay();
    ASSERT_EQ(Items(kRight)->GetCount(), 1);
    EXPECT_EQ(Items(kRight)->GetAt(0)->m_strId, picture->m_strId);
    EXPECT_NE(Ctrl(kRight)->GetActiveDocument()->GetImageStore()->FindEntry(picture->m_strId),
              nullptr);
    ExpectSame();
}

// After a block paste both sides hold the pasted items, under their own ids and places; the
// geometry command gives the receiver's selected items the sender's.
TEST_F(ItemEditReplay, GeometryGivesThePastedItemsTheSendersIdsAndPlaces) {
    for (Side side : {kLeft, kRight}) {
        AddPicture(side, CRect(1000, 1000, 2000, 2000));
        AddPicture(side, CRect(3000, 1000, 4000, 2000));
        Items(side)->GetAt(0)->m_bSelected = 1;
    }
    Items(kLeft)->GetAt(1)->Offset(500, 700);
    ASSERT_NE(Items(kLeft)->GetAt(1)->m_strId, Items(kRight)->GetAt(1)->m_strId);
    ASSERT_TRUE(Ctrl(kLeft)->SendCommandAsPackage(new CCmdItemGeometry(Items(kLeft))));
    Relay();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Items(kRight)->GetAt(i)->m_strId, Items(kLeft)->GetAt(i)->m_strId) << i;
        EXPECT_EQ(Items(kRight)->GetAt(i)->m_ptOrigin, Items(kLeft)->GetAt(i)->m_ptOrigin) << i;
    }
    ExpectSame();
}

} // namespace
