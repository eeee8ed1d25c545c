// Export of page items: the rendering's size for each form, picture files, HTML images, RTF
// pictures and floating RTF shapes, renderings too large to make, and the item classes that
// save pictures their own way.
#include "RtfCheck.h"

#include "documents/document/IkoDoc.h"
#include "documents/export/HtmlWriter.h"
#include "objects/gdi/FileUtils.h"
#include "objects/items/BoardItem.h"
#include "objects/pictures/ImageFileWriter.h"
#include "objects/pictures/ImageItem.h"
#include "objects/shapes/BasicShapes.h"
#include "platform/DC.h"
#include "platform/MemFile.h"
#include "richtext/text/RtfColorTable.h"
#include "richtext/text/RtfFontTable.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

constexpr COLORREF kFill = RGB(255, 0, 0);

// An item that fills its rectangle.
class CFilledItem : public CBoardItem {
public:
    CFilledItem(CIkoDoc* doc, int left, int top, int right, int bottom) : CBoardItem(doc, nullptr) {
        SetRect(left, top, right, bottom);
    }
    void Draw(CDC* dc, double scale, int dx, int dy, int, CTextMeasure*) override {
        // Item coordinates are in twips, and 15 twips make one pixel at 96 dpi, so at scale 1 an
        // origin of (300, 600) becomes (20, 40). dx and dy are added after the scaling and must
        // already be in pixels; an export can use them to move the item to the bitmap's corner.
        // The casts drop fractions, so a width of 1000 twips gives 66 pixels, not 67.
        const int x = static_cast<int>(GetOrigin().x * scale / 15);
        const int y = static_cast<int>(GetOrigin().y * scale / 15);
        dc->FillSolidRect(x + dx, y + dy, static_cast<int>(GetSize().cx * scale / 15),
                          static_cast<int>(GetSize().cy * scale / 15), kFill);
    }
};

// The thresholds leave room for the small colour shifts of JPEG, while the near-white background
// still fails on its green and blue.
bool IsRed(QRgb p) {
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

// The JPEG held in the hex lines that follow head in rtf.
QImage PictureAfter(const std::string& rtf, const std::string& head) {
    const size_t start = rtf.find(head);
    // A missing head gives a null image of size (0, 0), so the caller's size check fails.
    if (start == std::string::npos)
        return QImage();
    // The hex digits run to the first closing brace after head, which ends the picture group.
    // Their line breaks are removed before decoding.
    const size_t from = start + head.size();
    std::string hex = rtf.substr(from, rtf.find('}', from) - from);
    std::erase(hex, '\n');
    return QImage::fromData(QByteArray::fromHex(QByteArray::fromStdString(hex)), "JPEG");
}

struct Html {
    Html() : ar(&file, CArchive::store) {
        desktop.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
        folder = CString::FromQString(dir.path()) + u"/p.files";
        QDir().mkpath(folder.ToQString());
        writer = std::make_unique<CHtmlWriter>(nullptr, nullptr, &ar, &desktop, u"p", folder);
    }
    std::u16string Text() {
        // The archive buffers what the writer emits, so it must be flushed before the memory file
        // is read. The text is everything written since construction, and the byte length is
        // halved because each char16_t takes two bytes.
        ar.Flush();
        return std::u16string(reinterpret_cast<const char16_t*>(file.GetBuffer()),
                              file.GetLength() / 2);
    }
    // The order of these members matters. They are destroyed in reverse, so the writer goes before
    // the archive and the DC whose addresses it was given, the archive goes before its file, and
    // the temporary folder goes last.
    QTemporaryDir dir;
    CDC desktop;
    CString folder;
    CMemFile file;
    CArchive ar;
    std::unique_ptr<CHtmlWriter> writer;
};

} // namespace

