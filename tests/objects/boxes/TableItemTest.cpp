// The table item: its stored form, hit codes and presses, copy, paste and delete of cell
// ranges, the size that follows its table, its drawing of handles and rubber band.
#include "../shapes/PageFixture.h"
#include "FailedLoad.h"
#include "TestCanvas.h"
#include "TestSupport.h"

#include "objects/boxes/TableItem.h"
#include "objects/items/HitCodes.h"
#include "objects/items/ItemFactory.h"
#include "objects/items/PageAttributes.h"
#include "objects/items/PointList.h"
#include "richtext/elements/InlineElement.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <gtest/gtest.h>

using namespace vzxtest;

namespace {

// A 3 x 3 table item at (1000, 2000) on the page, added to the page's list.
CTableItem* AddTable(TestDoc& doc, int rows = 3, int columns = 3) {
    // The item is built in three steps: first the model gets its rows and columns, then the
    // rectangle is sized from the model's own width and height, then the list takes ownership.
    // Setting the rectangle before Build would read the size of the model the item starts with,
    // not of the table asked for.
    auto item = std::make_unique<CTableItem>(&doc, &doc.List());
    item->GetModel()->Build(rows, columns, nullptr);
    item->SetRect(1000, 2000, 1000 + item->GetModel()->GetWidth(),
                  2000 + item->GetModel()->GetHeight());
    // The plain pointer is taken before the move empties the unique_ptr. The list owns the item
    // from then on, so callers must not delete it, and it is valid until the list removes it.
    CTableItem* raw = item.get();
    doc.List().Add(std::move(item));
    return raw;
}

// Inserts the text at the cell's caret in the cell's current format. Relayout follows because the
// tests read cell and element positions, which have to match the new text.
void Type(CTableModel* table, int row, int column, const char16_t* text) {
    CTableCell* cell = table->GetCellAt(row, column);
    cell->InsertText(text, cell->GetCharFormat(), u"SimSun", u"Times New Roman");
    cell->SetCaret(cell->GetCaret());
    table->Relayout(FALSE);
}

std::u16string TextOf(const CTableCell* cell) {
    return std::u16string(cell->GetText(0, cell->GetCount()).Str());
}

// Where a cell of the item lies on the page: its centre in page twips.
CPoint CellCentre(CTableItem* item, int row, int column) {
    // Cell positions count from the table's top-left corner, so the item's origin is added to get
    // a page point that HitTest and the mouse methods accept.
    const CTableCell* cell = item->GetModel()->GetCellAt(row, column);
    return CPoint(item->GetOrigin().x + cell->m_x + cell->m_nWidth / 2,
                  item->GetOrigin().y + cell->m_y + cell->m_nHeight / 2);
}

// The page window's share of a press: hit-test, remember the code, press.
int Press(TestDoc& doc, CTableItem* item, CPoint at) {
    // The code is kept in the page attributes because the later move and release calls in a test
    // pass m_nHitCode back in. OnLButtonDown gets the same variable by pointer, so the value
    // returned is the one it leaves there.
    int code = 0;
    item->HitTest(at.x, at.y, &code);
    doc.Attrs().m_nHitCode = code;
    item->OnLButtonDown(at.x, at.y, &code);
    return code;
}

// Stands in for the properties dialog: it answers with fixed values and TRUE, as if the user had
// accepted, and keeps the title so that a test can see what the item asked for.
class PropertiesDoc : public TestDoc {
public:
    BOOL EditTableProperties(CString title, BYTE* wrap, CString* caption) override {
        m_title = title;
        *wrap = 2;
        *caption = u"表 1";
        return TRUE;
    }
    CString m_title;
};

} // namespace

