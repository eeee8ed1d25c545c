#include "FailedLoad.h"
#include "ImageFixtures.h"

#include "documents/document/IkoDoc.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/items/HitCodes.h"
#include "objects/pictures/ImageFileWriter.h"
#include "objects/pictures/ImageItem.h"
#include "objects/pictures/ImageStore.h"
#include "richtext/text/TextMeasure.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

CString HalfRedFile() {
    const CString path = GetTempFolder() + u"half-item.bmp";
    CImageFileWriter::SaveImage(HalfRedImage(), path);
    return path;
}

// An item of 1440 x 720 twips (96 x 48 pixels at scale 1) at the page origin.
std::unique_ptr<CImageItem> MakeItem(CIkoDoc* doc, const CString& path) {
    auto item = std::make_unique<CImageItem>(doc, nullptr, path, CString());
    item->SetRect(0, 0, 1440, 720);
    item->OnCreated();
    return item;
}

Bytes Wide(const char16_t* text) {
    const CString s(text);
    Bytes out{0xFF, 0xFE, 0xFF, static_cast<unsigned char>(s.GetLength())};
    for (char16_t c : s.Str())
        out.insert(out.end(), {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8)});
    return out;
}

Bytes Double(double v) {
    Bytes out(8);
    std::memcpy(out.data(), &v, 8);
    return out;
}

QRgb At(CMemoryDC& dc, int x, int y) {
    return dc.GetBitmap()->Image().pixel(x, y) & 0xFFFFFF;
}

} // namespace

TEST(ImageItem, StoredFormsGolden) {
    CIkoDoc doc;
    auto item = MakeItem(&doc, HalfRedFile());
    item->SetId(u"pic");
    item->Offset(100, 200);
    item->SetBorder(1);
    const Bytes base =
        Cat({Wide(u"pic"), {0, 7}, Le32(100), Le32(200), Le32(1440), Le32(720), Wide(u"")});
    const Bytes fields = Cat({Le32(2), Le32(0), Le32(0), Le32(1440), Le32(720), Double(0.0),
                              Le32(1), Le32(0xFFFF00), Le32(0)});
    const Bytes zeros = Cat({Le32(0), Le32(0), Le32(0), Le32(0)});
    EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { item->Store(ar, 1); })),
              Hex(Cat({base, zeros, fields, zeros})));
    EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { item->Store(ar, 2); })),
              Hex(Cat({base, {0}, fields})));
    // Schema 3 ends with the private copy's path, which varies from run to run.
    const Bytes clip = StoreBytes([&](CArchive& ar) { item->Store(ar, 3); });
    const Bytes head = Cat({base, fields});
    ASSERT_GT(clip.size(), head.size());
    EXPECT_EQ(Hex(Bytes(clip.begin(), clip.begin() + head.size())), Hex(head));
    EXPECT_EQ(clip.size(),
              head.size() + 4 + 2 * doc.GetImageStore()->GetTempFilePath(u"pic").GetLength());
}

TEST(ImageItem, LoadsBackAndPastesIntoNewEntries) {
    CIkoDoc doc;
    auto item = MakeItem(&doc, HalfRedFile());
    item->SetAngle(0.25);
    const Bytes full = StoreBytes([&](CArchive& ar) { item->Store(ar, 1); });
    CImageItem copy(&doc, nullptr, CString(), CString());
    LoadBytes(full, [&](CArchive& ar) { copy.Load(ar, 1); });
    EXPECT_EQ(copy.GetId(), item->GetId());
    EXPECT_EQ(copy.GetAngle(), 0.25);
    EXPECT_EQ(Hex(StoreBytes([&](CArchive& ar) { copy.Store(ar, 1); })), Hex(full));

    // Pasting the clipboard form twice into another document makes two entries.
    const Bytes clip = StoreBytes([&](CArchive& ar) { item->Store(ar, 3); });
    CIkoDoc other;
    CImageItem a(&other, nullptr, CString(), CString());
    CImageItem b(&other, nullptr, CString(), CString());
    LoadBytes(clip, [&](CArchive& ar) { a.Load(ar, 3); });
    LoadBytes(clip, [&](CArchive& ar) { b.Load(ar, 3); });
    EXPECT_EQ(other.GetImageStore()->GetCount(), 2);
    EXPECT_NE(a.GetId(), b.GetId());
    EXPECT_EQ(a.GetNaturalSize(), CSize(10, 10));
}

