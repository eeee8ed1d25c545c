// A board page's cut, copy and paste through the clipboard: the forms each selection writes,
// the order in which paste takes them, block placement, and pastes that fail or meet damaged
// data leaving the page and its undo list as they were.
#include "../BoardFixture.h"

#include "TestSupport.h"
#include "control/VornaZxCtrl.h"
#include "objects/boxes/TableItem.h"
#include "objects/gdi/FileUtils.h"
#include "objects/items/PageAttributes.h"
#include "objects/pictures/ImageFileWriter.h"
#include "objects/pictures/ImageItem.h"
#include "platform/Clipboard.h"
#include "platform/MemFile.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/tables/TableModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace {

using vzxtest::Board;

UINT Registered(const char16_t* name) {
    return RegisterClipboardFormat(name);
}

std::vector<BYTE> ClipboardBytes(UINT format) {
    CClipboard clipboard;
    std::vector<BYTE> bytes;
    clipboard.GetData(format, &bytes);
    return bytes;
}

void PutOnClipboard(QMimeData* data) {
    QGuiApplication::clipboard()->setMimeData(data);
}

std::u16string Text(Board& b) {
    return b.Page().GetText(0, b.Count() - 1).Str();
}

// A picture item of 40 x 20 pixels at the given place, selected.
CImageItem* AddPicture(Board& b, int x, int y) {
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const CString path = MakeTempPath() + u".png";
    EXPECT_TRUE(CImageFileWriter::SaveImage(image, path));
    auto item = std::make_unique<CImageItem>(&b.Doc(), b.Page().GetItems(), path, CString());
    DeleteFileForce(path);
    item->SetRect(x, y, x + 600, y + 300);
    item->SetSelected(1);
    CImageItem* added = item.get();
    b.Page().GetItems()->Add(std::move(item));
    b.Page().GetPageAttributes()->SetActiveText(nullptr);
    return added;
}

int UndoDepth(Board& b) {
    int depth = 0;
    // Each undo of a board page restores one step; count them without changing the page.
    while (b.Page().CanUndo()) {
        b.Page().Undo();
        ++depth;
    }
    for (int i = 0; i < depth; ++i)
        b.Page().Redo();
    return depth;
}

TEST(Clipboard, CopiedTextCarriesTheOwnFormUnicodeTextAndRtf) {
    Board source;
    source.Type(u"plain 中文\ntwo");
    source.Page().SetSelection(CTextPosition(0, source.Page().GetName()),
                               CTextPosition(12, source.Page().GetName()));
    ASSERT_TRUE(source.Page().CanCopy());
    ASSERT_TRUE(source.Page().Copy());
    EXPECT_FALSE(ClipboardBytes(Registered(u"IKOBOARD-REMOTE-TEXT")).empty());
    const std::vector<BYTE> unicode = ClipboardBytes(CF_UNICODETEXT);
    ASSERT_GE(unicode.size(), 2u);
    EXPECT_EQ(unicode[0], 'p');
    const std::vector<BYTE> rtf = ClipboardBytes(Registered(u"Rich Text Format"));
    const std::string rtfText(rtf.begin(), rtf.end());
    EXPECT_EQ(rtfText.rfind("{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052\r\n", 0),
              0u);
    EXPECT_NE(rtfText.find("\\paperw11338\\paperh16270\\margl1133"), std::string::npos);

    // Another page pastes the own form, which comes first.
    Board target;
    ASSERT_TRUE(target.Page().CanPaste());
    ASSERT_TRUE(target.Page().Paste());
    EXPECT_EQ(Text(target), u"plain 中文\ntwo");
}

