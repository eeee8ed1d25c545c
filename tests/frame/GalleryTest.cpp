// The shape and symbol gallery: its groups and cells, the list's layout, clicks and drawing,
// and the pictures of the shape groups.
#include "FrameFixture.h"

#include "documents/pageset/WordPageSet.h"
#include "documents/views/IkoCat.h"
#include "frame/GalleryImages.h"
#include "frame/GraphItem.h"
#include "frame/WsGraphList.h"
#include "frame/WsGraphTree.h"
#include "objects/items/CreateTracker.h"
#include "objects/items/GroupItem.h"
#include "objects/shapes/OutlineShapes.h"
#include "objects/shapes/ShapeItem.h"

#include <QMouseEvent>

namespace {

using vzxtest::RecordingDoc;

// Drives the gallery from the tree to the armed creation. Selecting a group's node in CWsGraphTree
// makes CWsGraphList show that group; a click on the list is turned into a cell index, selects the
// cell and, with the operating right, arms the page's create tracker with a shape or a character
// outline. Show has to run before ClickList, because it chooses the group and fixes the width by
// which points become cells. Cell layout and picture strips are checked without a frame, and
// drawing is checked by reading pixels from a grabbed viewport.
COLORREF At(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// A zero firstFace marks a shape group. The tree test uses that flag to choose the root node, the
// child index and the total a row is added to, so a symbol row needs its face initial even if only
// its count matters.
struct GroupRow {
    const char16_t* root;
    const char16_t* caption;
    int count;
    // First and last cell: command id for shape groups; face initial and code for symbols.
    int first;
    int last;
    char firstFace;
    char lastFace;
};

// Rows stand in tree order, the six shape groups before the ten symbol groups. The tree test
// derives child positions from the row index, so a row in the wrong place fails even when its
// contents are right.
const GroupRow kGroups[] = {
    {u"基本图形", u"线条类", 9, 50001, 50009, 0, 0},
    {u"基本图形", u"基本形状", 25, 50021, 50045, 0, 0},
    {u"基本图形", u"箭头总汇", 32, 50061, 50092, 0, 0},
    {u"基本图形", u"多边形", 17, 50101, 50117, 0, 0},
    {u"基本图形", u"动作按钮", 24, 50161, 50184, 0, 0},
    {u"基本图形", u"流程图", 28, 50021, 50142, 0, 0},
    {u"常用图形", u"天气", 14, 0xD4, 0x7E, 'W', 'W'},
    {u"常用图形", u"日常用品", 42, 0xB0, 0xD1, 'W', 'W'},
    {u"常用图形", u"办公用品", 41, 0x21, 0xAD, 'w', 'W'},
    {u"常用图形", u"景物、标志", 34, 0x41, 0xF1, 'W', 'W'},
    {u"常用图形", u"星形、旗帜", 21, 0x4F, 0x64, 'w', 'W'},
    {u"常用图形", u"时间", 12, 0xB7, 0xC2, 'w', 'w'},
    {u"常用图形", u"手形、箭头", 39, 0x3F, 0xF8, 'w', 'w'},
    {u"常用图形", u"人物、动物", 12, 0x4A, 0xFF, 'w', 'W'},
    {u"常用图形", u"花边、按钮", 27, 0xCB, 0x3B, 'w', 'W'},
    {u"常用图形", u"其他", 71, 0x4D, 0x8F, 'w', 'W'},
};

// The capital W and the small w follow the spelling the cells store. Compare is case-sensitive, so
// changing the case here breaks the symbol checks.
CString Face(char initial) {
    return initial == 'W' ? CString(u"Webdings") : CString(u"wingdings");
}

// The ASSERT leaves only this helper, not the calling test, which carries on with its next check
// after a null cell.
void ExpectCell(const CGraphItem* cell, int value, char face) {
    ASSERT_NE(cell, nullptr);
    if (face == 0) {
        EXPECT_EQ(cell->m_nKind, CGraphItem::kindShape);
        EXPECT_EQ(cell->m_nCommandId, value);
        return;
    }
    EXPECT_EQ(cell->m_nKind, CGraphItem::kindSymbol);
    EXPECT_EQ(cell->m_nCode, value);
    EXPECT_EQ(cell->m_strFace.Compare(Face(face)), 0) << "face names are kept exactly";
}

class Gallery : public vzxtest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        m_ctrl.SetEnable(1);
        // 35101 toggles the side pane, which starts hidden, so running it once shows it. The right
        // is granted beforehand, and the tree and list are looked up afterwards.
        F()->OnCommand(35101);
        auto* cat = F()->GetCatView();
        m_tree = dynamic_cast<CWsGraphTree*>(cat->GetGallerySplitter()->widget(0));
        m_list = cat->GetGalleryList();
        ASSERT_NE(m_tree, nullptr);
        ASSERT_NE(m_list, nullptr);
    }
    // Selects a group's node and gives the list a 180 by 400 client area.
    CGraphGroup* Show(const char16_t* caption) {
        QTreeWidgetItem* node = m_tree->FindNode(QString::fromUtf16(caption));
        m_tree->setCurrentItem(node);
        // resize sets the outer size, so the frame is added for both sides to leave exactly 180
        // pixels inside. That gives 180 / 36 = 5 columns, which the click positions in the tests
        // below count on.
        const int frame = 2 * m_list->frameWidth();
        m_list->resize(180 + frame, 400 + frame);
        return CWsGraphTree::GroupOf(node);
    }
    void ClickList(int x, int y) {
        const QPointF local(x, y);
        QMouseEvent press(QEvent::MouseButtonPress, local, local, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers the press before it returns, so a test can read the selection on its
        // next line. The coordinates are those of the viewport, without the list's frame.
        QCoreApplication::sendEvent(m_list->viewport(), &press);
    }

    CWsGraphTree* m_tree = nullptr;
    CWsGraphList* m_list = nullptr;
};

TEST_F(Gallery, TreeHoldsEveryGroupWithItsCells) {
    ASSERT_EQ(m_tree->topLevelItemCount(), 2);
    EXPECT_EQ(m_tree->topLevelItem(0)->text(0), QString("基本图形"));
    EXPECT_EQ(m_tree->topLevelItem(1)->text(0), QString("常用图形"));
    EXPECT_EQ(m_tree->topLevelItem(0)->childCount(), 6);
    EXPECT_EQ(m_tree->topLevelItem(1)->childCount(), 10);
    int shapes = 0;
    int symbols = 0;
    int index = 0;
    for (const GroupRow& row : kGroups) {
        SCOPED_TRACE(QString::fromUtf16(row.caption).toStdString());
        const int root = row.firstFace == 0 ? 0 : 1;
        // Symbol groups start at row 6 of the table, so row 6 becomes child 0 of the second root
        // and row 11 becomes child 5.
        const int child = row.firstFace == 0 ? index : index - 6;
        QTreeWidgetItem* node = m_tree->topLevelItem(root)->child(child);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text(0), QString::fromUtf16(row.caption)) << "tree order";
        CGraphGroup* group = CWsGraphTree::GroupOf(node);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetCount(), row.count);
        int cw = 0;
        int ch = 0;
        group->GetCellSize(&cw, &ch);
        EXPECT_EQ(cw, 36);
        EXPECT_EQ(ch, 36);
        // The count together with both end cells reveals a group that has lost, gained or shifted
        // cells.
        ExpectCell(group->GetAt(0), row.first, row.firstFace);
        ExpectCell(group->GetAt(row.count - 1), row.last, row.lastFace);
        (row.firstFace == 0 ? shapes : symbols) += row.count;
        ++index;
    }
    // The sum of the shape rows: 9 + 25 + 32 + 17 + 24 + 28 = 135. Flowchart cells that reuse an
    // id from the basic shapes are counted again.
    EXPECT_EQ(shapes, 135);
    EXPECT_EQ(symbols, 313);
    // A root node carries no group, so callers of GroupOf have to expect null.
    EXPECT_EQ(CWsGraphTree::GroupOf(m_tree->topLevelItem(0)), nullptr);
}