TEST(ImageItem, ClipboardPathOutsidePrivateFolderIsNotRead) {
    const CString outside = QDir::tempPath().toStdString().c_str() + CString(u"/vzx-outside.bmp");
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(CImageFileWriter::SaveImage(image, outside));
    CIkoDoc doc;
    CImageItem item(&doc, nullptr, CString(), CString());
    item.SetRect(0, 0, 1440, 720);
    item.OnCreated();
    Bytes clip = StoreBytes([&](CArchive& ar) {
        CIkoDoc scratch;
        CImageItem source(&scratch, nullptr, CString(), CString());
        source.SetRect(0, 0, 1440, 720);
        source.OnCreated();
        CBoardItem& base = source;
        base.CBoardItem::Store(ar, 3);
        source.GetPoints().Store(ar);
        ar << 0.0 << 0 << DWORD(0xFFFF00) << 0 << outside;
    });
    CImageItem pasted(&doc, nullptr, CString(), CString());
    LoadBytes(clip, [&](CArchive& ar) { pasted.Load(ar, 3); });
    ASSERT_NE(doc.GetImageStore()->FindEntry(pasted.GetId()), nullptr);
    EXPECT_TRUE(doc.GetImageStore()->GetTempFilePath(pasted.GetId()).IsEmpty());
    EXPECT_EQ(pasted.GetNaturalSize(), CSize(1, 1));
    QFile::remove(outside.ToQString());
}

TEST(ImageItem, DrawsMirroredAndWhiteTransparent) {
    CIkoDoc doc;
    auto item = MakeItem(&doc, HalfRedFile());
    {
        CMemoryDC dc(200, 100, 0x00FF00);
        item->Draw(&dc, 1.0, 10, 10, 0, nullptr);
        EXPECT_EQ(At(dc, 20, 30), 0xFE0000u);  // left half red (lowest bits cleared)
        EXPECT_EQ(At(dc, 90, 30), 0xFEFEFEu);  // no pure white left by the opaque copy
        EXPECT_EQ(At(dc, 150, 30), 0x00FF00u); // outside the item
    }
    {
        int* p0 = item->ChangePoints().GetPointPtr(0); // corner 0 right of corner 1: mirrored
        int* p1 = item->ChangePoints().GetPointPtr(1);
        p0[0] = 1440;
        p1[0] = 0;
        item->SetTransparentWhite(1);
        CMemoryDC dc(200, 100, 0x00FF00);
        item->Draw(&dc, 1.0, 10, 10, 0, nullptr);
        EXPECT_EQ(At(dc, 20, 30), 0x00FF00u); // white now on the left, transparent
        EXPECT_EQ(At(dc, 90, 30), 0xFF0000u); // red on the right
    }
}

// The caption hangs right below the picture wherever the item lies: at y = 10 twips the
// item's top converts to pixel 0 as at y = 0, and its caption must land on the same rows,
// although 10 + 1435 twips convert one pixel further than 1435 alone.
TEST(ImageItem, CaptionSitsRightBelowThePicture) {
    CIkoDoc doc;
    QImage drawn[2];
    for (int top : {0, 10}) {
        auto item = MakeItem(&doc, HalfRedFile());
        item->SetRect(0, top, 1440, top + 1435);
        item->SetCaption(u"图1 caption", FALSE);
        CMemoryDC dc(200, 160, 0x00FF00);
        CTextMeasure measure(&doc, &dc);
        item->Draw(&dc, 1.0, 0, 0, 0, &measure);
        measure.Restore(&dc);
        drawn[top ? 1 : 0] = dc.GetBitmap()->Image().copy();
    }
    EXPECT_EQ(drawn[0], drawn[1]);
}

// An item drawn without a text context (as the shape hit test and the exports draw) still
// draws its caption, and exactly as with one.
TEST(ImageItem, CaptionDrawsWithoutATextContext) {
    CIkoDoc doc;
    auto item = MakeItem(&doc, HalfRedFile());
    item->SetRect(0, 0, 1440, 1435);
    item->SetCaption(u"图1 caption", FALSE);
    CMemoryDC with(200, 160, 0x00FF00);
    CTextMeasure measure(&doc, &with);
    item->Draw(&with, 1.0, 0, 0, 0, &measure);
    measure.Restore(&with);
    CMemoryDC without(200, 160, 0x00FF00);
    item->Draw(&without, 1.0, 0, 0, 0, nullptr);
    const QImage drawn = without.GetBitmap()->Image();
    EXPECT_EQ(drawn, with.GetBitmap()->Image());
    bool captionInk = false;
    for (int y = 98; y < drawn.height() && !captionInk; ++y)
        for (int x = 0; x < drawn.width() && !captionInk; ++x)
            captionInk = (drawn.pixel(x, y) & 0xFFFFFF) != 0x00FF00;
    EXPECT_TRUE(captionInk);
}

