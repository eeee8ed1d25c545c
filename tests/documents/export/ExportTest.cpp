// The board document's exports checked by real readers of their formats: the RTF against a
// golden file and the structural check, the web page through xmllint's HTML parser with its
// pictures where the sources point, the PDF through poppler's pdfinfo and pdftoppm against
// our own page render; and the failures each export reports.
#include "../BoardFixture.h"
#include "CharFormats.h"
#include "RtfCheck.h"
#include "TestSupport.h"

#include "convert/PdfExport.h"
#include "documents/export/HtmlWriter.h"
#include "objects/boxes/TableItem.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/MemoryDC.h"
#include "objects/pictures/ImageFileWriter.h"
#include "objects/pictures/ImageItem.h"
#include "platform/Bitmap.h"
#include "platform/DC.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

CString PathIn(const QTemporaryDir& dir, const char* name) {
    return CString::FromQString(dir.filePath(QString::fromUtf8(name)));
}

std::string ReadAll(const CString& path) {
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    return file.readAll().toStdString();
}

// Runs write with every file limited to bytes, as on a disk that fills up: writes beyond the
// limit fail (the signal they would raise is ignored meanwhile). -1 when no limit can be set.
BOOL WithFileSizeLimit(rlim_t bytes, const std::function<BOOL()>& write) {
    rlimit previous{};
    if (getrlimit(RLIMIT_FSIZE, &previous) != 0)
        return -1;
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    small.rlim_cur = bytes;
    const BOOL written = setrlimit(RLIMIT_FSIZE, &small) == 0 ? write() : -1;
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousSignal);
    return written;
}

// Runs a reader; its exit code, with standard output and error in *output.
int RunReader(const QString& program, const QStringList& arguments, QString* output) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A board page with formatted Latin and Chinese text, a table of two cells and a picture.
struct ExportBoard : Board {
    ExportBoard() {
        m_format = TextFormat(u"Times New Roman", 240, RGB(200, 0, 0), 1);
        Type(u"Board ");
        m_format = TextFormat(u"Arial", 210, 0, 0, 1, 1);
        Type(u"{x}\\ 中文，");
        m_format = TextFormat(u"Times New Roman", 210, RGB(0, 0, 160));
        Type(u"\nit's <b> & more");
        AddTable(2000);
        AddPicture(CRect(5000, 2000, 6500, 3000));
        Flow();
        // Text that flows beside and below the items.
        m_format = TextFormat(u"Times New Roman", 210, 0);
        Type(u"\nThe text goes on beside the picture and below the table, line after line "
             u"until it has passed both items.\n末行");
        Flow();
    }
    void AddTable(int top) {
        auto table = std::make_unique<CTableItem>(&Doc(), Page().GetItems());
        const int widths[] = {900, 1200};
        table->GetModel()->Build(1, 2, widths);
        const char16_t* texts[] = {u"甲", u"b"};
        for (int c = 0; c < 2; ++c) {
            CTableCell* cell = table->GetModel()->GetCellAt(0, c);
            cell->InsertText(texts[c], TextFormat(u"SimSun", 210, 0), u"SimSun",
                             u"Times New Roman");
        }
        table->GetModel()->Relayout(FALSE);
        table->SetRect(1400, top, 1400 + table->GetModel()->GetWidth(),
                       top + table->GetModel()->GetHeight());
        Page().GetItems()->Add(std::move(table));
    }
    void AddPicture(const CRect& rect) {
        QImage pixels(16, 8, QImage::Format_RGB32);
        pixels.fill(Qt::blue);
        const CString source = GetTempFolder() + u"export-blue.bmp";
        ASSERT_TRUE(CImageFileWriter::SaveImage(pixels, source));
        auto image = std::make_unique<CImageItem>(&Doc(), Page().GetItems(), source, CString());
        image->SetRect(rect.left, rect.top, rect.right, rect.bottom);
        image->OnCreated();
        Page().GetItems()->Add(std::move(image));
    }
};

// The RTF with the data lines of each picture replaced by one line "<jpeg>": the bytes are
// the JPEG encoder's, checked by decoding them instead.
std::string WithoutPictureData(const std::string& rtf) {
    static const QRegularExpression hexLine(QStringLiteral("^[0-9a-f]+\\r?$"));
    std::string out;
    bool inData = false;
    size_t start = 0;
    while (start < rtf.size()) {
        size_t end = rtf.find('\n', start);
        end = end == std::string::npos ? rtf.size() : end + 1;
        const std::string line = rtf.substr(start, end - start);
        const QString trimmed = QString::fromStdString(line).chopped(line.back() == '\n' ? 1 : 0);
        const bool data = hexLine.match(trimmed).hasMatch();
        if (!data)
            out += line;
        else if (!inData)
            out += "<jpeg>\r\n";
        inData = data;
        start = end;
    }
    return out;
}

