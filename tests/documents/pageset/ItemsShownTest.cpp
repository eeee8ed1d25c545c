// The items a repaint of part of a board page draws: after every kind of change to the items,
// the page draws for each band of rows the items a walk over the whole list finds, in the same
// order (layer, then list order).
#include "../BoardFixture.h"
#include "TableGrid.h"
#include "objects/boxes/TableItem.h"
#include "objects/items/ItemFactory.h"
#include "objects/items/ItemPaintIndex.h"
#include "objects/items/SelectBoxItem.h"
#include "objects/shapes/BasicShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using vzxtest::Board;

namespace {

// The right edge of the bands that run across the page, and the largest right edge a random band
// can have.
constexpr int kPageWidth = 12000;

// What DrawPages drew before it kept an index: every item asked for its painted rectangle.
std::vector<CBoardItem*> WholeWalk(Board& b, const CRect& visible) {
    // Works the expected list out afresh from the items at each call and keeps nothing between
    // calls, so it cannot carry over a state from before a change.
    std::vector<CBoardItem*> shown;
    CItemList* items = b.Page().GetItems();
    for (int i = 0; i < items->GetCount(); ++i) {
        // The overlap rule is taken from CItemPaintIndex rather than written again here, so the
        // expected list follows that rule for thin and upside-down bands too.
        if (CItemPaintIndex::ShowsIn(items->GetAt(i)->GetPaintedRect(), visible))
            shown.push_back(items->GetAt(i));
    }
    // The sort must be stable: layers 3, 0, 3 in list order give the second item, then the first,
    // then the third. A plain sort might swap the two items of layer 3 and fail the comparison.
    std::stable_sort(shown.begin(), shown.end(), [](const CBoardItem* a, const CBoardItem* b) {
        return a->GetLayer() < b->GetLayer();
    });
    return shown;
}

// Bands across the page every 450 twips, bands that end or start on each item's edges, one
// row thin, a narrow column, an upside-down band and one over everything.
std::vector<CRect> Bands(Board& b) {
    std::vector<CRect> bands;
    // Each band covers 300 rows of every 450, from -1000 to -700, then -550 to -250, so some rows
    // lie between two bands.
    for (int y = -1000; y < 30000; y += 450)
        bands.emplace_back(0, y, kPageWidth, y + 300);
    CItemList* items = b.Page().GetItems();
    for (int i = 0; i < items->GetCount(); ++i) {
        const CRect r = items->GetAt(i)->GetPaintedRect();
        // An edge at 1000 gives the rows 800 to 1000, 1000 to 1200, 1000 to 1000, and 999 to 999
        // in a column ten wide, so an edge taken wrongly by one row shows.
        for (const int y : {r.top, r.bottom}) {
            bands.emplace_back(0, y - 200, kPageWidth, y);
            bands.emplace_back(0, y, kPageWidth, y + 200);
            bands.emplace_back(0, y, kPageWidth, y);
            bands.emplace_back(r.left, y - 1, r.left + 10, y - 1);
        }
    }
    bands.emplace_back(0, 6000, kPageWidth, 2000);
    // Halving the limits keeps the band's width and height within int: 1073741823 + 1073741824 is
    // exactly INT_MAX.
    bands.emplace_back(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2);
    return bands;
}

// Each item with what it paints and its layer, in list order.
struct Painted {
    // Serves only as an identity to compare. A list taken before a change may name an item since
    // removed, so the pointer must not be followed.
    const CBoardItem* item;
    CRect painted;
    BYTE layer;
    bool operator==(const Painted&) const = default;
};

// Comparing two of these lists also compares their length and order, so an added, removed or
// reordered item counts as a difference.
std::vector<Painted> PaintedItems(Board& b) {
    std::vector<Painted> all;
    CItemList* items = b.Page().GetItems();
    for (int i = 0; i < items->GetCount(); ++i) {
        CBoardItem* item = items->GetAt(i);
        all.push_back({item, item->GetPaintedRect(), item->GetLayer()});
    }
    return all;
}

void ExpectShownAsWholeWalk(Board& b) {
    // The bands are worked out from the items as they stand now, so after a change they follow the
    // new edges, not those drawn before it.
    for (const CRect& band : Bands(b)) {
        EXPECT_EQ(b.Page().ItemsShownIn(band), WholeWalk(b, band))
            << "band " << band.left << "," << band.top << " - " << band.right << "," << band.bottom;
    }
}

// The item list takes ownership; the pointer returned is for reaching the item while it stays in
// the list.
CShapeItem* AddShape(Board& b, WORD kind, const CRect& rect) {
    auto shape = CreateShape(kind, b.Page().GetItems());
    shape->SetRect(rect.left, rect.top, rect.right, rect.bottom);
    shape->ChangePoints().Add(0, 0);
    // The points are relative to the rectangle's corner: 1000,1000 to 3000,2500 gives the points
    // 0,0 and 2000,1500.
    shape->ChangePoints().Add(rect.Width(), rect.Height());
    CShapeItem* added = shape.get();
    b.Page().GetItems()->Add(std::move(shape));
    return added;
}

// The second argument is a shift from where the fixture puts a new text box, not a position on the
// page.
CTextBoxItem* AddBox(Board& b, const CPoint& at) {
    CTextBoxItem* box = vzxtest::AddTextBox(b.Doc(), u"框里的字 text");
    box->Offset(at.x, at.y);
    return box;
}

// A page of a rectangle, an ellipse, a text box, a table, a group and a select box, in
// different layers, each reaching rows some other reaches.
struct Page {
    // The board's item list owns what the pointers below name, so a change that removes items must
    // not use their pointers afterwards.
    Board b;
    CShapeItem* rectangle = nullptr;
    CShapeItem* ellipse = nullptr;
    CTextBoxItem* box = nullptr;
    CTableItem* table = nullptr;
    CBoardItem* group = nullptr;