// The properties dialog gives the focus back to the control afterwards, confirmed or not.
TEST(ImageItem, PropertiesDialogReactivatesTheControl) {
    class Doc : public CIkoDoc {
    public:
        BOOL EditTableProperties(CString, BYTE* wrap, CString* caption) override {
            *wrap = 2;
            *caption = u"new";
            return m_confirm;
        }
        void ReactivateControl() const override { ++m_reactivated; }
        BOOL m_confirm = TRUE;
        mutable int m_reactivated = 0;
    } doc;
    auto item = MakeItem(&doc, CString());
    EXPECT_TRUE(item->EditProperties());
    EXPECT_EQ(item->GetCaption(), CString(u"new"));
    EXPECT_EQ(doc.m_reactivated, 1);
    doc.m_confirm = FALSE;
    EXPECT_FALSE(item->EditProperties());
    EXPECT_EQ(doc.m_reactivated, 2);
}

TEST(ImageItem, MissingPictureDrawsWhite) {
    CIkoDoc doc;
    auto item = MakeItem(&doc, CString());
    item->SetId(u"not-in-store");
    CMemoryDC dc(200, 100, 0x00FF00);
    item->Draw(&dc, 1.0, 0, 0, 0, nullptr);
    EXPECT_EQ(At(dc, 40, 20), 0xFFFFFFu);
    EXPECT_EQ(item->GetNaturalSize(), CSize(1, 1));
    CImageItem orphan(nullptr, nullptr, CString(), CString()); // no document at all
    orphan.Draw(&dc, 1.0, 0, 0, 0, nullptr);
    EXPECT_EQ(orphan.GetNaturalSize(), CSize(1, 1));
}

TEST(ImageItem, CornerDragMirrorsAndNormalizes) {
    CIkoDoc doc;
    auto item = MakeItem(&doc, CString());
    item->Offset(1000, 1000);
    int code = 0;
    ASSERT_EQ(item->HitTest(1000 + 1440, 1000 + 720, &code), item.get());
    EXPECT_EQ(code, HitCode::picturePoint | 1);
    item->OnMouseMove(1000 - 200, 1000 + 720, code); // corner 1 left of corner 0
    EXPECT_EQ(item->GetOrigin(), CPoint(800, 1000));
    EXPECT_EQ(item->GetSize(), CSize(200, 720));
    EXPECT_EQ(item->GetPoints().GetEntry(0).x, 200);
    EXPECT_EQ(item->GetPoints().GetEntry(1).x, 0);
    item->OnMouseMove(800 + 200, 1000 + 720, HitCode::picturePoint | 1); // onto corner 0
    EXPECT_EQ(item->GetSize().cx, 4);
    const CPoint origin = item->GetOrigin();

    // The rotation handle stays 300 twips along the item's x axis whatever its size.
    EXPECT_EQ(item->HitTest(origin.x + 300, origin.y, &code), item.get());
    EXPECT_EQ(code, HitCode::pictureRotate);
    item->OnMouseMove(origin.x, origin.y - 500, code); // straight up from the origin
    EXPECT_NEAR(item->GetAngle(), 1.5707963, 1e-6);
    EXPECT_FALSE(item->IsUpright());
    EXPECT_EQ(item->HitTest(5000, 5000, &code), nullptr);
}

TEST(ImageItem, GeometryRecordCarriesThePicture) {
    CIkoDoc doc;
    auto item = MakeItem(&doc, HalfRedFile());
    item->Offset(50, 60);
    const Bytes record = StoreBytes([&](CArchive& ar) { item->StoreGeometry(ar); });

    CIkoDoc peer; // the peer has an older picture under the same id
    auto old = MakeItem(&peer, WriteTempFile(MakePng(), "old.png"));
    old->SetId(peer.GetImageStore()->GetAt(0)->GetId());
    const CString oldPath = peer.GetImageStore()->GetTempFilePath(old->GetId());
    LoadBytes(record, [&](CArchive& ar) { old->LoadGeometry(ar); });
    EXPECT_EQ(old->GetId(), item->GetId());
    EXPECT_EQ(old->GetOrigin(), CPoint(50, 60));
    EXPECT_EQ(old->GetNaturalSize(), CSize(10, 10));
    EXPECT_FALSE(FileExists(oldPath));

    CIkoDoc empty; // a store without the picture adds it
    CImageItem fresh(&empty, nullptr, CString(), CString());
    LoadBytes(record, [&](CArchive& ar) { fresh.LoadGeometry(ar); });
    EXPECT_EQ(empty.GetImageStore()->GetCount(), 1);
    EXPECT_EQ(fresh.GetNaturalSize(), CSize(10, 10));

    const Bytes cut(record.begin(), record.end() - 3); // damaged: nothing changes
    CImageItem keep(&empty, nullptr, CString(), CString());
    const CString keptId = keep.GetId();
    EXPECT_THROW(LoadBytes(cut, [&](CArchive& ar) { keep.LoadGeometry(ar); }), CArchiveException);
    EXPECT_EQ(keep.GetId(), keptId);
}

