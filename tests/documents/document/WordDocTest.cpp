// The board document: opening files by their extension, the text import's chunks, fitting
// items after an import, closing, and the page's drawing of its header and page number.
#include "../BoardFixture.h"

#include "control/VornaZxCtrl.h"
#include "frame/IkoMain.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/pictures/ImageCompressor.h"
#include "objects/pictures/ImageStore.h"
#include "objects/pictures/PictureObject.h"
#include "platform/Bitmap.h"
#include "richtext/elements/PictureElement.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdint>

using vzxtest::Board;

namespace {

class Files {
public:
    CString Write(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return CString::FromQString(path);
    }

private:
    QTemporaryDir m_dir;
};

QByteArray Utf16(const std::u16string& text) {
    QByteArray bytes("\xFF\xFE", 2);
    for (char16_t c : text) {
        bytes.append(static_cast<char>(c & 0xFF));
        bytes.append(static_cast<char>(c >> 8));
    }
    return bytes;
}

TEST(WordDoc, StartsWithAnEmptyPageOfTheDefaultSize) {
    CWordDoc doc;
    CSize size;
    EXPECT_EQ(*doc.GetPageSize(&size), CSize(200, 287));
    CRect margins;
    doc.GetMargins(&margins);
    EXPECT_EQ(margins, CRect(20, 20, 20, 20));
    ASSERT_NE(doc.GetWordPageSet(), nullptr);
    EXPECT_EQ(doc.GetPageSet(), doc.GetWordPageSet());
    EXPECT_EQ(doc.GetWordPageSet()->GetCount(), 1);
    EXPECT_TRUE(doc.IsWordDoc());
    EXPECT_FALSE(doc.IsHtmlDoc());
    doc.GetWordPageSet()->CTextBlock::InsertText(u"text", CCharFormat(), u"SimSun",
                                                 u"Times New Roman");
    doc.CreatePageSet();
    ASSERT_NE(doc.GetWordPageSet(), nullptr);
    EXPECT_EQ(doc.GetWordPageSet()->GetCount(), 1) << "a new, empty page set";
    EXPECT_EQ(CIkoDoc::ColorRefToRgb(0x00123456), 0x00563412);
}

TEST(WordDoc, OpensFilesByTheirLastFourCharacters) {
    Files files;
    struct Case {
        QString name;
        QByteArray bytes;
        const char16_t* text;  // the page's text afterwards
        const char16_t* title; // the display name, empty when the file was not read
    };
    const Case cases[] = {
        {"Notes.txt", "line one\r\nline two", u"line one\nline two", u"Notes.txt"},
        {"SHOUT.TXT", "x", u"x", u"SHOUT.TXT"},
        {"wide.txt", Utf16(u"\u4e2d\u6587 and latin"), u"\u4e2d\u6587 and latin", u"wide.txt"},
        {"gbk.txt", "\xd6\xd0\xce\xc4", u"\u4e2d\u6587", u"gbk.txt"},
        // UTF-8, with and without its byte-order mark; GBK bytes that are not UTF-8 stay GBK.
        {"utf8.txt", "\xe4\xb8\xad\xe6\x96\x87 caf\xc3\xa9\n", u"\u4e2d\u6587 caf\u00e9\n",
         u"utf8.txt"},
        {"bom.txt", "\xef\xbb\xbf\xe4\xb8\xad\xe6\x96\x87", u"\u4e2d\u6587", u"bom.txt"},
        {"gbk2.txt", "\xc4\xe3\xba\xc3 x", u"\u4f60\u597d x", u"gbk2.txt"},
        {"empty.txt", Utf16(u""), u"", u"empty.txt"},
        {"picture.jpeg", "not read", u"", u""},
        {"letter.rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 hello}", u"hello", u"letter.rtf"},
        {"disguised.doc", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 hello}", u"hello", u"disguised.doc"},
        {"broken.rtf", "{\\rtf1{\\fonttbl{\\f0 Arial", u"", u""},
        {"none", "text", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Board b;
        b.Doc().OpenFile(files.Write(c.name, c.bytes));
        EXPECT_EQ(b.Page().GetText(0, b.Count()), CString(c.text));
        EXPECT_EQ(b.Doc().GetName(), CString(c.title));
        EXPECT_EQ(b.Page().GetCaret().m_nIndex, 0);
        EXPECT_FALSE(b.Doc().IsModified());
    }
}

TEST(WordDoc, APictureFileGrowsThePageItNeeds) {
    Files files;
    struct Case {
        int width; // pixels; 1134 are 300 mm, 378 are 100 mm, 1512 are 400 mm
        int height;
        CSize page;
    };
    const Case cases[] = {
        {1134, 378, {342, 160}},
        {378, 1512, {200, 460}},
        {378, 378, {200, 287}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        QImage picture(c.width, c.height, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        Board b;
        b.Doc().OpenFile(files.Write("picture.png", png));
        CSize size;
        EXPECT_EQ(*b.Doc().GetPageSize(&size), c.page);
        EXPECT_EQ(b.Doc().GetName(), CString(u"picture.png"));
        ASSERT_EQ(b.Count(), 2);
        EXPECT_EQ(b.At(0)->GetKind(), kElemPicture);
        EXPECT_EQ(b.At(0)->m_nWidth, c.width * 15 + 105);
        EXPECT_EQ(b.Page().GetCaret().m_nIndex, 1);
        EXPECT_EQ(b.At(0)->m_x, b.FlowArea().left) << "laid out";
    }
}

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Colour noise, which no format squeezes much; a transparent one fades from clear to opaque.
QImage Noise(int width, int height, bool transparent) {
    QImage image(width, height, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    std::uint32_t seed = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int alpha = transparent ? x * 255 / (width - 1) : 255;
            image.setPixel(x, y, qRgba(seed >> 24, (seed >> 16) & 0xFF, (seed >> 8) & 0xFF, alpha));
        }
    return image;
}

QByteArray FileBytes(const CString& path) {
    QFile file(path.ToQString());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The picture a document keeps from the file it opened is the one its private copy reads back,
// and that copy holds the file's bytes, or those of the JPEG a large file shrinks to.
TEST(WordDoc, APictureFileKeepsThePictureItsCopyReadsBack) {
    Files files;
    struct Case {
        const char* name;
        QByteArray bytes;
        bool shrinks; // stored as a smaller JPEG
    };
    const Case cases[] = {
        {"small.png", Encoded(Noise(40, 30, false), "PNG"), false},
        {"large.png", Encoded(Noise(300, 200, false), "PNG"), true},
        {"clear.png", Encoded(Noise(60, 40, true), "PNG"), false},
        {"large-clear.png", Encoded(Noise(300, 200, true), "PNG"), true},
        {"photo.jpg", Encoded(Noise(64, 48, false), "JPEG"), false},
        {"plain.bmp", Encoded(Noise(50, 20, false), "BMP"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = files.Write(c.name, c.bytes);
        const CString shrunk = CImageCompressor::CompressFile(path);
        const QByteArray expected = FileBytes(shrunk);
        EXPECT_EQ(shrunk != path, c.shrinks);
        if (shrunk != path)
            DeleteFileForce(shrunk);
        Board b;
        ASSERT_TRUE(b.Doc().OpenFile(path));
        const auto* element = dynamic_cast<CPictureElement*>(b.At(0));
        ASSERT_NE(element, nullptr);
        CImageStoreEntry* entry = b.Doc().GetImageStore()->FindEntry(element->GetImageId());
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(FileBytes(entry->GetTempFilePath()), expected);
        CPictureObject readBack;
        ASSERT_TRUE(readBack.Load(entry->GetTempFilePath()));
        const CPictureObject* kept = entry->GetInfo().GetPicture();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->GetImage(), readBack.GetImage());
        EXPECT_EQ(kept->GetSize(), readBack.GetSize());
        EXPECT_EQ(element->m_nWidth, readBack.GetSize().cx * 15 + 105);
    }
}

TEST(WordDoc, TextImportNeverSplitsAPairOrACharacterBetweenChunks) {
    Files files;
    // 25,000 characters of UTF-16 with a CR LF pair across the first chunk boundary.
    std::u16string wide(10200, u'a');
    wide += u"\r\n";
    wide += std::u16string(14798, u'b');
    Board b;
    b.Doc().OpenFile(files.Write("wide.txt", Utf16(wide)));
    const CString text = b.Page().GetText(0, b.Count());
    EXPECT_EQ(text.GetLength(), 10200 + 1 + 14798);
    EXPECT_EQ(text.Find(u'\n'), 10200) << "one paragraph break for the pair";

    // Code page 936 whose 10,201st byte is a lead byte.
    QByteArray gbk(10200, 'x');
    gbk += "\xd6\xd0\xce\xc4";
    Board narrow;
    narrow.Doc().OpenFile(files.Write("gbk.txt", gbk));
    const CString result = narrow.Page().GetText(0, narrow.Count());
    EXPECT_EQ(result.GetLength(), 10202);
    EXPECT_EQ(result.Right(2), CString(u"\u4e2d\u6587"));
}

TEST(WordDoc, FittingItemsAfterAnImportKeepsThemOnTheCanvas) {
    Board b;
    CBoardItem* wide = b.AddItem(CRect(3000, 1000, 15000, 2000), 0);
    CBoardItem* left = b.AddItem(CRect(50, 3000, 1050, 3500), 0);
    CBoardItem* sticking = b.AddItem(CRect(11000, 4000, 12000, 4500), 0);
    CBoardItem* fine = b.AddItem(CRect(500, 5000, 1500, 5500), 0);
    b.Doc().FitItemsToPage();
    // The canvas of a 200 mm page is 11738 twips wide.
    EXPECT_EQ(wide->GetRect(), CRect(200, 1000, 12200, 2000));
    EXPECT_EQ(left->GetRect(), CRect(200, 3000, 1200, 3500));
    EXPECT_EQ(sticking->GetRect(), CRect(10738, 4000, 11738, 4500));
    EXPECT_EQ(fine->GetRect(), CRect(500, 5000, 1500, 5500));
}

TEST(WordDoc, NamesAndClosing) {
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    CIkoDoc* doc = ctrl.GetActiveFrame()->GetDocument();
    EXPECT_EQ(doc->GetName(), CString(u"文档文件1"));
    doc->SetPathAndTitle(u"C:\\a\\Report.DOC", CString());
    EXPECT_EQ(doc->GetName(), CString(u"Report.DOC"));

    std::vector<CString> asked;
    BOOL answer = FALSE;
    ctrl.SetQuestionHandler([&](const CString& text) {
        asked.push_back(text);
        return answer;
    });
    EXPECT_TRUE(doc->ConfirmClose()) << "unchanged: no question";
    doc->SetModifiedFlag();
    EXPECT_FALSE(doc->ConfirmClose());
    answer = TRUE;
    EXPECT_TRUE(doc->ConfirmClose());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], CString(u"文件<Report.DOC>有修改，没有保存，关闭文件吗?"));
}

TEST(WordDoc, AWordFileThatCannotBeReadIsReported) {
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    std::vector<CString> shown;
    ctrl.SetMessageBoxHandler([&](const CString& text) { shown.push_back(text); });
    auto* doc = static_cast<CWordDoc*>(ctrl.GetActiveFrame()->GetDocument());
    Files files;
    const CString path = files.Write("report.doc", QByteArray("\xD0\xCF\x11\xE0 ole", 8));
    doc->OpenFile(path);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              CString(u"report.doc is not a Word document that can be read, open failure."));
    EXPECT_EQ(doc->GetName(), CString(u"文档文件1"));
}

} // namespace

// A printed page has its header and page number at 100 % whatever scale the page window shows:
// the picture is the same at a page scale of 100 % and of 200 %, and it has them.
TEST(WordDoc, HeaderAndPageNumberFollowTheZoomTheyAreDrawnAt) {
    Board b;
    b.Type(u"text");
    b.Flow();
    CDC desktop;
    desktop.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    const auto render = [&] {
        const std::unique_ptr<CMemoryDC> page = b.Doc().RenderPrintedPage(&desktop, 0);
        return page ? page->GetBitmap()->Image() : QImage();
    };
    const QImage plain = render();
    CWordDoc& d = b.Doc();
    d.m_nHeaderRuleStyle = 2;
    d.m_bHeaderOnFirst = 1;
    d.m_strHeaderText = u"页眉 Header";
    d.m_nPageNumberStyle = 2;
    d.m_bPageNumberOnFirst = 1;
    const QImage atFull = render();
    ASSERT_FALSE(atFull.isNull());
    EXPECT_NE(atFull, plain);
    b.Page().GetPageAttributes()->m_dScale = 2.0;
    EXPECT_EQ(render(), atFull);
}
