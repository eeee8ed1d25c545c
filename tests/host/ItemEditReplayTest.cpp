// The vertex, picture and geometry commands between two controls: the side with the operating
// right edits its page and sends the command; the other side replays it and both pages end the
// same, stored form and pixels.
#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "frame/FrameList.h"
#include "frame/IkoMain.h"
#include "host/TwinCompare.h"
#include "host/TwinScript.h"
#include "host/TwinWindow.h"
#include "objects/gdi/FileUtils.h"
#include "objects/items/HitCodes.h"
#include "objects/items/PageAttributes.h"
#include "objects/pictures/ImageItem.h"
#include "objects/pictures/ImageStore.h"
#include "objects/shapes/BasicShapes.h"
#include "objects/shapes/LineShapes.h"
#include "objects/shapes/PolygonShapes.h"
#include "protocol/CmdAddItem.h"
#include "protocol/CmdInsertPicture.h"
#include "protocol/CmdItemGeometry.h"
#include "protocol/CmdItemProperties.h"
#include "protocol/CmdSelect.h"
#include "protocol/CmdVertex.h"
#include "protocol/CommandQueue.h"

#include "TwinSides.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <vector>

namespace {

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

    // A plain picture file of the size in pixels in the private folder.
    static CString SavePicture(const char16_t* name, int width, int height) {
        const CString path = GetTempFolder() + name;
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        EXPECT_TRUE(image.save(path.ToQString()));
        return path;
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

    const CString id = added->GetId();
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
        new CCmdInsertPicture(picture, store->GetTempFilePath(picture->GetId()))));
    Relay();
    ASSERT_EQ(Items(kRight)->GetCount(), 1);
    EXPECT_EQ(Items(kRight)->GetAt(0)->GetId(), picture->GetId());
    EXPECT_NE(Ctrl(kRight)->GetActiveDocument()->GetImageStore()->FindEntry(picture->GetId()),
              nullptr);
    ExpectSame();
}

// After a block paste both sides hold the pasted items, under their own ids and places; the
// geometry command gives the receiver's selected items the sender's.
TEST_F(ItemEditReplay, GeometryGivesThePastedItemsTheSendersIdsAndPlaces) {
    for (Side side : {kLeft, kRight}) {
        AddPicture(side, CRect(1000, 1000, 2000, 2000));
        AddPicture(side, CRect(3000, 1000, 4000, 2000));
        Items(side)->GetAt(0)->SetSelected(1);
    }
    Items(kLeft)->GetAt(1)->Offset(500, 700);
    ASSERT_NE(Items(kLeft)->GetAt(1)->GetId(), Items(kRight)->GetAt(1)->GetId());
    ASSERT_TRUE(Ctrl(kLeft)->SendCommandAsPackage(new CCmdItemGeometry(Items(kLeft))));
    Relay();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Items(kRight)->GetAt(i)->GetId(), Items(kLeft)->GetAt(i)->GetId()) << i;
        EXPECT_EQ(Items(kRight)->GetAt(i)->GetOrigin(), Items(kLeft)->GetAt(i)->GetOrigin()) << i;
    }
    ExpectSame();
}

// The line colour and the fill reach the peer's selection and become its frame's current
// ones, which the next shape it draws takes.
TEST_F(ItemEditReplay, LineColourAndFillReachThePeersSelection) {
    auto shape = std::make_unique<CShapeRectangle>(Ctrl(kLeft)->GetActiveDocument(), Items(kLeft));
    shape->SetRect(1000, 1000, 2500, 2000);
    CShapeItem* added = shape.get();
    Page(kLeft)->AddCreatedItem(std::move(shape));
    Ctrl(kLeft)->SendCommand(new CCmdAddItem(added));
    Relay();

    CIkoDoc::DrawingAttributes wanted;
    ASSERT_TRUE(Ctrl(kLeft)->GetActiveDocument()->GetDrawingAttributes(&wanted));
    wanted.lineColor = 0x2040C0;
    wanted.fillStyle = 1001;
    wanted.fillColor = 0x10E020;
    ASSERT_TRUE(Ctrl(kLeft)->GetActiveDocument()->SetDrawingAttributes(wanted));
    Page(kLeft)->ApplyLineColor();
    Page(kLeft)->ApplyFillFormat();
    Relay();
    auto* received = dynamic_cast<CShapeItem*>(Items(kRight)->GetAt(0));
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->GetLineColor(), 0x2040C0u);
    EXPECT_EQ(received->GetFillStyle(), 1001);
    EXPECT_EQ(received->GetFillColor(), 0x10E020u);
    CIkoDoc::DrawingAttributes peer;
    ASSERT_TRUE(Ctrl(kRight)->GetActiveDocument()->GetDrawingAttributes(&peer));
    EXPECT_EQ(peer.lineColor, 0x2040C0u);
    EXPECT_EQ(peer.fillStyle, 1001);
    EXPECT_EQ(peer.fillColor, 0x10E020u);
    ExpectSame();
}