TEST(TableItem, FactoryMakesATableThatAlwaysHasItsModel) {
    TestDoc doc;
    // The list is passed in, but the item is not added to it; the unique_ptr stays the owner until
    // the test ends.
    std::unique_ptr<CBoardItem> item = CreateBoardItem(CBoardItem::typeTable, &doc.List());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetType(), 21);
    EXPECT_TRUE(item->IsTable());
    EXPECT_EQ(item->GetLayer(), 8);
    EXPECT_EQ(item->GetWrap(), 0);
    auto* table = static_cast<CTableItem*>(item.get());
    ASSERT_TRUE(table->GetModel());
    EXPECT_EQ(table->GetModel()->GetRowCount(), 1);
    EXPECT_EQ(table->GetSize(), CSize(1110, 610));
    EXPECT_EQ(table->GetModel()->GetParentObject(), table);
    // Handing over a null model must not leave the item without one: GetModel still returns a
    // table afterwards, so callers can use it without a null check.
    table->SetModel(nullptr);
    EXPECT_TRUE(table->GetModel());
}

TEST(TableItem, StoredInAPageListAndLoadedBack) {
    TestDoc doc;
    CTableItem* item = AddTable(doc, 2, 3);
    Type(item->GetModel(), 1, 2, u"cell");
    item->SetCaption(u"表格一", FALSE);
    // A stored list holds a 32-bit item count and then, per item, a 16-bit type code and the
    // record. Here that is 1, then 21, the code GetType gives for a table.
    const Bytes bytes = StoreBytes([&](CArchive& ar) { doc.List().Store(ar, 2); });
    // The item's record is followed directly by its table's.
    const Bytes record = StoreBytes([&](CArchive& ar) { item->CBoardItem::Store(ar, 2); });
    // The expected bytes are put together from two separate calls. The qualified CBoardItem::Store
    // above bypasses the table item's own Store, so it yields the base record alone, and the model
    // adds the second half.
    const Bytes table = StoreBytes([&](CArchive& ar) { item->GetModel()->Store(ar, 2); });
    EXPECT_EQ(Hex(bytes), Hex(Cat({Le32(1), Le16(21), record, table})));

    // Loading goes into a second document, so the caption, columns and cell text found there can
    // have come from the bytes alone.
    TestDoc other;
    LoadBytes(bytes, [&](CArchive& ar) { other.List().Load(ar, 2); });
    ASSERT_EQ(other.List().GetCount(), 1);
    auto* loaded = static_cast<CTableItem*>(other.List().GetAt(0));
    EXPECT_EQ(loaded->GetId(), item->GetId());
    EXPECT_EQ(loaded->GetCaption(), u"表格一");
    EXPECT_EQ(loaded->GetModel()->GetColumnCount(), 3);
    EXPECT_EQ(TextOf(loaded->GetModel()->GetCellAt(1, 2)), u"cell");
}

TEST(TableItem, FailedLoadLeavesTheItemAsItWas) {
    TestDoc doc;
    CTableItem* source = AddTable(doc, 2, 2);
    // An origin other than the target's (1000, 2000) makes a half-applied load visible: if the
    // item's record took effect before the table part failed, the target would sit at (77, 88).
    source->SetOrigin(CPoint(77, 88));
    const Bytes bytes = StoreBytes([&](CArchive& ar) { source->Store(ar, 2); });
    CTableItem* target = AddTable(doc, 3, 3);
    const CString id = target->GetId();
    // The pointer itself is compared later, not just the row count. A failed load has to keep the
    // same model object, since cells and selections refer to it.
    const CTableModel* model = target->GetModel();
    // Damaged in the table part: the item's own record was good.
    const Bytes damaged(bytes.begin(), bytes.end() - 5);
    EXPECT_EQ(LoadFailure(damaged, [&](CArchive& ar) { target->Load(ar, 2); }),
              CArchiveException::endOfFile);
    EXPECT_EQ(target->GetId(), id);
    EXPECT_EQ(target->GetOrigin(), CPoint(1000, 2000));
    EXPECT_EQ(target->GetModel(), model);
    EXPECT_EQ(target->GetModel()->GetRowCount(), 3);
    // The same target then takes the undamaged bytes, which shows that the failed attempt left it
    // fit for use: it moves to (77, 88) and goes from 3 rows to 2.
    LoadBytes(bytes, [&](CArchive& ar) { target->Load(ar, 2); });
    EXPECT_EQ(target->GetOrigin(), CPoint(77, 88));
    EXPECT_EQ(target->GetModel()->GetRowCount(), 2);
}