TEST_F(Gallery, ShapeCellsKeepTheirImageAndTheFlowchartReusesSixIds) {
    CGraphGroup* flow = CWsGraphTree::GroupOf(m_tree->FindNode("流程图"));
    ASSERT_NE(flow, nullptr);
    // The six reused ids are 50021, 50025, 50024, 50022, 50029 and 50033; they belong to the basic
    // shapes and stand at positions 0 to 3, 12 and 25.
    const int expected[] = {50021, 50025, 50024, 50022, 50121, 50122, 50123, 50124, 50125, 50126,
                            50127, 50128, 50029, 50129, 50130, 50131, 50132, 50133, 50134, 50135,
                            50136, 50137, 50138, 50139, 50140, 50033, 50141, 50142};
    for (int i = 0; i < flow->GetCount(); ++i) {
        EXPECT_EQ(flow->GetAt(i)->m_nCommandId, expected[i]) << i;
        // The image index is the position within this group and does not follow from the command
        // id: the reused 50029 has image 12 here.
        EXPECT_EQ(flow->GetAt(i)->m_nImageIndex, i);
    }
    CGraphGroup* lines = CWsGraphTree::GroupOf(m_tree->FindNode("线条类"));
    // Cell order is not id order: 50006 comes fourth, ahead of 50004 and 50005.
    const int lineIds[] = {50001, 50002, 50003, 50006, 50004, 50005, 50007, 50008, 50009};
    for (int i = 0; i < lines->GetCount(); ++i)
        EXPECT_EQ(lines->GetAt(i)->m_nCommandId, lineIds[i]) << i;
    CGraphGroup* basic = CWsGraphTree::GroupOf(m_tree->FindNode("基本形状"));
    // Counting up from 50021 would put 50026 at position 5, but 50027 stands there and 50026 comes
    // at position 9.
    EXPECT_EQ(basic->GetAt(5)->m_nCommandId, 50027);
    EXPECT_EQ(basic->GetAt(9)->m_nCommandId, 50026);
    // Image indexes start again at zero in both groups, so a shared image list would give them the
    // same pictures.
    EXPECT_NE(basic->GetAt(0)->m_pImageList, lines->GetAt(0)->m_pImageList);
}