// A picture set in line with the text becomes a picture of the page text on both sides; a
// caption alone changes only the caption. One undo gives both sides the page before it back.
TEST_F(ItemEditReplay, PropertiesPutAPictureInLineOnBothSides) {
    CImageItem* picture = AddPicture(kLeft, CRect(1000, 1000, 2200, 1900));
    CImageStore* store = Ctrl(kLeft)->GetActiveDocument()->GetImageStore();
    ASSERT_TRUE(Ctrl(kLeft)->SendCommandAsPackage(
        new CCmdInsertPicture(picture, store->GetTempFilePath(picture->GetId()))));
    Relay();

    Page(kLeft)->SetItemProperties(2, u"图一");
    Ctrl(kLeft)->SendCommand(new CCmdItemProperties(2, u"图一"));
    Relay();
    ASSERT_EQ(Items(kRight)->GetCount(), 1);
    EXPECT_EQ(Items(kRight)->GetAt(0)->GetCaption(), CString(u"图一"));
    EXPECT_EQ(Items(kRight)->GetAt(0)->GetWrap(), 2);
    ExpectSame();

    const QByteArray before[] = {twin::StoredForm(Ctrl(kLeft)->GetActiveDocument()),
                                 twin::StoredForm(Ctrl(kRight)->GetActiveDocument())};
    Page(kLeft)->SetItemProperties(CCmdItemProperties::kWrapInline, u"图一");
    Ctrl(kLeft)->SendCommand(new CCmdItemProperties(CCmdItemProperties::kWrapInline, u"图一"));
    Relay();
    EXPECT_EQ(Items(kLeft)->GetCount(), 0);
    EXPECT_EQ(Items(kRight)->GetCount(), 0);
    ExpectSame();

    Ctrl(kLeft)->GetActiveFrame()->OnCommand(57643);
    Relay();
    for (const Side side : {kLeft, kRight}) {
        EXPECT_EQ(Items(side)->GetCount(), 1);
        EXPECT_EQ(twin::StoredForm(Ctrl(side)->GetActiveDocument()), before[side]);
    }
    ExpectSame();
}

// Each grouping takes the last group and a new rectangle into one group, on both sides, until
// the lists nest as deep as a stored page may hold. One grouping more is refused on the side
// that tries it and on the peer its echo reaches: both pages stay as they were, and one undo
// still takes both back a step.
TEST_F(ItemEditReplay, GroupingStopsOnBothSidesWhereAStoredPageCouldNoLongerBeLoaded) {
    const CRect all(500, 500, 4000, 4000);
    int added = 0;
    const auto addRectangleAndSelectAll = [&] {
        auto shape =
            std::make_unique<CShapeRectangle>(Ctrl(kLeft)->GetActiveDocument(), Items(kLeft));
        const int offset = 20 * (added++ % 50);
        shape->SetRect(1000 + offset, 1000, 1500 + offset, 1400);
        CShapeItem* rectangle = shape.get();
        Page(kLeft)->AddCreatedItem(std::move(shape));
        Ctrl(kLeft)->SendCommand(new CCmdAddItem(rectangle));
        Page(kLeft)->SelectBoxItems(all);
        Ctrl(kLeft)->SendCommand(new CCmdSelectRect(all));
    };
    addRectangleAndSelectAll();
    while (Items(kLeft)->GetNestingDepth() < CItemList::kMaxNesting) {
        addRectangleAndSelectAll();
        ASSERT_EQ(Items(kLeft)->GetSelectedCount(), 2);
        Ctrl(kLeft)->GetActiveFrame()->OnCommand(51004);
    }
    Relay();
    ASSERT_EQ(Items(kRight)->GetNestingDepth(), CItemList::kMaxNesting);
    ExpectSame();

    addRectangleAndSelectAll();
    Relay();
    const QByteArray before[] = {twin::StoredForm(Ctrl(kLeft)->GetActiveDocument()),
                                 twin::StoredForm(Ctrl(kRight)->GetActiveDocument())};
    EXPECT_FALSE(Page(kLeft)->CanGroupSelection());
    Page(kLeft)->GroupSelection(TRUE);
    Ctrl(kLeft)->SendMenuCommand(51004);
    Relay();
    for (const Side side : {kLeft, kRight}) {
        EXPECT_EQ(Items(side)->GetCount(), 2);
        EXPECT_EQ(twin::StoredForm(Ctrl(side)->GetActiveDocument()), before[side]);
    }
    ExpectSame();

    Ctrl(kLeft)->GetActiveFrame()->OnCommand(57643);
    Relay();
    for (const Side side : {kLeft, kRight})
        EXPECT_EQ(Items(side)->GetCount(), 1) << "the rectangle added last is undone";
    ExpectSame();
}