TEST(TableItem, EveryTruncatedOrCorruptedRecordChangesNothing) {
    TestDoc doc;
    CTableItem* source = AddTable(doc, 1, 2);
    source->SetCaption(u"c", FALSE);
    const Bytes golden = StoreBytes([&](CArchive& ar) { source->Store(ar, 1); });
    // The form bundles how to make a target, load it and store it. The target has 2 rows and 1
    // column at (5, 6) while the golden record has 1 row and 2 columns and a caption, so a partly
    // applied record would show in the target's stored bytes.
    StoredForm<CTableItem> form{[&] {
                                    auto item = std::make_unique<CTableItem>(&doc, &doc.List());
                                    item->GetModel()->Build(2, 1, nullptr);
                                    item->SetOrigin(CPoint(5, 6));
                                    return item;
                                },
                                [](CTableItem& t, CArchive& ar) { t.Load(ar, 1); },
                                [](CTableItem& t, CArchive& ar) { t.Store(ar, 1); }};
    ExpectFailedLoadsChangeNothing(form, golden);
}

TEST(TableItem, HitCodes) {
    TestDoc doc;
    CTableItem* item = AddTable(doc);
    // The points are page twips around a table at (1000, 2000). The third case lies one twip
    // beyond the 80 of the move mark and must miss. Further in, x 50 is the left strip, 300 is
    // inside the first cell, and 20 to the right of the column line at 1005 still counts as the
    // line.
    const struct {
        int x, y, code;
        bool hit;
    } cases[] = {
        // Within 80 of the top-left corner, even outside the table: the move mark.
        {1000 - 80, 2000 - 80, HitCode::tableMove, true},
        {1000 + 80, 2000 + 10, HitCode::tableMove, true},
        {1000 - 81, 2000, HitCode::none, false},
        {1000 + 50, 2000 + 300, HitCode::tableLeftStrip, true},
        {1000 + 300, 2000 + 300, HitCode::tableCell, true},
        {1000 + 1005 + 20, 2000 + 300, HitCode::tableColumnLine, true},
        {5000, 5000, HitCode::none, false},
    };
    for (const auto& c : cases) {
        // Starting from -1 catches a HitTest that leaves the code untouched on a miss: the
        // expected value there is HitCode::none, so the method has to write it.
        int code = -1;
        CBoardObject* hit = item->HitTest(c.x, c.y, &code);
        EXPECT_EQ(code, c.code) << c.x << "," << c.y;
        EXPECT_EQ(hit == item, c.hit) << c.x << "," << c.y;
    }
}

TEST(TableItem, PressesSelectTheTableOrItsCells) {
    TestDoc doc;
    CPageAttributes& attrs = doc.Attrs();
    CTableItem* other = AddTable(doc, 1, 1);
    // The second table is moved clear of the tested one and selected, so that each press below can
    // be seen to take the selection away from it.
    other->SetRect(0, 0, 100, 100);
    other->SetSelected(1);
    CTableItem* item = AddTable(doc);
    CTableModel* table = item->GetModel();

    // A press in a cell selects the item alone and makes the cell the active text.
    EXPECT_EQ(Press(doc, item, CellCentre(item, 1, 2)), HitCode::tableCell);
    EXPECT_EQ(item->IsSelected(), 1);
    EXPECT_EQ(other->IsSelected(), 0);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(1, 2));
    EXPECT_EQ(attrs.GetActiveText(), table->GetCellAt(1, 2));
    EXPECT_TRUE(item->IsEditingText());
    EXPECT_TRUE(item->AcceptsKeyboard());
    // A drag into the next cell selects both; the release clears the active text.
    const CPoint next = CellCentre(item, 2, 2);
    item->OnMouseMove(next.x, next.y, attrs.m_nHitCode);
    item->OnLButtonUp(next.x, next.y, attrs.m_nHitCode);
    // m_cellStart follows the pointer while m_cellEnd keeps the pressed cell. Pressing in (1, 2)
    // and dragging down to (2, 2) therefore gives a start that lies after the end, and code that
    // reads the range must accept either order.
    EXPECT_EQ(attrs.m_cellStart, CCellPos(2, 2));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(1, 2));
    EXPECT_EQ(attrs.GetActiveText(), nullptr);
    EXPECT_FALSE(item->IsEditingText());

    // The move mark selects the whole table and starts a move.
    other->SetSelected(1);
    // (960, 1960) is 40 outside the corner both ways, within the mark's 80. The selection then
    // spans the 3 x 3 table from (0, 0) to (2, 2).
    EXPECT_EQ(Press(doc, item, CPoint(960, 1960)), HitCode::tableMove);
    EXPECT_EQ(attrs.m_cellStart, CCellPos(0, 0));
    EXPECT_EQ(attrs.m_cellEnd, CCellPos(2, 2));
    EXPECT_EQ(other->IsSelected(), 0);
    // The item moves by the pointer's travel, not to the pointer: from (960, 1960) to (1060, 2000)
    // is 100 across and 40 down, which takes the origin from (1000, 2000) to (1100, 2040).
    item->OnMouseMove(1060, 2000, HitCode::tableMove);
    EXPECT_EQ(item->GetOrigin(), CPoint(1100, 2040));
    // Outside any zone the item takes no press.
    int none = HitCode::none;
    EXPECT_EQ(item->OnLButtonDown(0, 0, &none), 0);
}