TEST(GalleryLayout, ColumnsRowsAndScrollSize) {
    CWsGraphList list;
    EXPECT_EQ(list.GetTotalSize(), CSize(1, 100)) << "nothing shown";
    CGraphGroup group;
    for (int i = 0; i < 14; ++i)
        group.Add(std::make_unique<CGraphItem>(CString(u"Webdings"), WORD(0xD4 + i),
                                               CGraphItem::kindSymbol));
    list.ShowGroup(&group);
    // Columns are width / 36, but at least one, and rows are rounded up. At 179 pixels there are 4
    // columns, so 14 cells need 4 rows; one pixel more gives 5 columns and 3 rows. A width of 20,
    // less than a cell, still gives one column.
    const struct {
        int width;
        int columns;
        int height;
    } rows[] = {{20, 1, 14 * 36}, {36, 1, 14 * 36}, {37, 1, 14 * 36}, {72, 2, 7 * 36},
                {179, 4, 4 * 36}, {180, 5, 3 * 36}, {215, 5, 3 * 36}, {216, 6, 3 * 36}};
    for (const auto& row : rows) {
        EXPECT_EQ(list.GetColumns(row.width), row.columns) << row.width;
        EXPECT_EQ(list.GetContentHeight(row.width), row.height) << row.width;
    }
    // With 5 columns, index 7 is row 1, column 2, hence left 72 and top 36. Right and bottom are
    // exclusive: x = 107 still hits cell 7, and x = 108 belongs to cell 8.
    EXPECT_EQ(list.GetCellRect(7, 180), CRect(72, 36, 108, 72));
    EXPECT_EQ(list.HitTestCell({72, 36}, 180), 7);
    EXPECT_EQ(list.HitTestCell({107, 71}, 180), 7);
    EXPECT_EQ(list.HitTestCell({108, 71}, 180), 8);
    // Column 150 / 36 = 4 and row 80 / 36 = 2 give index 14, one past the last cell, 13.
    EXPECT_EQ(list.HitTestCell({150, 80}, 180), -1) << "the empty part of the last row";
    EXPECT_EQ(list.HitTestCell({10, 108}, 180), -1) << "below the last row";
}

