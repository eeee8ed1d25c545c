// The HTML export's writer as items and elements use it: escaped text, and pictures saved in
// the picture folder beside the HTML file with image elements that point at them.
#include "documents/export/HtmlWriter.h"
#include "platform/Archive.h"
#include "platform/Bitmap.h"
#include "platform/MemFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A writer over a memory file, with its picture folder in a temporary folder.
struct HtmlFixture {
    explicit HtmlFixture(const CString& name, bool makeFolder = true) : ar(&file, CArchive::store) {
        folder = CString::FromQString(dir.path()) + CString(u"/") + name + CString(u".files");
        if (makeFolder)
            QDir().mkpath(folder.ToQString());
        writer = std::make_unique<CHtmlWriter>(nullptr, nullptr, &ar, nullptr, name, folder);
    }
    // What was written, as text.
    std::u16string Text() {
        ar.Flush();
        const auto* units = reinterpret_cast<const char16_t*>(file.GetBuffer());
        return std::u16string(units, file.GetLength() / 2);
    }

    QTemporaryDir dir;
    CString folder;
    CMemFile file;
    CArchive ar;
    std::unique_ptr<CHtmlWriter> writer;
};

CBitmap* SmallBitmap() {
    static CBitmap bitmap;
    QImage pixels(3, 2, QImage::Format_RGB32);
    pixels.fill(Qt::blue);
    bitmap.CreateFromImage(pixels);
    return &bitmap;
}

} // namespace

TEST(HtmlWriter, EscapesMarkup) {
    const struct {
        const char16_t* text;
        const char16_t* html;
    } cases[] = {
        {u"a<b>&\"c\"", u"a&lt;b&gt;&amp;&quot;c&quot;"}, {u"it's 中文", u"it's 中文"}, {u"", u""}};
    for (const auto& c : cases)
        EXPECT_EQ(CHtmlWriter::EscapeHtml(c.text).Str(), c.html);
    HtmlFixture html(u"page");
    html.writer->WriteEscaped(u"<title>");
    html.writer->Write(u"<br>");
    EXPECT_EQ(html.Text(), u"&lt;title&gt;<br>");
}

TEST(HtmlWriter, PicturesLandInThePictureFolderWhateverTheCurrentFolder) {
    HtmlFixture html(u"board");
    // The process's current folder plays no part.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QDir::rootPath()));
    int counter = 0;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(html.writer->WriteImage(SmallBitmap(), 3, 2, &counter));
    QDir::setCurrent(previous);
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(
        html.Text(),
        u"<img width=3 height=2 align=middle border=0 src=\"./board.files/board00000000.jpg\">"
        u"<img width=3 height=2 align=middle border=0 src=\"./board.files/board00000001.jpg\">"
        u"<img width=3 height=2 align=middle border=0 src=\"./board.files/board00000002.jpg\">");
    const QString third = html.writer->GetPicturePath(2).ToQString();
    EXPECT_EQ(third, html.dir.path() + "/board.files/board00000002.jpg");
    EXPECT_EQ(QImage(third).size(), QSize(3, 2));
    EXPECT_EQ(html.writer->GetFailedPictures(), 0);
}

TEST(HtmlWriter, SourceOfANameWithSpecialCharacters) {
    HtmlFixture html(u"a&b#1");
    int counter = 0;
    ASSERT_TRUE(html.writer->WriteImage(SmallBitmap(), 3, 2, &counter));
    EXPECT_EQ(html.Text(), u"<img width=3 height=2 align=middle border=0 "
                           u"src=\"./a&amp;b%231.files/a&amp;b%23100000000.jpg\">");
    EXPECT_TRUE(QFileInfo::exists(html.dir.path() + "/a&b#1.files/a&b#100000000.jpg"));
}

TEST(HtmlWriter, APictureThatCannotBeSavedIsCountedAndNotReferenced) {
    HtmlFixture html(u"page", false);
    int counter = 4;
    EXPECT_FALSE(html.writer->WriteImage(SmallBitmap(), 3, 2, &counter));
    EXPECT_FALSE(html.writer->WriteImage(nullptr, 3, 2, &counter));
    EXPECT_EQ(counter, 6);
    EXPECT_EQ(html.writer->GetFailedPictures(), 2);
    EXPECT_EQ(html.Text(), u"");
}