TEST(TableItem, DraggedColumnLineResizesTheItemAndItsCaption) {
    TestDoc doc;
    CPageAttributes& attrs = doc.Attrs();
    CTableItem* item = AddTable(doc, 2, 2);
    item->SetCaption(u"图", FALSE);
    const int before = item->GetSize().cx;
    const CPoint line(1000 + 1005 + 10, 2000 + 300);
    EXPECT_EQ(Press(doc, item, line), HitCode::tableColumnLine);
    // The Press helper does not set the mouse-down flag, so the test sets it by hand before the
    // drag.
    attrs.m_bMouseDown = 1;
    item->OnMouseMove(line.x + 200, line.y, HitCode::tableColumnLine);
    EXPECT_EQ(attrs.m_ptLast, CPoint(line.x + 200, line.y));
    // The line follows the pointer only as a guide until the release.
    EXPECT_EQ(item->GetModel()->GetWidth(), before);
    // The released line lands under the pointer, so the 10 twips by which the press missed it
    // count as well: 10 + 290 makes the table 300 wider, not 290.
    item->OnLButtonUp(line.x + 290, line.y, HitCode::tableColumnLine);
    EXPECT_EQ(item->GetModel()->GetWidth(), before + 300);
    EXPECT_EQ(item->GetSize().cx, item->GetModel()->GetWidth());
    EXPECT_GT(item->GetCaptionHeight(), 0);
    // The release has already given the item its model's size, so there is nothing left to take
    // over and the call reports FALSE.
    EXPECT_FALSE(item->TakeModelSize());
}

TEST(TableItem, CopyAndDeleteKinds) {
    TestDoc doc;
    CPageAttributes& attrs = doc.Attrs();
    CTableItem* item = AddTable(doc, 2, 2);
    CTableModel* table = item->GetModel();
    Type(table, 0, 0, u"ab");
    table->SetSelection({0, 0}, {0, 0});
    // With one cell chosen, the modes depend on the text selected inside it: they are 0 while
    // there is none and 1 once the cell's own selection runs from index 1 back to 0.
    table->UpdateFocusCell();
    CTableCell* cell = table->GetCellAt(0, 0);
    EXPECT_EQ(item->GetCopyMode(), 0);
    EXPECT_EQ(item->GetDeleteMode(), 0);
    cell->SetSelection(CTextPosition(1, cell->GetName()), CTextPosition(0, cell->GetName()));
    EXPECT_EQ(item->GetCopyMode(), 1);
    EXPECT_EQ(item->GetDeleteMode(), 1);
    EXPECT_TRUE(item->CanBackspace());
    // The cell keeps its text selection here. Clearing the page's active text is enough to turn
    // CanBackspace off.
    attrs.SetActiveText(nullptr);
    EXPECT_FALSE(item->CanBackspace());
    // Two cells make up a whole row of this 2 x 2 table, which gives mode 3 for both copy and
    // delete. The whole table, selected next, gives 4 for copy but 2 for delete, so the two sets
    // of codes are not interchangeable.
    table->SetSelection({0, 1}, {0, 0});
    EXPECT_EQ(item->GetCopyMode(), 3);
    EXPECT_EQ(item->GetDeleteMode(), 3);
    EXPECT_FALSE(item->CanBackspace());
    table->SetSelection({1, 1}, {0, 0});
    EXPECT_EQ(item->GetCopyMode(), 4);
    EXPECT_EQ(item->GetDeleteMode(), 2);
}