// Every picture of the RTF: declared pixel size and the decoded JPEG.
std::vector<std::pair<QSize, QImage>> RtfPictures(const std::string& rtf) {
    std::vector<std::pair<QSize, QImage>> pictures;
    static const QRegularExpression head(
        QStringLiteral("\\\\picw(\\d+)\\\\pich(\\d+)\\\\picwgoal\\d+\\\\pichgoal\\d+\\\\jpegblip"
                       "\\r\\n([0-9a-f\\r\\n]*)"));
    auto it = head.globalMatch(QString::fromStdString(rtf));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QByteArray hex = m.captured(3).toLatin1();
        hex.replace("\r\n", "");
        pictures.emplace_back(QSize(m.captured(1).toInt(), m.captured(2).toInt()),
                              QImage::fromData(QByteArray::fromHex(hex), "JPEG"));
    }
    return pictures;
}

// Compares with the golden file; VZX_WRITE_GOLDEN=1 writes it instead (check it by eye).
void ExpectGoldenText(const std::string& text, const char* name) {
    const QString path = QString::fromStdString(TestDataPath(name));
    if (qEnvironmentVariableIsSet("VZX_WRITE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(text));
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(text, file.readAll().toStdString());
}

} // namespace

// ---- RTF ------------------------------------------------------------------------------------

TEST(RtfExport, GoldenPageWithFormattedTextATableAndAPicture) {
    ExportBoard board;
    QTemporaryDir dir;
    const CString path = PathIn(dir, "board.doc");
    ASSERT_TRUE(board.Doc().ExportRtf(path));
    const std::string rtf = ReadAll(path);
    EXPECT_EQ(CheckRtfStructure(rtf), "");
    // Written in text mode: every line ends with CR LF.
    EXPECT_EQ(rtf.find("\n"), rtf.find("\r\n") + 1);
    EXPECT_EQ(std::count(rtf.begin(), rtf.end(), '\n'), std::count(rtf.begin(), rtf.end(), '\r'));
    ExpectGoldenText(WithoutPictureData(rtf), "export/board-page.rtf");
    // The picture lies at (5000, 2000) on the board and the first page's paper begins at
    // (kPageGap, kPageGap): the shape is placed on the paper where the board shows it, so a
    // word processor puts it beside the same text (the margins are written as the board's).
    const int gap = CWordPageSet::kPageGap;
    const std::string place = "\\shpleft" + std::to_string(5000 - gap) + "\\shptop" +
                              std::to_string(2000 - gap) + "\\shpright" +
                              std::to_string(6500 - gap) + "\\shpbottom" +
                              std::to_string(3000 - gap) + "\\";
    EXPECT_NE(rtf.find(place), std::string::npos);
    // The floating picture holds a JPEG of the blue picture at its declared size.
    const auto pictures = RtfPictures(rtf);
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_FALSE(pictures[0].second.isNull());
    EXPECT_EQ(pictures[0].second.size(), pictures[0].first);
    const QRgb middle =
        pictures[0].second.pixel(pictures[0].first.width() / 2, pictures[0].first.height() / 2);
    EXPECT_GT(qBlue(middle), 200);
    EXPECT_LT(qRed(middle), 60);
}

TEST(RtfExport, EmptyPage) {
    Board board;
    QTemporaryDir dir;
    const CString path = PathIn(dir, "empty.doc");
    ASSERT_TRUE(board.Doc().ExportRtf(path));
    EXPECT_EQ(ReadAll(path), "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052\r\n"
                             "{\\fonttbl\r\n"
                             "{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}\r\n"
                             "{\\f1\\fswiss\\fprq6\\fcharset0 Arial;}\r\n"
                             "{\\f2\\froman\\fprq2\\fcharset0 Lucida Sans Unicode;}\r\n"
                             "{\\f3\\froman\\fprq2\\fcharset0 Symbol;}\r\n"
                             "{\\f4\\fnil\\fcharset134\\fprq2 SimSun;}\r\n"
                             "}\r\n"
                             "{\\colortbl;\\red0\\green0\\blue0;}\r\n"
                             "\\paperw11338\\paperh16270\\margl1133\\margr1133\\margt1133"
                             "\\margb1133\\gutter0\\qj\\fi0\\li0\\ri0\\sl315\r\n"
                             "\\f0\\cf1\\fs21 \\b0 \\i0 \\ul0 \r\n"
                             "\\par}\r\n");
}

TEST(RtfExport, ItemsAreWrittenBeforeTheFirstTextAtOrAfterTheirCorner) {
    Board board;
    board.Type(u"first line\nsecond line\nthird");
    board.Flow();
    const CRect first = board.Box(0);
    const CRect second = board.Box(13);
    // In top order: one right of the first line, one beside the second line, one on page 0
    // below all text, one on page 1; all right of the text area, so the text stays in place.
    board.AddItem(CRect(10300, first.top, 10800, first.top + 200), 3);
    board.AddItem(CRect(10300, second.top + 10, 10800, second.top + 300), 3);
    board.AddItem(CRect(10300, 12000, 10800, 12300), 3);
    board.AddItem(CRect(10300, 20000, 10800, 20300), 3);
    board.Flow();
    ASSERT_EQ(board.Box(13), second);
    QTemporaryDir dir;
    const CString path = PathIn(dir, "items.doc");
    ASSERT_TRUE(board.Doc().ExportRtf(path));
    const std::string rtf = ReadAll(path);
    EXPECT_EQ(CheckRtfStructure(rtf), "");
    std::vector<size_t> shapes;
    std::vector<int> tops;
    for (size_t at = rtf.find("{\\shp"); at != std::string::npos; at = rtf.find("{\\shp", at + 1)) {
        shapes.push_back(at);
        tops.push_back(std::atoi(rtf.c_str() + rtf.find("\\shptop", at) + 7));
    }
    ASSERT_EQ(shapes.size(), 4u);
    // The first element below the first item's corner (the second line) brings every item of
    // its page, topmost first; the item of page 1 waits until after the last text.
    const size_t secondLine = rtf.find("second");
    EXPECT_LT(rtf.find("first"), shapes[0]);
    EXPECT_LT(shapes[2], secondLine);
    EXPECT_GT(shapes[3], rtf.rfind("\\par"));
    EXPECT_GT(shapes[3], rtf.find("third"));
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end() - 1));
    // Places are relative to each item's own page.
    CRect page1;
    board.Page().GetPageRect(&page1, 1);
    EXPECT_EQ(tops[3], tops[2] + 20000 - 12000 - (page1.top - 200));
}