// 1000 twips make 66 pixels, and the next multiple of 8 is 72. The height is not padded: 500 twips
// stay at 33.
TEST(ItemExport, PictureFileWidthRoundsUpToEight) {
    CIkoDoc doc;
    CFilledItem item(&doc, 300, 600, 1300, 1100); // 1000 x 500 twips
    QTemporaryDir dir;
    const CString path = CString::FromQString(dir.path()) + u"/item.png";
    ASSERT_TRUE(item.SaveAsPicture(path));
    const QImage saved(path.ToQString());
    ASSERT_EQ(saved.size(), QSize(72, 33));
    // The item lands at the bitmap's origin; the added columns keep the background.
    EXPECT_TRUE(IsRed(saved.pixel(0, 0)));
    // This is the last filled pixel of the 66 x 33 area.
    EXPECT_TRUE(IsRed(saved.pixel(65, 32)));
    // Column 67 lies in the padding between 66 and 72. The mask drops the alpha byte so that only
    // the colour is compared.
    EXPECT_EQ(saved.pixel(67, 10) & 0xFFFFFF, 0xFEFEFEu);
}

// Both calls share one counter, which supplies the file number and moves on by one per image. The
// height is 34 here, against 33 in the picture file, while the width stays at 66.
TEST(ItemExport, HtmlImagesNumberedInThePictureFolder) {
    CIkoDoc doc;
    CFilledItem item(&doc, 0, 0, 1000, 500);
    Html html;
    int counter = 0;
    EXPECT_TRUE(item.ExportHtml(html.writer.get(), &counter));
    EXPECT_TRUE(item.ExportHtml(html.writer.get(), &counter));
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(html.Text(), u"<img width=66 height=34 align=middle border=0 "
                           u"src=\"./p.files/p00000000.jpg\">"
                           u"<img width=66 height=34 align=middle border=0 "
                           u"src=\"./p.files/p00000001.jpg\">");
    // Reading picture 1 back shows that the second call wrote a file of its own.
    const QImage second(html.writer->GetPicturePath(1).ToQString());
    ASSERT_EQ(second.size(), QSize(66, 34));
    EXPECT_TRUE(IsRed(second.pixel(30, 15)));
}

TEST(ItemExport, RtfPictureAndShape) {
    CIkoDoc doc;
    CFilledItem item(&doc, 1500, 3000, 2500, 3500);
    item.SetLayer(9);
    CRtfFontTable fonts;
    CRtfColorTable colors;
    // The goal sizes are the pixel sizes in twips: 66 x 15 = 990 and 34 x 15 = 510. The inline
    // picture and the floating shape must both contain this head.
    const std::string head = "\\picw66\\pich34\\picwgoal990\\pichgoal510\\jpegblip\n";

    const std::string inlined =
        WrittenText([&](FILE* f) { EXPECT_EQ(item.ExportRtfPicture(f, &fonts, &colors), 1); });
    EXPECT_EQ(inlined.substr(0, 6 + head.size()), "{\\pict" + head);
    EXPECT_EQ(inlined.substr(inlined.size() - 3), "\n}\n");
    EXPECT_EQ(CheckRtfStructure(inlined), "");
    const QImage picture = PictureAfter(inlined, head);
    ASSERT_EQ(picture.size(), QSize(66, 34));
    EXPECT_TRUE(IsRed(picture.pixel(30, 15)));

    // Values 1 to 3 share \shpwr2 and differ only in the side word, and 4 must add no wrap words
    // at all.
    const struct {
        BYTE wrap;
        const char* words;
    } cases[] = {{0, "\\shpwr1"},
                 {1, "\\shpwr2\\shpwrk1"},
                 {2, "\\shpwr2\\shpwrk2"},
                 {3, "\\shpwr2\\shpwrk0"},
                 {4, ""}};
    for (const auto& c : cases) {
        item.SetWrap(c.wrap);
        // The offsets 1000 and 500 are subtracted from the item's rectangle: left 1500 becomes
        // 500, top 3000 becomes 2500, right 2500 becomes 1500 and bottom 3500 becomes 3000. The
        // layer set above comes out as \shpz9.
        const std::string shape = WrittenText(
            [&](FILE* f) { EXPECT_EQ(item.ExportRtfShape(f, 1000, 500, &fonts, &colors), 1); });
        const std::string start =
            std::string("\n{\\shp{\\*\\shpinst\\shpleft500\\shptop2500\\shpright1500\\shpbottom3000"
                        "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore") +
            c.words +
            "\\shpz9\n{\\sp{\\sn shapeType}{\\sv 75}}\n{\\sp{\\sn pib}"
            "{\\sv {\\pict\\picscalex100\\picscaley100\\piccropl0\\piccropr0\\piccropt0"
            "\\piccropb0" +
            head;
        EXPECT_EQ(shape.substr(0, start.size()), start) << int(c.wrap);
        // The five braces close, from the inside out, the pict, sv, sp, shpinst and shp groups.
        EXPECT_EQ(shape.substr(shape.size() - 7), "\n}}}}}\n");
        EXPECT_EQ(CheckRtfStructure(shape), "") << int(c.wrap);
        EXPECT_EQ(PictureAfter(shape, head).size(), QSize(66, 34));
    }
}