TEST(Clipboard, PasteTakesTheFirstFormAndStopsAtAFailedPrecondition) {
    Board b;
    auto* data = new QMimeData;
    data->setText(QStringLiteral("text"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    data->setImageData(image);
    PutOnClipboard(data);
    // No text block holds the caret: the text cannot go in, and the bitmap below it is not
    // tried either.
    b.Page().GetPageAttributes()->SetActiveText(nullptr);
    EXPECT_FALSE(b.Page().CanPaste());
    EXPECT_FALSE(b.Page().Paste());
    EXPECT_EQ(b.Page().GetItems()->GetCount(), 0);

    // The bitmap alone pastes as a picture.
    auto* bitmap = new QMimeData;
    bitmap->setImageData(image);
    PutOnClipboard(bitmap);
    EXPECT_TRUE(b.Page().CanPaste());
    EXPECT_TRUE(b.Page().Paste());
    ASSERT_EQ(b.Page().GetItems()->GetCount(), 1);
    EXPECT_TRUE(b.Page().GetItems()->GetAt(0)->IsImage());
}

TEST(Clipboard, TextFromOtherProgramsPastesAsParagraphsInChunks) {
    // 25000 characters: three chunks, with a CR LF pair where the first chunk would end.
    std::u16string text(25000, u'x');
    text[10200] = u'\r';
    text[10201] = u'\n';
    auto* data = new QMimeData;
    data->setText(QString::fromStdU16String(text));
    PutOnClipboard(data);
    Board b;
    ASSERT_TRUE(b.Page().Paste());
    std::u16string expected = text;
    expected.replace(10200, 2, u"\n");
    EXPECT_EQ(Text(b), expected);

    // Code page 936 text alone.
    auto* ansi = new QMimeData;
    ansi->setData(CClipboard::MimeTypeOf(CF_TEXT), QByteArray("a\xC4\xE3\r\nb"));
    PutOnClipboard(ansi);
    Board c;
    ASSERT_TRUE(c.Page().Paste());
    EXPECT_EQ(Text(c), u"a你\nb");
}

TEST(Clipboard, ABlockPastedAgainStepsOnUntilItLeavesTheCanvas) {
    Board b;
    CImageItem* picture = AddPicture(b, 3000, 4000);
    ASSERT_TRUE(b.Page().Copy());
    EXPECT_FALSE(ClipboardBytes(Registered(u"IKOBOARD-REMOTE-BLOCK")).empty());
    // The metafile: header record, the picture's record, the end record.
    const std::vector<BYTE> emf = ClipboardBytes(CF_ENHMETAFILE);
    ASSERT_GT(emf.size(), 108u);
    const auto u32 = [&emf](size_t at) {
        return static_cast<DWORD>(emf[at] | emf[at + 1] << 8 | emf[at + 2] << 16 |
                                  static_cast<DWORD>(emf[at + 3]) << 24);
    };
    EXPECT_EQ(u32(0), 1u);
    EXPECT_EQ(u32(40), 0x464D4520u);
    EXPECT_EQ(u32(48), emf.size());
    EXPECT_EQ(u32(52), 3u);
    EXPECT_EQ(u32(emf.size() - 20), 14u);
    // The same picture as PNG, which most programs of the desktop paste: the picture's 40 x 20
    // pixels with the border around them.
    const QImage png = QImage::fromData(
        QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")), "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(static_cast<int>(u32(16) - u32(8) + 1),
                                static_cast<int>(u32(20) - u32(12) + 1)));
    const QColor middle = png.pixelColor(png.width() / 2, png.height() / 2);
    EXPECT_LT(middle.red() + middle.green(), 16) << "the picture (a JPEG inside) is blue";
    EXPECT_GT(middle.blue(), 240);
    EXPECT_EQ(png.pixelColor(0, 0), QColor(Qt::white));

    const CRect original = picture->GetRect();
    // The copy is pasted with the original still selected: below it, centred.
    ASSERT_TRUE(b.Page().Paste());
    ASSERT_EQ(b.Page().GetItems()->GetCount(), 2);
    const CRect first = b.Page().GetItems()->GetAt(1)->GetRect();
    EXPECT_EQ(first.top, original.bottom + 105);
    // The same copy again: 200 twips right of and below the first.
    ASSERT_TRUE(b.Page().Paste());
    const CRect second = b.Page().GetItems()->GetAt(2)->GetRect();
    EXPECT_EQ(second.left, first.left + 200);
    EXPECT_EQ(second.top, first.top + 200);
    // Only the newest paste is selected.
    EXPECT_EQ(b.Page().GetItems()->GetSelectedCount(), 1);
    // Far enough on, the step would leave the canvas: the block lands 400 twips inside the
    // view's top-left corner (no view: the page's corner).
    b.Page().GetPageAttributes()->m_szPasteOffset = CSize(0, 0x3000000);
    ASSERT_TRUE(b.Page().Paste());
    const CRect third = b.Page().GetItems()->GetAt(3)->GetRect();
    EXPECT_EQ(third.TopLeft(), CPoint(400, 400));
}

TEST(Clipboard, BlocksKeepTheirPlaceOnAnotherPageOfTheSameSize) {
    Board source;
    AddPicture(source, 2500, 1500);
    AddPicture(source, 5000, 2500);
    ASSERT_TRUE(source.Page().Copy());
    Board target;
    // With an item selected on the target and a new copy from another page of the same size
    // the items keep their coordinates.
    AddPicture(target, 100, 100);
    ASSERT_TRUE(target.Page().Paste());
    ASSERT_EQ(target.Page().GetItems()->GetCount(), 3);
    EXPECT_EQ(target.Page().GetItems()->GetAt(1)->GetRect().TopLeft(), CPoint(2500, 1500));
    EXPECT_EQ(target.Page().GetItems()->GetAt(2)->GetRect().TopLeft(), CPoint(5000, 2500));
    // With nothing selected, centred horizontally and 105 twips below the caret's line.
    Board empty;
    empty.Type(u"line");
    empty.Flow();
    const CInlineElement* line = empty.At(empty.Count() - 1);
    const int lineBottom = line->GetY() + line->m_nHeight;
    ASSERT_TRUE(empty.Page().Paste());
    CSize canvas;
    empty.Page().GetTotalSize(&canvas);
    const CRect a = empty.Page().GetItems()->GetAt(0)->GetRect();
    const int blockWidth = 5000 + 600 - 2500;
    EXPECT_EQ(a.left, (canvas.cx - blockWidth) / 2);
    EXPECT_EQ(a.top, lineBottom + 105);
}

TEST(Clipboard, TablesCopyWholeOrAsCellUnits) {
    Board b;
    auto table = std::make_unique<CTableItem>(&b.Doc(), b.Page().GetItems());
    table->GetModel()->Build(4, 4, nullptr);
    table->TakeModelSize();
    table->SetRect(2000, 2000, 2000 + table->GetSize().cx, 2000 + table->GetSize().cy);
    table->SetSelected(1);
    CTableItem* item = table.get();
    b.Page().GetItems()->Add(std::move(table));
    // Three rows across all four columns: a unit of kind 2.
    item->GetModel()->SetSelection(CCellPos(2, 3), CCellPos(0, 0));
    ASSERT_TRUE(b.Page().Copy());
    const std::vector<BYTE> unit = ClipboardBytes(Registered(u"IKOBOARD-REMOTE-UNIT"));
    ASSERT_GE(unit.size(), 9u);
    EXPECT_EQ(unit[0], 2);
    EXPECT_EQ(vzxtest::Bytes(unit.begin() + 1, unit.begin() + 9),
              vzxtest::Cat({vzxtest::Le32(3), vzxtest::Le32(4)}));
    EXPECT_FALSE(ClipboardBytes(Registered(u"Rich Text Format")).empty());
    // The whole table copies as a block and pastes as one table with all cells selected.
    item->GetModel()->SetSelection(CCellPos(3, 3), CCellPos(0, 0));
    ASSERT_TRUE(b.Page().Copy());
    Board target;
    ASSERT_TRUE(target.Page().Paste());
    ASSERT_EQ(target.Page().GetItems()->GetCount(), 1);
    auto* pasted = dynamic_cast<CTableItem*>(target.Page().GetItems()->GetAt(0));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->GetModel()->GetSelectionStart(), CCellPos(0, 0));
    EXPECT_EQ(pasted->GetModel()->GetSelectionEnd(), CCellPos(3, 3));
}

TEST(Clipboard, DamagedDataPasteNothingAndLeaveTheUndoListAlone) {
    Board b;
    b.Type(u"keep this");
    b.Page().SaveUndo();
    b.Page().SetSelection(CTextPosition(0, b.Page().GetName()),
                          CTextPosition(4, b.Page().GetName()));
    const int depth = UndoDepth(b);
    const std::vector<BYTE> junk = {0x05, 0, 0, 0, 0xFF, 0xFF, 0x01};
    EXPECT_FALSE(b.Page().PasteBlockData(junk.data(), static_cast<int>(junk.size())));
    EXPECT_FALSE(b.Page().PasteTextNativeData(junk.data(), static_cast<int>(junk.size())));
    const std::string badRtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 half{\\pict\\pngblip 89";
    EXPECT_FALSE(b.Page().PasteRtfData(reinterpret_cast<const BYTE*>(badRtf.data()),
                                       static_cast<int>(badRtf.size())));
    EXPECT_EQ(Text(b), u"keep this");
    EXPECT_TRUE(b.Page().HasSelection());
    EXPECT_EQ(UndoDepth(b), depth);
    EXPECT_EQ(b.Page().GetItems()->GetCount(), 0);
}

// A paste into a text box that fails after it took the box's selection away gives the box its
// text back, as it does for the page text.
TEST(Clipboard, AFailedPasteIntoATextBoxGivesItsTextBack) {
    Board b;
    CTextBlock* text = vzxtest::AddTextBox(b.Doc(), u"keep it")->GetText();
    b.Page().GetPageAttributes()->SetActiveText(text);
    text->SetSelection(CTextPosition(0, text->GetName()), CTextPosition(5, text->GetName()));
    const int depth = UndoDepth(b);

    const std::string badRtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 half{\\pict\\pngblip 89";
    EXPECT_FALSE(b.Page().PasteRtfData(reinterpret_cast<const BYTE*>(badRtf.data()),
                                       static_cast<int>(badRtf.size())));
    ASSERT_EQ(b.Page().GetItems()->GetCount(), 1);
    const CTextBlock* kept = static_cast<CTextBoxItem*>(b.Page().GetItems()->GetAt(0))->GetText();
    EXPECT_EQ(kept->GetText(0, kept->GetCount() - 1).Str(), u"keep it");
    EXPECT_EQ(UndoDepth(b), depth);
}

TEST(Clipboard, RtfPastesAtTheCaretInOneUndoStep) {
    Board b;
    b.Type(u"<>");
    b.Page().SetCaret(CTextPosition(1, b.Page().GetName()));
    const int depth = UndoDepth(b);
    const std::string rtf = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\b in}";
    // The text ends at its first zero byte.
    std::string withZero = rtf + std::string(1, '\0') + "garbage";
    ASSERT_TRUE(b.Page().PasteRtfData(reinterpret_cast<const BYTE*>(withZero.data()),
                                      static_cast<int>(withZero.size())));
    EXPECT_EQ(Text(b), u"<in>");
    EXPECT_EQ(b.At(1)->GetFormat().m_bBold, 1);
    EXPECT_EQ(UndoDepth(b), depth + 1);
    b.Page().Undo();
    EXPECT_EQ(Text(b), u"<>");
}

// RTF with paragraph breaks pasted into an empty paragraph after the first: the page is laid
// out as from the start, and no "内容溢出!" box shows for the new paragraphs, which have no
// places yet.
TEST(Clipboard, RtfParagraphsPastedIntoALaterParagraphShowNoOverflow) {
    CVornaZxCtrl ctrl;
    ASSERT_EQ(ctrl.OnCreate(), 0);
    ctrl.SetEnable(1);
    std::vector<CString> boxes;
    ctrl.SetMessageBoxHandler([&boxes](const CString& text) { boxes.push_back(text); });
    auto* page = dynamic_cast<CWordPageSet*>(ctrl.GetBoardPageSet());
    ASSERT_TRUE(page);
    page->InsertText(u"Hello world\r", u"Times New Roman", u"SimSun", CCharFormat());
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 one\\par two\\par}";
    ASSERT_TRUE(page->PasteRtfData(reinterpret_cast<const BYTE*>(rtf.data()),
                                   static_cast<int>(rtf.size())));
    EXPECT_TRUE(boxes.empty()) << (boxes.empty() ? CString() : boxes[0]).ToQString().toStdString();
    EXPECT_EQ(page->GetText(0, page->GetCount() - 1).Str(), u"Hello world\none\ntwo\n");

    std::vector<CPoint> places;
    for (int i = 0; i < page->GetCount(); ++i)
        places.emplace_back(page->GetElement(i)->m_x, page->GetElement(i)->GetY());
    page->ClearRegions();
    page->Reflow();
    page->Layout(TRUE);
    for (int i = 0; i < page->GetCount(); ++i)
        EXPECT_EQ(places[static_cast<size_t>(i)],
                  CPoint(page->GetElement(i)->m_x, page->GetElement(i)->GetY()))
            << i;
}

TEST(Clipboard, CutCopiesAndDeletesButItsReplayOnlyDeletes) {
    Board b;
    b.Type(u"cut me");
    b.Page().SetSelection(CTextPosition(0, b.Page().GetName()),
                          CTextPosition(4, b.Page().GetName()));
    ASSERT_TRUE(b.Page().Cut());
    EXPECT_EQ(Text(b), u"me");
    EXPECT_EQ(ClipboardBytes(CF_UNICODETEXT)[0], 'c');

    // The peer's replay: the same deletion, its clipboard untouched.
    auto* data = new QMimeData;
    data->setText(QStringLiteral("mine"));
    PutOnClipboard(data);
    Board peer;
    peer.Type(u"cut me");
    peer.Page().SetSelection(CTextPosition(0, peer.Page().GetName()),
                             CTextPosition(4, peer.Page().GetName()));
    peer.Page().ReplayCut();
    EXPECT_EQ(Text(peer), u"me");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("mine"));
}