TEST(RtfExport, FailuresAreReported) {
    ExportBoard board;
    EXPECT_FALSE(board.Doc().ExportRtf(u"/nonexistent-folder/board.doc"));
    // The device takes no byte: the writing fails although the file opened.
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        EXPECT_FALSE(board.Doc().ExportRtf(u"/dev/full"));
    }
    CIkoDoc webPage;
    QTemporaryDir dir;
    EXPECT_FALSE(webPage.ExportRtf(PathIn(dir, "web.doc")));
    EXPECT_FALSE(webPage.ExportHtml(PathIn(dir, "web.htm"), u"web"));
    EXPECT_FALSE(webPage.ExportPdf(PathIn(dir, "web.pdf")));
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// ---- HTML -----------------------------------------------------------------------------------

namespace {

// The web page's text (the file is UTF-16 with a byte-order mark).
QString ReadHtml(const CString& path) {
    QFile file(path.ToQString());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 2 || bytes[0] != '\xff' || bytes[1] != '\xfe')
        return QString();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

QStringList Sources(const QString& html) {
    QStringList sources;
    static const QRegularExpression src(QStringLiteral("src=\"([^\"]*)\""));
    for (auto it = src.globalMatch(html); it.hasNext();)
        sources << it.next().captured(1);
    return sources;
}

} // namespace