TEST(ItemExport, TooLargeToRenderFailsAndWritesNothing) {
    CIkoDoc doc;
    // 20000 pixels wide: beyond the largest picture that may be made.
    CFilledItem huge(&doc, 0, 0, 300000, 500);
    CRtfFontTable fonts;
    CRtfColorTable colors;
    QTemporaryDir dir;
    const CString path = CString::FromQString(dir.path()) + u"/huge.png";
    EXPECT_FALSE(huge.SaveAsPicture(path));
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(
        WrittenText([&](FILE* f) { EXPECT_EQ(huge.ExportRtfPicture(f, &fonts, &colors), 0); }), "");
    EXPECT_EQ(
        WrittenText([&](FILE* f) { EXPECT_EQ(huge.ExportRtfShape(f, 0, 0, &fonts, &colors), 0); }),
        "");
    Html html;
    int counter = 0;
    // The writer counts the failure itself, and no img tag may be left pointing to a picture that
    // was never made.
    EXPECT_FALSE(huge.ExportHtml(html.writer.get(), &counter));
    EXPECT_EQ(html.writer->GetFailedPictures(), 1);
    EXPECT_EQ(html.Text(), u"");

    // An item smaller than a pixel has nothing to show: nothing written, no failure.
    CFilledItem tiny(&doc, 0, 0, 10, 10);
    // 10 twips divided by 15 truncate to 0 pixels. That counts as success, so the return value is
    // 1 and the failure count below stays at the 1 left by the huge item.
    EXPECT_EQ(
        WrittenText([&](FILE* f) { EXPECT_EQ(tiny.ExportRtfShape(f, 0, 0, &fonts, &colors), 1); }),
        "");
    EXPECT_TRUE(tiny.ExportHtml(html.writer.get(), &counter));
    EXPECT_EQ(html.writer->GetFailedPictures(), 1);
}

TEST(ItemExport, PicturesSaveThemselvesShapesNothing) {
    CIkoDoc doc;
    QImage pixels(5, 3, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    const CString source = GetTempFolder() + u"five.bmp";
    ASSERT_TRUE(CImageFileWriter::SaveImage(pixels, source));
    CImageItem image(&doc, nullptr, source, CString());
    // 3000 twips would render as 200 pixels, so a saved size of 5 x 3 can only come from the
    // picture's own pixels.
    image.SetRect(0, 0, 3000, 3000);
    image.OnCreated();
    QTemporaryDir dir;
    const CString path = CString::FromQString(dir.path()) + u"/saved.bmp";
    // The call goes through the base class, as it would for code that holds items of mixed kinds.
    CBoardItem& base = image;
    ASSERT_TRUE(base.SaveAsPicture(path));
    EXPECT_EQ(QImage(path.ToQString()).size(), QSize(5, 3)); // the picture alone

    CShapeRectangle shape(&doc, nullptr);
    shape.SetRect(0, 0, 1000, 1000);
    CBoardItem& shapeBase = shape;
    const CString shapePath = CString::FromQString(dir.path()) + u"/shape.bmp";
    // A refused save must also leave no empty file behind.
    EXPECT_FALSE(shapeBase.SaveAsPicture(shapePath));
    EXPECT_FALSE(FileExists(shapePath));
}