// A picture inserted from a file goes 200 twips right of the first page's text and 105 twips
// below the selected item, at its natural size; it becomes the only selected item and reaches
// the peer with its file.
TEST_F(ItemEditReplay, AnInsertedPictureFileGoesBelowTheSelectedItem) {
    CImageItem* first = AddPicture(kLeft, CRect(1000, 3000, 2200, 3900));
    Ctrl(kLeft)->SendCommandAsPackage(new CCmdInsertPicture(
        first, Ctrl(kLeft)->GetActiveDocument()->GetImageStore()->GetTempFilePath(first->GetId())));
    Relay();
    const CString file = SavePicture(u"insert-below.png", 60, 40);
    ASSERT_TRUE(Page(kLeft)->InsertImageFile(file, u"insert-below.png"));
    DeleteFileForce(file);
    ASSERT_EQ(Items(kLeft)->GetCount(), 2);
    CBoardItem* placed = Items(kLeft)->GetAt(1);
    CRect text;
    Page(kLeft)->GetPageTextRect(&text, 0);
    CRect bound;
    first->GetBoundRect(&bound);
    EXPECT_EQ(placed->GetOrigin(), CPoint(text.left + 200, bound.bottom + 105));
    EXPECT_EQ(placed->GetSize(), CSize(900, 600));
    EXPECT_TRUE(placed->IsSelected());
    EXPECT_FALSE(first->IsSelected());
    Relay();
    ASSERT_EQ(Items(kRight)->GetCount(), 2);
    EXPECT_EQ(Items(kRight)->GetAt(1)->GetOrigin(), placed->GetOrigin());
    ExpectSame();
}

// Both sides save the same undo step for an inserted picture, so undoing it on the side with
// the right leaves the pages alike (the selection the step holds included).
TEST_F(ItemEditReplay, UndoingAnInsertedPictureKeepsBothSidesAlike) {
    CImageItem* first = AddPicture(kLeft, CRect(1000, 3000, 2200, 3900));
    Ctrl(kLeft)->SendCommandAsPackage(new CCmdInsertPicture(
        first, Ctrl(kLeft)->GetActiveDocument()->GetImageStore()->GetTempFilePath(first->GetId())));
    Relay();
    const CString file = SavePicture(u"insert-undo.png", 60, 40);
    ASSERT_TRUE(Page(kLeft)->InsertImageFile(file, u"insert-undo.png"));
    DeleteFileForce(file);
    Relay();
    ExpectSame();
    Ctrl(kLeft)->GetActiveFrame()->OnCommand(57643);
    Relay();
    EXPECT_EQ(Items(kLeft)->GetCount(), 1);
    EXPECT_EQ(Items(kRight)->GetCount(), 1);
    ExpectSame();
}