TEST(HtmlExport, ARealHtmlParserReadsItAndThePicturesAreWhereTheSourcesPoint) {
    ExportBoard board;
    board.m_format = TextFormat(u"Times New Roman", 210, 0);
    board.Type(u" ∞ ◎");
    board.Flow();
    QTemporaryDir dir;
    const CString path = PathIn(dir, "board.htm");
    // The current folder plays no part.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QDir::rootPath()));
    const BOOL written = board.Doc().ExportHtml(path, u"<Board> & \"notes\"");
    QDir::setCurrent(previous);
    ASSERT_TRUE(written);
    QString output;
    EXPECT_EQ(RunReader(QStringLiteral("xmllint"),
                        {QStringLiteral("--html"), QStringLiteral("--noout"), path.ToQString()},
                        &output),
              0);
    EXPECT_EQ(output.toStdString(), "");

    const QString html = ReadHtml(path);
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(
        html.contains(QStringLiteral("<TITLE>&lt;Board&gt; &amp; &quot;notes&quot;</TITLE>")));
    // Text is escaped; an apostrophe in normal text stays.
    EXPECT_TRUE(html.contains(QStringLiteral("it's &lt;b&gt; &amp; more")));
    EXPECT_TRUE(html.contains(QStringLiteral("中文")));
    // Black text has no colour, the red run has its own.
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<span style='font-family:Times New Roman; font-size:12.00pt; color:#c80000'><b>Board")));
    // ∞ and ◎ are pictures, not text.
    EXPECT_FALSE(html.contains(QChar(0x221E)));
    EXPECT_FALSE(html.contains(QChar(0x25CE)));

    const QStringList sources = Sources(html);
    // The picture item, the table (no text form in the web page) and the two characters.
    EXPECT_EQ(sources.size(), 4);
    for (int i = 0; i < sources.size(); ++i) {
        EXPECT_EQ(sources[i],
                  QStringLiteral("./board.files/board%1.jpg").arg(i, 8, 10, QChar('0')));
        const QImage picture(QDir(dir.path()).filePath(sources[i]));
        EXPECT_FALSE(picture.isNull()) << sources[i].toStdString();
    }
}

TEST(HtmlExport, EmptyPage) {
    Board board;
    QTemporaryDir dir;
    const CString path = PathIn(dir, "empty.htm");
    ASSERT_TRUE(board.Doc().ExportHtml(path, u"empty"));
    EXPECT_EQ(ReadHtml(path).toStdString(),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n"
              "<HTML>\n<HEAD>\n"
              "<META  name=\"GENERATOR\" content=\"Vorna 4.0\">\n"
              "<META http-equiv=\"Content-Type\" content=\"text/html; charset=unicode\" >\n"
              "<TITLE>empty</TITLE></HEAD>\n<BODY>\n"
              "<TABLE border=0 width=615px>\n</TABLE></BODY>\n</HTML>\n");
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("empty.files"))).isDir());
}

TEST(HtmlExport, EachLineIsABlockAndOnlyAParagraphsFirstLineIsIndented) {
    Board board;
    board.Page().SetParagraphIndents(420, 0, 0);
    std::u16string text;
    for (int i = 0; i < 40; ++i)
        text += u"word ";
    board.Type(text);
    board.Flow();
    QTemporaryDir dir;
    const CString path = PathIn(dir, "lines.htm");
    ASSERT_TRUE(board.Doc().ExportHtml(path, u"lines"));
    const QString html = ReadHtml(path);
    static const QRegularExpression div(QStringLiteral("<DIV style='[^']*text-indent:(\\d+)px"));
    QStringList indents;
    for (auto it = div.globalMatch(html); it.hasNext();)
        indents << it.next().captured(1);
    ASSERT_GE(indents.size(), 2);
    EXPECT_EQ(indents[0], QStringLiteral("28"));
    for (int i = 1; i < indents.size(); ++i)
        EXPECT_EQ(indents[i], QStringLiteral("0"));
}