TEST(Clipboard, NothingSelectedCopiesNothing) {
    Board b;
    b.Type(u"text");
    EXPECT_FALSE(b.Page().CanCopy());
    EXPECT_FALSE(b.Page().CanCut());
    EXPECT_FALSE(b.Page().Cut());
}

// A copy or an export runs on one side only and must leave that side's page as it was: the
// paragraph marks that have no format of their own yet (a new mark takes the next one's at its
// first lookup) stay so, or the two sides' pages differ and a later format change reaches the
// marks on one side only.
TEST(Clipboard, CopiesAndExportsLeaveMarksWithoutAFormatAsTheyWere) {
    QTemporaryDir dir;
    const CString folder = CString::FromQString(dir.path()) + u"/";
    const std::vector<std::pair<const char*, std::function<bool(Board&)>>> reads = {
        {"copy", [](Board& b) { return b.Page().Copy() != FALSE; }},
        {"RTF export", [&](Board& b) { return b.Doc().ExportRtf(folder + u"board.rtf") != FALSE; }},
        {"HTML export",
         [&](Board& b) { return b.Doc().ExportHtml(folder + u"board.htm", u"board") != FALSE; }},
    };
    for (const auto& [what, read] : reads) {
        Board b;
        b.Type(u"one\ntwo\nthree");
        auto* mark = static_cast<CParagraphMark*>(b.At(3));
        ASSERT_EQ(mark->GetKind(), kElemParagraph);
        mark->SetParaFormat(CParaFormat());
        b.Page().SelectAll();
        const auto stored = [&b] {
            return vzxtest::StoreBytes([&](CArchive& ar) { b.Page().Store(ar, 2); });
        };
        const vzxtest::Bytes before = stored();
        ASSERT_TRUE(read(b)) << what;
        EXPECT_EQ(stored(), before) << what;
        EXPECT_EQ(mark->GetParaFormat().m_nAlign, 0) << what;
    }
}

} // namespace