TEST(ImageItem, RefusesDamagedFields) {
    CIkoDoc doc;
    auto item = MakeItem(&doc, CString());
    const Bytes good = StoreBytes([&](CArchive& ar) { item->Store(ar, 2); });
    const size_t angleAt = good.size() - 12 - 8;
    Bytes nan = good;
    const double bad = std::nan("");
    std::memcpy(nan.data() + angleAt, &bad, 8);
    CImageItem target(&doc, nullptr, CString(), CString());
    EXPECT_THROW(LoadBytes(nan, [&](CArchive& ar) { target.Load(ar, 2); }), CArchiveException);
    const Bytes cut(good.begin(), good.end() - 2);
    EXPECT_THROW(LoadBytes(cut, [&](CArchive& ar) { target.Load(ar, 2); }), CArchiveException);
    EXPECT_EQ(target.GetPoints().GetCount(), 0);
}

// An item with a picture of its own keeps its fields, and its store its picture, when a damaged
// copy of a stored item or of a geometry record fails to load into it.
TEST(ImageItem, FailedLoadsChangeNothing) {
    CIkoDoc doc;
    const auto own = [&] {
        auto item = MakeItem(&doc, WriteTempFile(MakeBmp(), "own.bmp"));
        item->Offset(7, 9);
        item->SetAngle(0.25);
        item->SetTransparentWhite(1);
        item->SetCaption(u"c", FALSE);
        return item;
    };
    const Bytes base =
        Cat({Wide(u"pic"), {0, 7}, Le32(100), Le32(200), Le32(1440), Le32(720), Wide(u"")});
    const Bytes fields = Cat({Le32(2), Le32(0), Le32(0), Le32(1440), Le32(720), Double(0.0),
                              Le32(1), Le32(0xFFFF00), Le32(0)});
    StoredForm<CImageItem> item{own, [](CImageItem& i, CArchive& ar) { i.Load(ar, 2); },
                                [](CImageItem& i, CArchive& ar) { i.Store(ar, 2); }};
    ExpectFailedLoadsChangeNothing(item, Cat({base, {1}, fields}));

    CIkoDoc sender;
    auto picture = MakeItem(&sender, WriteTempFile(MakeBmp(), "sent.bmp"));
    picture->Offset(50, 60);
    const Bytes record = StoreBytes([&](CArchive& ar) { picture->StoreGeometry(ar); });
    StoredForm<CImageItem> geometry{own, [](CImageItem& i, CArchive& ar) { i.LoadGeometry(ar); },
                                    [](CImageItem& i, CArchive& ar) { i.StoreGeometry(ar); }};
    ExpectFailedLoadsChangeNothing(geometry, record);
}

TEST(ImageItem, HandlesAndBevelBorder) {
    CIkoDoc doc;
    auto item = MakeItem(&doc, HalfRedFile());
    item->Offset(1440, 1440);
    CMemoryDC dc(300, 200, 0x00FF00);
    item->DrawHandles(&dc, 1.0, 0, 0);
    EXPECT_EQ(At(dc, 96 + 20, 96), 0x0FCFFFu); // rotation handle, 300 twips along x
    EXPECT_EQ(At(dc, 150, 150), 0x00FF00u);

    // 300 x 90 pixels: the bevel is min(90 / 6, 105 twips = 7 pixels) = 7.
    auto framed = MakeItem(&doc, HalfRedFile());
    framed->SetRect(0, 0, 4500, 1350);
    framed->SetBorder(1);
    CMemoryDC wide(320, 100, 0x00FF00);
    framed->Draw(&wide, 1.0, 0, 0, 0, nullptr);
    EXPECT_NE(At(wide, 6, 45), 0xFE0000u); // inside the bevel: frame, not picture
    EXPECT_EQ(At(wide, 7, 45), 0xFE0000u); // the picture starts 7 pixels in
}