TEST_F(Gallery, SelectingAGroupShowsItAndARootChangesNothing) {
    CGraphGroup* weather = Show(u"天气");
    EXPECT_EQ(m_list->GetGroup(), weather);
    EXPECT_EQ(m_list->GetTotalSize(), CSize(1, 3 * 36));
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    EXPECT_EQ(m_list->GetGroup(), weather);
    ClickList(5, 5);
    EXPECT_EQ(m_list->GetSelectedIndex(), 0);
    Show(u"时间");
    EXPECT_EQ(m_list->GetSelectedIndex(), -1) << "another group clears the selection";
}

TEST_F(Gallery, ShapeCellClickSelectsAndArmsItsShapeForCreation) {
    Show(u"基本形状");
    ClickList(2 * 36 + 5, 36 + 5); // row 1, column 2: cell 7
    EXPECT_EQ(m_list->GetSelectedIndex(), 7);
    const CCreateTracker* tracker = F()->GetPageAttributes()->GetTracker();
    ASSERT_NE(tracker, nullptr) << "the insert command arms a creation";
    auto* shape = dynamic_cast<CShapeItem*>(tracker->GetItem());
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->m_nKind, 0x300A) << "cell 7 is the ellipse";
    m_list->ResetSelection();
    EXPECT_EQ(m_list->GetSelectedIndex(), -1);
}

TEST_F(Gallery, ClickOutsideTheCellsClearsTheSelectionAndThePage) {
    std::vector<UINT> log;
    // The document is replaced before the page set is fetched, because SetDocument deletes the
    // previous document and the test needs the page of the new one.
    F()->SetDocument(new RecordingDoc(&log));
    auto* pageSet = static_cast<CWordPageSet*>(F()->GetActivePageSet());
    auto item = std::make_unique<CGroupItem>(F()->GetDocument(), pageSet->GetItems());
    item->SetSelected(1);
    // The raw pointer is taken before Add receives ownership, so the item can still be examined
    // after the clicks.
    CBoardItem* selected = item.get();
    pageSet->GetItems()->Add(std::move(item));
    // Clears the active text first; otherwise the last check could pass without the click having
    // set anything.
    pageSet->GetPageAttributes()->SetActiveText(nullptr);

    Show(u"天气");
    ClickList(5, 5);
    ASSERT_EQ(m_list->GetSelectedIndex(), 0);
    ClickList(4 * 36 + 5, 2 * 36 + 5); // the empty part of the last row
    EXPECT_EQ(m_list->GetSelectedIndex(), -1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(selected->IsSelected());
    EXPECT_EQ(pageSet->GetPageAttributes()->GetActiveText(), pageSet)
        << "the caret goes back to the page text";
}

TEST_F(Gallery, SymbolCellArmsTheOutlineOfItsCharacterAndKeepsTheCaret) {
    Show(u"时间");
    ClickList(36 + 5, 5); // cell 1: wingdings 0xB8
    ASSERT_EQ(m_list->GetSelectedIndex(), 1);
    const CCreateTracker* tracker = F()->GetPageAttributes()->GetTracker();
    ASSERT_NE(tracker, nullptr);
    auto* outline = dynamic_cast<CShapeTextOutline*>(tracker->GetItem());
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->m_nKind, SHAPE_TEXT_OUTLINE);
    EXPECT_GT(outline->m_outline.GetCount(), 4) << "the character's outline is recorded";
    EXPECT_TRUE(outline->m_bMeasuring);
    EXPECT_EQ(F()->GetActivePageSet()->GetActiveTextBlock(), F()->GetActivePageSet())
        << "arming leaves the caret where the peer has it";
}