// Wider than a standard page (597 pixels at zoom 1) asks first: Cancel inserts nothing, No
// inserts the picture on the page, Yes opens it as a page of its own on both sides.
TEST_F(ItemEditReplay, AWidePictureAsksHowToInsertIt) {
    std::vector<CString> questions;
    CVornaZxCtrl::Choice answer = CVornaZxCtrl::Choice::cancel;
    Ctrl(kLeft)->SetChoiceHandler([&](const CString& text) {
        questions.push_back(text);
        return answer;
    });
    const CString fits = SavePicture(u"fits.png", 597, 8);
    const CString wide = SavePicture(u"wide.png", 598, 8);
    EXPECT_TRUE(Page(kLeft)->InsertImageFile(fits, u"fits.png"));
    EXPECT_TRUE(questions.empty());
    EXPECT_FALSE(Page(kLeft)->InsertImageFile(wide, u"wide.png"));
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_GE(questions[0].Find(u"<wide.png>"), 0);
    EXPECT_EQ(Items(kLeft)->GetCount(), 1);

    answer = CVornaZxCtrl::Choice::no;
    EXPECT_TRUE(Page(kLeft)->InsertImageFile(wide, u"wide.png"));
    EXPECT_EQ(Items(kLeft)->GetCount(), 2);
    Relay();
    EXPECT_EQ(Items(kRight)->GetCount(), 2);

    CWordPageSet* first = Page(kLeft);
    answer = CVornaZxCtrl::Choice::yes;
    EXPECT_TRUE(first->InsertImageFile(wide, u"wide.png"));
    EXPECT_EQ(first->GetItems()->GetCount(), 2) << "the page the picture was asked for";
    EXPECT_NE(Page(kLeft), first) << "the picture's own page is shown";
    Relay();
    EXPECT_EQ(Ctrl(kRight)->GetFrameList()->GetCount(), Ctrl(kLeft)->GetFrameList()->GetCount());
    ExpectSame();
    DeleteFileForce(fits);
    DeleteFileForce(wide);
}

// The frame's point commands edit the shape point handle the last hit named and send the
// edit; the peer edits the shape with that id. Another handle, or a hit item that is no shape
// of the page, changes nothing and sends nothing.
TEST_F(ItemEditReplay, PointCommandsEditTheHitVertexOnBothSides) {
    auto curve =
        std::make_unique<CShapeClosedCurve>(Ctrl(kLeft)->GetActiveDocument(), Items(kLeft));
    CPointList points;
    for (const CPoint& p :
         {CPoint(1000, 1000), CPoint(2000, 1000), CPoint(2000, 2000), CPoint(1000, 2000)})
        points.Add(p.x, p.y);
    curve->SetPointsFromInput(&points);
    curve->SetSmoothFlags({0, 0, 0, 0});
    CShapeClosedCurve* added = curve.get();
    Page(kLeft)->AddCreatedItem(std::move(curve));
    Ctrl(kLeft)->SendCommand(new CCmdAddItem(added));
    Relay();
    auto* received = dynamic_cast<CShapeClosedCurve*>(Items(kRight)->GetAt(0));
    ASSERT_NE(received, nullptr);
    CPageAttributes* hit = Page(kLeft)->GetPageAttributes();
    CIkoMain* frame = Ctrl(kLeft)->GetActiveFrame();
    const int queued = Ctrl(kLeft)->GetCommandQueue()->GetCount();

    hit->m_pHitObject = added;
    hit->m_nHitCode = HitCode::picturePoint | 1;
    frame->OnCommand(51140);
    hit->m_pHitObject = Page(kLeft);
    hit->m_nHitCode = HitCode::shapePoint | 1;
    frame->OnCommand(51140);
    EXPECT_EQ(added->GetSmoothFlags().size(), 4u);
    EXPECT_EQ(Ctrl(kLeft)->GetCommandQueue()->GetCount(), queued);

    hit->m_pHitObject = added;
    frame->OnCommand(51140);
    frame->OnCommand(51142);
    Relay();
    ASSERT_EQ(received->GetSmoothFlags().size(), 5u);
    EXPECT_EQ(received->IsSmoothPoint(1), 1);
    ExpectSame();
    frame->OnCommand(51141);
    Relay();
    EXPECT_EQ(received->GetSmoothFlags().size(), 4u);
    ExpectSame();
}

// A double click on an item that is not the selected one selects it and opens its properties;
// the peer selects it by the replayed double click before the dialog's change arrives, so the
// change reaches the same item there.
TEST_F(ItemEditReplay, ADoubleClickedItemsPropertiesReachTheSameItem) {
    m_window.show();
    QTemporaryDir out;
    CTwinScript script(m_window);
    ASSERT_TRUE(script.Run("command left 50021\nmouse left down 100 100\nmouse left up 200 180\n"
                           "command left 50021\nmouse left down 300 100\nmouse left up 400 180\n"
                           "relay\nanswer left 1323\nmouse left dblclick 150 140\nrelay\n",
                           out.path()))
        << script.GetError().toStdString();
    for (Side side : {kLeft, kRight}) {
        ASSERT_EQ(Items(side)->GetCount(), 2);
        EXPECT_EQ(Items(side)->GetAt(0)->GetWrap(), 2) << "the double-clicked item";
        EXPECT_EQ(Items(side)->GetAt(1)->GetWrap(), 0) << "the item selected before";
    }
    ExpectSame();
}

} // namespace