    Page() {
        rectangle = AddShape(b, SHAPE_RECTANGLE, CRect(1000, 1000, 3000, 2500));
        ellipse = AddShape(b, SHAPE_ELLIPSE, CRect(5000, 2000, 7000, 4000));
        ellipse->SetLayer(3);
        box = AddBox(b, CPoint(2000, 3500));
        auto table = std::make_unique<CTableItem>(&b.Doc(), b.Page().GetItems());
        vzxtest::BuildGrid(*table->GetModel(), "AB/CD");
        table->SetOrigin(CPoint(6000, 6000));
        table->TakeModelSize();
        // The member is set before the local pointer of the same name gives the table away, as
        // that one is empty after the move.
        this->table = table.get();
        b.Page().GetItems()->Add(std::move(table));
        group = b.AddItem(CRect(500, 8000, 9000, 9000), 0);
        group->SetLayer(12);
        b.Flow();
    }
};

} // namespace

// Each change is made after the page has drawn every band once, so that what the page kept from
// before the change would show.
TEST(ItemsShown, AfterEachKindOfChangeAreThoseOfAWholeWalk) {
    struct Change {
        const char* name;
        std::function<void(Page&)> make;
    };
    const Change changes[] = {
        {"moved", [](Page& p) { p.rectangle->Offset(0, 4000); }},
        {"moved by the keyboard",
         [](Page& p) {
             // Clearing first leaves the ellipse as the only selected item, so the move applies to
             // it alone.
             p.b.Page().GetItems()->ClearSelection();
             p.ellipse->SetSelected(1);
             p.b.Page().MoveSelectedItems(0, 200);
         }},
        {"resized", [](Page& p) { p.ellipse->SetSize(CSize(2000, 9000)); }},
        {"rotated", [](Page& p) { p.rectangle->SetAngle(0.8); }},
        {"text box rotated", [](Page& p) { p.box->SetAngle(1.2); }},
        {"text box points moved",
         [](Page& p) {
             int* corner = p.box->ChangePoints().GetPointPtr(1);
             corner[0] = 4000;
             corner[1] = 3000;
             p.box->Normalize();
         }},
        {"text grown past the frame",
         [](Page& p) {
             // The text is changed through its block and no setter of the item is called, yet the
             // rectangle the item paints has to grow.
             CTextBlock* text = p.box->GetText();
             text->InsertText(u"more words that run on below the frame of the box\n\n\n\n\n\n",
                              CCharFormat(), u"SimSun", u"Times New Roman");
             text->Layout(TRUE);
         }},
        {"caption given", [](Page& p) { p.ellipse->SetCaption(u"一个标题", FALSE); }},
        {"table grown",
         [](Page& p) {
             vzxtest::BuildGrid(*p.table->GetModel(), "AB/CD/EF/GH");
             p.table->TakeModelSize();
         }},
        {"layer changed", [](Page& p) { p.group->SetLayer(0); }},
        {"geometry received",
         [](Page& p) {
             CBoardItem::GeometryRecord record;
             record.id = p.ellipse->GetId();
             record.origin = CPoint(300, 12000);
             record.size = CSize(800, 800);
             p.ellipse->ApplyGeometry(record);
         }},
        {"added", [](Page& p) { AddShape(p.b, SHAPE_ELLIPSE, CRect(4000, 500, 4500, 7000)); }},
        {"removed", [](Page& p) { p.b.Page().GetItems()->Remove(p.ellipse); }},
        {"all removed, then one added",
         [](Page& p) {
             p.b.Page().GetItems()->RemoveAll();
             // Drawing the empty page in between makes the page take in the empty list before the
             // new shape arrives.
             p.b.Page().ItemsShownIn(CRect(0, 0, kPageWidth, 9000));
             AddShape(p.b, SHAPE_RECTANGLE, CRect(1000, 1000, 3000, 2500));
         }},
        {"select box dragged",
         [](Page& p) {
             auto owned = std::make_unique<CSelectBoxItem>(&p.b.Doc(), p.b.Page().GetItems());
             CSelectBoxItem* box = owned.get();
             box->SetRect(200, 200, 900, 5000);
             p.b.Page().GetItems()->Add(std::move(owned));
             // The page draws the box at its first place, so rows 200 to 5000 would still show it
             // if the second SetRect went unnoticed.
             p.b.Page().ItemsShownIn(CRect(0, 0, kPageWidth, 3000));
             box->SetRect(200, 7000, 900, 7500);
         }},
        {"every item moved",
         [](Page& p) {
             CItemList* items = p.b.Page().GetItems();
             // The shifts differ by item, 2500 for the first, 1500 for the second, -500 for the
             // fourth, so the items also change their order down the page.
             for (int i = 0; i < items->GetCount(); ++i)
                 items->GetAt(i)->Offset(300, 2500 - 1000 * i);
         }},
        {"move undone",
         [](Page& p) {
             p.b.Page().SaveUndo();
             p.rectangle->Offset(0, 6000);
             p.b.Page().RelayoutItems();
             // Draws the moved state, so that Undo has to replace what the page kept from it.
             p.b.Page().ItemsShownIn(CRect(0, 0, kPageWidth, 9000));
             p.b.Page().Undo();
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A new page for each change keeps the changes from adding up.
        Page p;
        for (const CRect& band : Bands(p.b))
            p.b.Page().ItemsShownIn(band);
        const std::vector<Painted> before = PaintedItems(p.b);
        change.make(p);
        p.b.Flow();
        // Without this check, a change without effect would pass even with an outdated index. A
        // failure here ends the whole test, so later changes are not tried.
        ASSERT_NE(PaintedItems(p.b), before) << "the change changed nothing the page draws";
        ExpectShownAsWholeWalk(p.b);
    }
}

// Many items of all heights, changed a few or many at a time, in every way the list changes:
// the rows the index keeps sorted by hand must come out as a whole walk's.
TEST(ItemsShown, ManyItemsChangedAtRandomAreThoseOfAWholeWalk) {
    Board b;
    // The fixed seed makes the engine give the same numbers in every run, so a failing round can
    // be repeated.
    std::mt19937 random(20261218);
    const auto between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto place = [&](CBoardItem* item) {
        const int x = between(0, 10000);
        const int y = between(-500, 25000);
        // About one item in ten is 3000 to 20000 high and reaches bands far below its top; the
        // others are at most 1200 high and may have no height at all.
        const int height = between(0, 9) == 0 ? between(3000, 20000) : between(0, 1200);
        item->SetRect(x, y, x + between(50, 3000), y + height);
        item->SetLayer(static_cast<BYTE>(between(0, CBoardItem::kMaxLayer)));
    };
    for (int i = 0; i < 300; ++i)
        place(AddShape(b, i % 2 ? SHAPE_RECTANGLE : SHAPE_ELLIPSE, CRect(0, 0, 10, 10)));
    CItemList* items = b.Page().GetItems();
    // Six rounds make one cycle, run 15 times. Only the last two cases alter the count, one down
    // and one up, so it stays at 299 or 300 and picking a random index is always valid.
    for (int round = 0; round < 90; ++round) {
        SCOPED_TRACE(round);
        switch (round % 6) {
        case 0:
            place(items->GetAt(between(0, items->GetCount() - 1)));
            break;
        case 1:
            // The same item may be picked more than once, and its shifts then add up.
            for (int n = between(2, 6); n > 0; --n)
                items->GetAt(between(0, items->GetCount() - 1))->Offset(0, between(-5000, 5000));
            break;
        case 2:
            for (int n = between(10, 40); n > 0; --n)
                place(items->GetAt(between(0, items->GetCount() - 1)));
            break;
        case 3:
            // Removing from anywhere in the list moves the later items one index down, while the
            // new shape goes in as another item.
            items->Remove(items->GetAt(between(0, items->GetCount() - 1)));
            place(AddShape(b, SHAPE_RECTANGLE, CRect(0, 0, 10, 10)));
            break;
        case 4:
            items->Remove(items->GetAt(items->GetCount() - 1));
            break;
        default:
            place(AddShape(b, SHAPE_ELLIPSE, CRect(0, 0, 10, 10)));
            break;
        }
        // Flow is not called in this test, so ItemsShownIn itself must take in the round's
        // changes. The first band meets them, and the other 39 are asked with the list unchanged
        // since.
        for (int band = 0; band < 40; ++band) {
            const int top = between(-2000, 27000);
            // The sides cannot cross, as the left is at most 6000 and the right at least 6000. A
            // height of 0 gives a band of a single row position.
            const CRect visible(between(0, 6000), top, between(6000, kPageWidth),
                                top + between(0, 2000));
            ASSERT_EQ(b.Page().ItemsShownIn(visible), WholeWalk(b, visible))
                << "band " << visible.left << "," << visible.top << " - " << visible.right << ","
                << visible.bottom;
        }
    }
}