TEST_F(Gallery, WithoutTheOperatingRightAClickOnlyMarksTheCell) {
    auto* pageSet = static_cast<CWordPageSet*>(F()->GetActivePageSet());
    auto item = std::make_unique<CGroupItem>(F()->GetDocument(), pageSet->GetItems());
    // The item is selected so that a click which wrongly cleared the page's selection would be
    // noticed.
    item->SetSelected(1);
    CBoardItem* selected = item.get();
    pageSet->GetItems()->Add(std::move(item));
    Show(u"基本形状");
    m_ctrl.SetEnable(0);
    // Show stands at the end of the loop body, so the first pass clicks a basic shape and the
    // second a weather symbol.
    for (const int x : {5, 36 + 5}) { // a shape cell, then a symbol group's cell
        ClickList(x, 5);
        EXPECT_EQ(F()->GetPageAttributes()->GetTracker(), nullptr);
        EXPECT_TRUE(selected->IsSelected()) << "the page is the same as the peer's";
        Show(u"天气");
        m_ctrl.SetEnable(0);
    }
}

TEST_F(Gallery, CellsDrawTheirFrameInsideAndPicture) {
    Show(u"天气");
    ClickList(36 + 5, 5); // cell 1 selected
    const QImage image = m_list->viewport()->grab().toImage();
    // COLORREF keeps red in the low byte, so 0xF0DCD0 is red D0, green DC, blue F0. The frame is
    // two pixels wide: (0, 0) and (1, 1) have its colour, and (2, 2) is already the white inside.
    EXPECT_EQ(At(image, 0, 0), 0xF0DCD0u);
    EXPECT_EQ(At(image, 1, 1), 0xF0DCD0u);
    EXPECT_EQ(At(image, 2, 2), 0xFFFFFFu);
    EXPECT_EQ(At(image, 36, 0), 0x008080u) << "the selected cell";
    EXPECT_EQ(At(image, 4 * 36 + 10, 2 * 36 + 10), 0xFEFEFEu) << "no cell there";
    EXPECT_EQ(At(image, 10, 200), 0xFEFEFEu) << "below the content";
    int glyph = 0;
    // Pixels 2 to 33 are the 32 by 32 area inside the frame, so the frame's own colour does not
    // add to the count.
    for (int y = 2; y < 34; ++y) {
        for (int x = 2; x < 34; ++x)
            glyph += At(image, x, y) != 0xFFFFFFu;
    }
    EXPECT_GT(glyph, 20) << "the symbol is drawn";

    Show(u"多边形");
    const QImage shapes = m_list->viewport()->grab().toImage();
    int picture = 0;
    for (int y = 2; y < 34; ++y) {
        for (int x = 2; x < 34; ++x)
            picture += At(shapes, x, y) != 0xFFFFFFu;
    }
    EXPECT_GT(picture, 20) << "the triangle's picture";
    // The strip's background is 0xFEFEFE and the cell's is 0xFFFFFF. A picture copied without its
    // mask would leave 0xFEFEFE here.
    EXPECT_EQ(At(shapes, 2, 2), 0xFFFFFFu) << "the picture's mask colour is left out";
}

TEST(GalleryImages, EveryShapeCellHasAPicture) {
    const struct {
        UINT bitmap;
        int width;
    } strips[] = {{8204, 288}, {8197, 800}, {8196, 1024}, {8194, 544}, {8205, 768}, {8202, 896}};
    // Each width is the group's cell count times 32: 288 / 32 = 9 line shapes, 896 / 32 = 28
    // flowchart cells. A cell added to a group needs a wider strip as well.
    for (const auto& row : strips) {
        const QImage& strip = GetGalleryStrip(row.bitmap);
        ASSERT_EQ(strip.width(), row.width) << row.bitmap;
        ASSERT_EQ(strip.height(), 32);
        for (int cell = 0; cell < row.width / 32; ++cell) {
            int drawn = 0;
            for (int y = 0; y < 32; ++y) {
                for (int x = cell * 32; x < cell * 32 + 32; ++x)
                    drawn += (strip.pixel(x, y) & 0xFFFFFF) != 0xFEFEFE;
            }
            EXPECT_GT(drawn, 10) << row.bitmap << " cell " << cell;
        }
    }
    // An unknown bitmap id gives a null image, which callers can test for.
    EXPECT_TRUE(GetGalleryStrip(8000).isNull());
}

} // namespace