TEST(HtmlExport, OnlyPicturesOfAnEarlierExportOfTheSameNameAreDeleted) {
    Board board;
    board.Type(u"∞");
    board.Flow();
    QTemporaryDir dir;
    QDir folder(dir.path());
    ASSERT_TRUE(folder.mkdir(QStringLiteral("page.files")));
    const QStringList kept = {QStringLiteral("keep.jpg"), QStringLiteral("page0001.jpg"),
                              QStringLiteral("other00000003.jpg"),
                              QStringLiteral("page00000003.png"), QStringLiteral("notes.txt")};
    const QStringList earlier = {QStringLiteral("page00000000.jpg"),
                                 QStringLiteral("page00000007.jpg")};
    for (const QString& name : kept + earlier) {
        QFile file(folder.filePath(QStringLiteral("page.files/") + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("user data");
    }
    ASSERT_TRUE(board.Doc().ExportHtml(PathIn(dir, "page.htm"), u"page"));
    QDir pictures(folder.filePath(QStringLiteral("page.files")));
    for (const QString& name : kept)
        EXPECT_TRUE(pictures.exists(name)) << name.toStdString();
    EXPECT_FALSE(pictures.exists(QStringLiteral("page00000007.jpg")));
    // Picture 0 is this export's own.
    EXPECT_FALSE(QImage(pictures.filePath(QStringLiteral("page00000000.jpg"))).isNull());
}

TEST(HtmlExport, FailuresAreReported) {
    ExportBoard board;
    QTemporaryDir dir;
    // No extension, or no folder part: nothing is written.
    EXPECT_FALSE(board.Doc().ExportHtml(PathIn(dir, "noextension"), u"x"));
    EXPECT_FALSE(board.Doc().ExportHtml(u"relative.htm", u"x"));
    EXPECT_FALSE(board.Doc().ExportHtml(u"/nonexistent-folder/page.htm", u"x"));
    // The picture folder's name is taken by a file: the pictures cannot be written, and the
    // page that names them goes again; the user's file stays.
    QFile blocker(dir.filePath(QStringLiteral("blocked.files")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(board.Doc().ExportHtml(PathIn(dir, "blocked.htm"), u"blocked"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("blocked.htm"))));
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("blocked.files"))).isFile());
}

// A disk that fills up while the page and its pictures are written: the failed export leaves
// neither the page nor the picture folder it made, nor any picture in a folder that was there.
TEST(HtmlExport, AFailedExportRemovesWhatItCreated) {
    ExportBoard board;
    board.Type(u" ∞ ◎");
    board.Flow();
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("kept.files")));
    for (const char* name : {"new", "kept"}) {
        const CString path = PathIn(dir, (std::string(name) + ".htm").c_str());
        EXPECT_EQ(WithFileSizeLimit(600, [&] { return board.Doc().ExportHtml(path, u"full"); }),
                  FALSE)
            << name;
        EXPECT_FALSE(QFileInfo::exists(path.ToQString())) << name;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("kept.files")});
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("kept.files"))).isEmpty());
}

// The face is written into a style attribute: a plain name stays as it is, anything else
// becomes one CSS string, so a face cannot add a declaration of its own.
TEST(HtmlExport, AFontFaceStaysOneFontFamilyValue) {
    struct Case {
        const char16_t* face;
        const char16_t* value;
    };
    const Case cases[] = {
        {u"Times New Roman", u"Times New Roman"},
        {u"宋体", u"宋体"},
        {u"Arial-Bold_2", u"Arial-Bold_2"},
        {u"a;background:url(//example.test/x)", u"\"a;background:url(//example.test/x)\""},
        {u"x\"y\\z", u"\"x\\22 y\\5C z\""},
        {u"line\nbreak", u"\"line\\A break\""},
        {u"3D", u"\"3D\""},
        {u"two  spaces", u"\"two  spaces\""},
        {u"", u"\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CHtmlWriter::CssFontFamily(c.face).ToQString(), QString::fromUtf16(c.value));

    Board board;
    board.Type(u"text");
    // A face the peer set on the text.
    for (int i = 0; i + 1 < board.Count(); ++i)
        board.At(i)->ChangeFormat().m_strFace = u"a;background:url(//example.test/x)";
    board.Flow();
    QTemporaryDir dir;
    const CString path = PathIn(dir, "face.htm");
    ASSERT_TRUE(board.Doc().ExportHtml(path, u"face"));
    const QString html = ReadHtml(path);
    EXPECT_TRUE(html.contains(
        QStringLiteral("font-family:&quot;a;background:url(//example.test/x)&quot;; font-size:")))
        << html.toStdString();
}

// ---- PDF ------------------------------------------------------------------------------------

namespace {

// The mean difference of grey levels of two pictures of the same size.
double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    }
    return sum / (a.width() * static_cast<double>(a.height()));
}

int DarkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    return dark;
}

QStringList TempPictures() {
    return QDir(GetTempFolder().ToQString())
        .entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
}

} // namespace