TEST(TableItem, DeletingARangeClearsEachCellOnce) {
    TestDoc doc;
    CTableItem* item = AddTable(doc, 2, 3);
    CTableModel* table = item->GetModel();
    // After the merge the first row has three column positions but two cells. A walk over
    // positions can meet the merged cell twice, yet it must be cleared once.
    table->SetSelection({0, 0}, {0, 1});
    ASSERT_TRUE(table->MergeCells());
    Type(table, 0, 0, u"x");
    Type(table, 0, 2, u"y");
    Type(table, 1, 1, u"kept");
    // The range is given from its right end to its left, so the deletion has to put the corners in
    // order first. Row 1 lies outside it and keeps its text.
    table->SetSelection({0, 2}, {0, 0});
    item->DeleteSelection();
    EXPECT_EQ(TextOf(table->GetCellAt(0, 1)), u"");
    EXPECT_EQ(TextOf(table->GetCellAt(0, 2)), u"");
    EXPECT_EQ(TextOf(table->GetCellAt(1, 1)), u"kept");
}

TEST(TableItem, CopiedUnitsPasteByTheirShape) {
    TestDoc doc;
    CTableItem* item = AddTable(doc, 2, 2);
    CTableModel* table = item->GetModel();
    Type(table, 0, 0, u"a");
    Type(table, 0, 1, u"b");
    table->SetSelection({0, 1}, {0, 0});
    const std::vector<BYTE> unit = item->CopySelection();
    // The size is asserted first because the test reads and overwrites byte 0, which holds the
    // shape of the copied unit.
    ASSERT_GE(unit.size(), 9u);
    EXPECT_EQ(unit[0], 2); // whole rows
    // As cells, as rows, and with shapes that paste nothing.
    std::vector<BYTE> cells = unit;
    // Changing the shape byte alone turns the copied row into plain cells. They fill from the
    // selected cell rightwards, so "a" lands in (1, 0) and "b" in (1, 1), and no row is added.
    cells[0] = 1;
    table->SetSelection({1, 0}, {1, 0});
    item->PasteSelection(cells.data(), cells.size());
    EXPECT_EQ(TextOf(table->GetCellAt(1, 0)), u"a");
    EXPECT_EQ(TextOf(table->GetCellAt(1, 1)), u"b");
    // The unchanged unit, with shape 2, is inserted as a row instead, so the table grows from 2
    // rows to 3.
    item->PasteSelection(unit.data(), unit.size());
    EXPECT_EQ(table->GetRowCount(), 3);
    for (BYTE shape : {0, 4}) {
        std::vector<BYTE> odd = unit;
        odd[0] = shape;
        item->PasteSelection(odd.data(), odd.size());
        EXPECT_EQ(table->GetRowCount(), 3);
    }
    // The shape byte is a valid 1, but the data ends two bytes later, so reading the cells runs
    // out and the archive's exception reaches the caller.
    const BYTE truncated[] = {1, 1, 0};
    EXPECT_THROW(item->PasteSelection(truncated, sizeof truncated), CArchiveException);
}

TEST(TableItem, CaretPointOfACellTextIsOnThePage) {
    TestDoc doc;
    CTableItem* item = AddTable(doc, 2, 2);
    CTableModel* table = item->GetModel();
    Type(table, 1, 1, u"ab");
    CTableCell* cell = table->GetCellAt(1, 1);
    // Index 1 is the place before "b". The expected point adds the item's origin, the cell's text
    // offset and the element's place in the text; m_nTextX already counts from the table's corner,
    // so m_x of the cell must not be added.
    const CTextPosition second(1, cell->GetName());
    const CInlineElement* element = cell->GetElement(1);
    EXPECT_EQ(cell->GetCaretPoint(second), CPoint(1000 + cell->m_nTextX + element->m_x,
                                                  2000 + cell->m_nTextY + element->GetY()));
    // Making a cell's text active takes over its vertical alignment.
    cell->m_nVAlign = 64;
    doc.Attrs().SetActiveText(cell);
    EXPECT_EQ(doc.Attrs().m_nVAlign, 64);
}