TEST(PdfExport, PopplerReadsOnePagePerBoardPageAtThePaperSizeShowingOurRender) {
    ExportBoard board;
    board.PageBreak();
    board.Type(u"second page");
    board.Flow();
    ASSERT_EQ(board.Page().GetPageCount(), 2);
    QTemporaryDir dir;
    const CString path = PathIn(dir, "board.pdf");
    const QStringList picturesBefore = TempPictures();
    ASSERT_TRUE(board.Doc().ExportPdf(path));
    // The page pictures are gone again.
    EXPECT_EQ(TempPictures(), picturesBefore);

    QString info;
    ASSERT_EQ(RunReader(QStringLiteral("pdfinfo"), {path.ToQString()}, &info), 0)
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << info.toStdString();
    // 200 by 287 mm at 72 / 25.4 points per millimetre.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), 566.929, 0.01);
    EXPECT_NEAR(size.captured(2).toDouble(), 813.543, 0.01);

    QString output;
    const QString prefix = dir.filePath(QStringLiteral("render"));
    ASSERT_EQ(RunReader(QStringLiteral("pdftoppm"),
                        {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-png"),
                         path.ToQString(), prefix},
                        &output),
              0)
        << output.toStdString();
    CDC desktop;
    desktop.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
    for (int page = 0; page < 2; ++page) {
        const QImage rendered(QStringLiteral("%1-%2.png").arg(prefix).arg(page + 1));
        ASSERT_FALSE(rendered.isNull()) << page;
        const std::unique_ptr<CMemoryDC> ours = board.Doc().RenderPrintedPage(&desktop, page);
        ASSERT_NE(ours, nullptr);
        const QImage own = ours->GetBitmap()->Image().scaled(rendered.size(), Qt::IgnoreAspectRatio,
                                                             Qt::SmoothTransformation);
        // The same page: text and items where ours has them, up to scaling and JPEG.
        EXPECT_GT(DarkPixels(own), 50) << page;
        EXPECT_NEAR(DarkPixels(rendered), DarkPixels(own), DarkPixels(own) / 5) << page;
        EXPECT_LT(MeanDifference(rendered, own), 4.0) << page;
    }
    // Page 1 is not page 0: the comparison tells pages apart.
    const QImage first(QStringLiteral("%1-1.png").arg(prefix));
    const QImage second(QStringLiteral("%1-2.png").arg(prefix));
    EXPECT_GT(MeanDifference(first, second), 1.0);
}

// The page pictures are encoded on another thread while later pages render, and each goes into
// the document as soon as it is encoded: the file is still the one made page by page, each
// picture encoded and placed in page order.
TEST(PdfExport, TheFileEqualsOneMadePageByPageInOrder) {
    ExportBoard board;
    for (int page = 2; page <= 10; ++page) {
        board.PageBreak();
        board.Type(u"page " + std::u16string(page, u'#'));
    }
    board.Flow();
    ASSERT_EQ(board.Page().GetPageCount(), 10);
    QTemporaryDir dir;
    const CString path = PathIn(dir, "board.pdf");
    ASSERT_TRUE(board.Doc().ExportPdf(path));

    const CString serialPath = PathIn(dir, "serial.pdf");
    {
        CDC desktop;
        desktop.CreateDC(u"DISPLAY", nullptr, nullptr, nullptr);
        CPdfExport serial(serialPath);
        for (int page = 0; page < 10; ++page) {
            const std::unique_ptr<CMemoryDC> surface =
                board.Doc().RenderPrintedPage(&desktop, page);
            ASSERT_NE(surface, nullptr);
            QByteArray jpeg;
            ASSERT_TRUE(CImageFileWriter::EncodeJpeg(surface->GetBitmap(), &jpeg));
            ASSERT_TRUE(serial.AddJpegPage(200, 287, jpeg, page + 1));
        }
        ASSERT_TRUE(serial.Close());
    }
    const std::string written = ReadAll(path);
    EXPECT_GT(written.size(), 10000u);
    EXPECT_TRUE(written == ReadAll(serialPath));
}

TEST(PdfExport, AFailedExportLeavesNoFileAndNoPagePictures) {
    ExportBoard board;
    board.PageBreak();
    board.Type(u"second page");
    board.Flow();
    const QStringList picturesBefore = TempPictures();
    EXPECT_FALSE(board.Doc().ExportPdf(u"/nonexistent-folder/board.pdf"));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/nonexistent-folder/board.pdf")));
    EXPECT_EQ(TempPictures(), picturesBefore);

    // Page pictures cut short by a full disk: the parts written are deleted too.
    QTemporaryDir dir;
    const CString path = PathIn(dir, "board.pdf");
    EXPECT_EQ(WithFileSizeLimit(2000, [&] { return board.Doc().ExportPdf(path); }), FALSE);
    EXPECT_FALSE(QFileInfo::exists(path.ToQString()));
    EXPECT_EQ(TempPictures(), picturesBefore);
}