TEST(TableItem, DrawsTheTableItsSelectionAndTheRubberBand) {
    TestDoc doc;
    CTableItem* item = AddTable(doc, 2, 2);
    // With the item at (0, 0), table twips divided by 15 give canvas pixels directly at scale 1.0.
    // The column line at 1000 twips is thus read at pixel 66.
    item->SetRect(0, 0, item->GetSize().cx, item->GetSize().cy);
    item->SetSelected(1);
    CTableModel* table = item->GetModel();
    table->SetSelection({1, 1}, {1, 0});
    Canvas canvas(200, 100);
    item->Draw(&canvas.dc, 1.0, 0, 0, 0, nullptr);
    // The grid line between the two columns at 100 + 900 twips.
    EXPECT_EQ(canvas.At(1000 / 15, 20), 0u);
    item->DrawHandles(&canvas.dc, 1.0, 0, 0);
    // The selected row's cells are inverted, the other row's are not.
    const CTableCell* selected = table->GetCellAt(1, 0);
    // The point 300 across and 200 down is empty cell background, white before the handles are
    // drawn, so black there means inverted.
    EXPECT_EQ(canvas.At((selected->m_x + 300) / 15, (selected->m_y + 200) / 15), 0u);
    const CTableCell* plain = table->GetCellAt(0, 1);
    EXPECT_TRUE(canvas.IsWhite((plain->m_x + 300) / 15, (plain->m_y + 200) / 15));

    // A drag between two and three column widths and row heights previews two of each.
    Canvas band(300, 200);
    // Columns preview 60 pixels wide and rows 26 high. The drag of 150 by 70 holds two whole ones
    // each way, with lines at x 10, 70 and 130 and a lower line at y 62.
    CPointList points;
    points.Add(10, 10);
    points.Add(10 + 150, 10 + 70);
    item->DrawRubberBand(&band.dc, 1.0, &points);
    for (int k = 0; k <= 2; ++k)
        EXPECT_EQ(band.At(10 + 60 * k, 30), 0u) << k;
    EXPECT_TRUE(band.IsWhite(10 + 90, 30));
    EXPECT_EQ(band.At(40, 10 + 26 * 2), 0u);
    // Narrower than a column: only the left edge.
    Canvas narrow(300, 200);
    CPointList thin;
    thin.Add(10, 10);
    thin.Add(50, 70);
    item->DrawRubberBand(&narrow.dc, 1.0, &thin);
    EXPECT_EQ(narrow.At(10, 30), 0u);
    EXPECT_TRUE(narrow.IsWhite(30, 30));
}

TEST(TableItem, PropertiesAndTheActiveTextOnDestruction) {
    PropertiesDoc doc;
    CTableItem* item = AddTable(doc, 1, 1);
    // The call goes through the document's EditTableProperties override, so the wrap and caption
    // checked below are the values that it filled in.
    EXPECT_TRUE(item->EditProperties());
    EXPECT_EQ(doc.m_title, u"表格属性");
    EXPECT_EQ(item->GetWrap(), 2);
    EXPECT_EQ(item->GetCaption(), u"表 1");
    item->SetWrapAndCaption(1, u"");
    EXPECT_EQ(item->GetWrap(), 1);
    EXPECT_EQ(item->GetCaptionHeight(), 0);
    // A deleted table's cells never stay the page's active text.
    doc.Attrs().SetActiveText(item->GetModel()->GetCellAt(0, 0));
    // Removing the item destroys its model and cells. The page attributes hold a plain pointer to
    // one of those cells, so it has to be cleared during destruction or it would dangle.
    doc.List().RemoveAll();
    EXPECT_EQ(doc.Attrs().GetActiveText(), nullptr);
}
