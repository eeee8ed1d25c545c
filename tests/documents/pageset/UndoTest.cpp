// Undo and redo of a board page: every kind of edit done, undone and redone gives back the
// stored form and the text layout it had before and after; the list's limit and its redo
// entries.
#include "../BoardFixture.h"
#include "TableGrid.h"
#include "TestSupport.h"

#include "documents/pageset/CharFormatChange.h"
#include "objects/boxes/TableItem.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/gdi/FileUtils.h"
#include "objects/gdi/Units.h"
#include "objects/ink/InkStroke.h"
#include "objects/items/ItemFactory.h"
#include "objects/pictures/ImageItem.h"
#include "objects/shapes/BasicShapes.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "protocol/CmdItemProperties.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/BoxTextBlock.h"
#include "richtext/text/TableCell.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

using vzxtest::Board;
using vzxtest::Bytes;

namespace {

// The page's stored form and the document's page setup.
Bytes Stored(Board& b) {
    return vzxtest::StoreBytes([&](CArchive& ar) {
        b.Page().Store(ar, 2);
        const CWordDoc& d = b.Doc();
        ar << d.m_nPageWidth << d.m_nPageHeight << d.m_nLeftMargin << d.m_nTopMargin
           << d.m_nRightMargin << d.m_nBottomMargin << d.m_nColumnCount << d.m_nColumnSpacing;
    });
}

// Where every element of the page text lies.
std::vector<CPoint> Places(Board& b) {
    std::vector<CPoint> places;
    for (int i = 0; i < b.Count(); ++i)
        places.emplace_back(b.At(i)->m_x, b.At(i)->GetY());
    return places;
}

void Select(Board& b, int from, int to) {
    const CString name = b.Page().GetName();
    b.Page().SetSelection(CTextPosition(to, name), CTextPosition(from, name));
}

CBoardItem* AddShape(Board& b, const CRect& rect, BYTE wrap) {
    auto shape = CreateShape(SHAPE_RECTANGLE, b.Page().GetItems());
    shape->SetRect(rect.left, rect.top, rect.right, rect.bottom);
    shape->ChangePoints().Add(0, 0);
    shape->ChangePoints().Add(rect.Width(), rect.Height());
    shape->SetWrap(wrap);
    CBoardItem* added = shape.get();
    b.Page().GetItems()->Add(std::move(shape));
    return added;
}

std::unique_ptr<CInkStroke> Stroke(int x, int y) {
    auto stroke = std::make_unique<CPenStroke>(4, 0x2040C0);
    stroke->AddPoint(CPointEntry(x, y));
    stroke->AddPoint(CPointEntry(x + 2000, y + 300));
    return stroke;
}

// Twelve paragraphs, a rectangle the text flows around, a table and a stroke; nothing
// selected, the caret in paragraph 6.
void Fill(Board& b) {
    for (int i = 1; i <= 12; ++i)
        b.Type(u"paragraph " + std::u16string(1, u'a' + i - 1) + (i < 12 ? u"\n" : u""));
    AddShape(b, CRect(3000, 1500, 5000, 3500), 1);
    auto table = std::make_unique<CTableItem>(&b.Doc(), b.Page().GetItems());
    vzxtest::BuildGrid(*table->GetModel(), "AB/CD");
    table->SetOrigin(CPoint(2000, 9000));
    table->TakeModelSize();
    b.Page().GetItems()->Add(std::move(table));
    b.Page().GetInkStrokes()->Add(Stroke(1000, 6000));
    const CString name = b.Page().GetName();
    b.Page().SetSelection(CTextPosition(64, name), CTextPosition(64, name));
    b.Flow();
}

// A picture item near the top of the page, far from the caret, selected alone.
void AddPicture(Board& b) {
    const CString path = GetTempFolder() + u"undo-picture.png";
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path.ToQString()));
    auto picture = std::make_unique<CImageItem>(&b.Doc(), b.Page().GetItems(), path, CString());
    DeleteFileForce(path);
    picture->SetRect(1500, 1450, 2100, 1900);
    picture->SetWrap(1);
    picture->SetSelected(1);
    b.Page().GetItems()->ClearSelection();
    b.Page().GetItems()->Add(std::move(picture));
    b.Page().GetPageAttributes()->SetActiveText(nullptr);
    b.Flow();
}

// Only the items at the indexes are selected; the page text lets the caret go.
void SelectItems(Board& b, const std::vector<int>& indexes) {
    CItemList* items = b.Page().GetItems();
    items->ClearSelection();
    for (int index : indexes)
        static_cast<CBoardItem*>(items->GetAt(index))->SetSelected(1);
    b.Page().GetPageAttributes()->SetActiveText(nullptr);
}

struct Edit {
    const char* name;
    // Selection and caret changes, which are no steps of their own.
    std::function<void(Board&)> prepare;
    std::function<void(Board&)> run;
};

const CCharFormat kFormat;

std::vector<Edit> Edits() {
    const auto none = [](Board&) {};
    const auto text = [](int from, int to) { return [=](Board& b) { Select(b, from, to); }; };
    const auto items = [](std::vector<int> indexes) {
        return [indexes](Board& b) { SelectItems(b, indexes); };
    };
    return {
        {"typing", none,
         [](Board& b) { b.Page().InsertText(u"xyz\u4E2D", u"Arial", u"SimSun", kFormat); }},
        {"typing over a selection", text(20, 90),
         [](Board& b) { b.Page().InsertText(u"q", u"Arial", u"SimSun", kFormat); }},
        {"backspace", none, [](Board& b) { b.Page().Backspace(); }},
        {"delete a selection of paragraphs", text(30, 110), [](Board& b) { b.Page().Delete(); }},
        {"delete everything", [](Board& b) { b.Page().SelectAll(); },
         [](Board& b) { b.Page().Delete(); }},
        {"bold", text(40, 80), [](Board& b) { b.Page().SetBold(TRUE); }},
        {"alignment", none, [](Board& b) { b.Page().SetAlignment(CParaFormat::alignCenter); }},
        {"indents", none, [](Board& b) { b.Page().SetParagraphIndents(200, 400, 300); }},
        {"paste of text", none,
         [](Board& b) {
             const char16_t text[] = u"one\r\ntwo\r\nthree";
             b.Page().PasteUnicodeTextData(reinterpret_cast<const BYTE*>(text), sizeof text);
         }},
        // The creator's page lets the caret go when the creation begins.
        {"add an item", items({}),
         [](Board& b) {
             auto shape = CreateShape(SHAPE_ELLIPSE, b.Page().GetItems());
             shape->SetRect(6000, 2000, 8000, 4000);
             shape->ChangePoints().Add(0, 0);
             shape->ChangePoints().Add(2000, 2000);
             shape->SetWrap(1);
             b.Page().AddCreatedItem(std::move(shape));
         }},
        {"move an item by a drag", items({0}),
         [](Board& b) {
             b.Page().BeginItemDrag(3000, 2500);
             b.Page().DragItemTo(3800, 3900);
             b.Page().EndItemDrag(3800, 3900);
         }},
        {"delete items", items({0, 1}), [](Board& b) { b.Page().Delete(); }},
        {"layer", items({0}), [](Board& b) { b.Page().BringToFront(); }},
        {"align", items({0, 1}), [](Board& b) { b.Page().AlignLeft(); }},
        {"group", items({0, 1}), [](Board& b) { b.Page().GroupSelection(TRUE); }},
        {"properties", items({0}), [](Board& b) { b.Page().SetItemProperties(0, u"a caption"); }},
        // The picture leaves the items and lands in the first paragraph, away from the caret:
        // one step takes both back.
        {"picture set in line with the text", AddPicture,
         [](Board& b) {
             b.Page().SetItemProperties(CCmdItemProperties::kWrapInline, u"");
             ASSERT_EQ(b.Page().GetItems()->GetCount(), 2);
         }},
        {"table row", items({1}), [](Board& b) { b.Page().InsertTableRow(); }},
        {"ink stroke", none, [](Board& b) { b.Page().AddInkStroke(Stroke(1500, 12000)); }},
        {"erase ink", none, [](Board& b) { b.Page().EraseInk(CRect(900, 5900, 3100, 6400)); }},
    };
}

} // namespace

// Each edit, undone, gives back the page it was done on (text, items, ink, formats, caret,
// page setup and where the text lies); redone, the page after it; undone again, before.
TEST(Undo, EveryKindOfEditIsUndoneAndRedone) {
    for (const Edit& edit : Edits()) {
        SCOPED_TRACE(edit.name);
        Board b;
        Fill(b);
        edit.prepare(b);
        const Bytes before = Stored(b);
        const std::vector<CPoint> placesBefore = Places(b);
        ASSERT_FALSE(b.Page().CanUndo());
        edit.run(b);
        const Bytes after = Stored(b);
        const std::vector<CPoint> placesAfter = Places(b);
        ASSERT_NE(after, before);
        ASSERT_TRUE(b.Page().CanUndo());

        b.Page().Undo();
        EXPECT_EQ(Stored(b), before);
        EXPECT_EQ(Places(b), placesBefore);
        EXPECT_FALSE(b.Page().CanUndo());
        ASSERT_TRUE(b.Page().CanRedo());

        b.Page().Redo();
        EXPECT_EQ(Stored(b), after);
        EXPECT_EQ(Places(b), placesAfter);
        EXPECT_FALSE(b.Page().CanRedo());

        b.Page().Undo();
        EXPECT_EQ(Stored(b), before);
    }
}

// Several edits come back one by one in reverse order and go forward again in order; a new
// edit after an undo drops the steps that could have been redone.
TEST(Undo, StepsGoBackAndForwardInOrder) {
    Board b;
    Fill(b);
    std::vector<Bytes> states{Stored(b)};
    b.Page().InsertText(u"1", u"Arial", u"SimSun", kFormat);
    // Selecting is no step of its own: the undo of the next step brings it back.
    SelectItems(b, {0});
    states.push_back(Stored(b));
    b.Page().AddInkStroke(Stroke(2000, 2000));
    states.push_back(Stored(b));
    b.Page().Delete();
    states.push_back(Stored(b));

    for (int i = 2; i >= 0; --i) {
        b.Page().Undo();
        EXPECT_EQ(Stored(b), states[static_cast<size_t>(i)]) << i;
    }
    b.Page().Undo();
    EXPECT_EQ(Stored(b), states[0]);
    for (int i = 1; i <= 3; ++i) {
        b.Page().Redo();
        EXPECT_EQ(Stored(b), states[static_cast<size_t>(i)]) << i;
    }
    b.Page().Redo();
    EXPECT_EQ(Stored(b), states[3]);

    b.Page().Undo();
    b.Page().Undo();
    b.Page().AddInkStroke(Stroke(3000, 3000));
    EXPECT_FALSE(b.Page().CanRedo());
    b.Page().Undo();
    EXPECT_EQ(Stored(b), states[1]);
}

// 100 edits fill the list; the first undo drops the oldest step for its redo step, so 99
// undos bring back the page after the first edit and a 100th does nothing. All of them can be
// redone.
TEST(Undo, TheListKeepsAHundredSteps) {
    Board b;
    std::vector<Bytes> states{Stored(b)};
    for (int i = 0; i < CWordPageSet::kUndoLimit; ++i) {
        b.Page().InsertText(CString(std::u16string(1, u'a' + i % 26).c_str()), u"Arial", u"SimSun",
                            kFormat);
        states.push_back(Stored(b));
    }
    int undone = 0;
    while (b.Page().CanUndo()) {
        b.Page().Undo();
        ++undone;
    }
    EXPECT_EQ(undone, CWordPageSet::kUndoLimit - 1);
    EXPECT_EQ(Stored(b), states[1]);
    b.Page().Undo();
    EXPECT_EQ(Stored(b), states[1]);

    int redone = 0;
    while (b.Page().CanRedo()) {
        b.Page().Redo();
        ++redone;
    }
    EXPECT_EQ(redone, CWordPageSet::kUndoLimit - 1);
    EXPECT_EQ(Stored(b), states.back());
}

// Undo and redo with nothing to undo or redo change nothing; a cleared list has neither.
TEST(Undo, NothingToUndoOrRedo) {
    Board b;
    Fill(b);
    const Bytes before = Stored(b);
    b.Page().Undo();
    b.Page().Redo();
    EXPECT_EQ(Stored(b), before);
    b.Page().AddInkStroke(Stroke(2000, 2000));
    b.Page().ClearUndo();
    EXPECT_FALSE(b.Page().CanUndo());
    EXPECT_FALSE(b.Page().CanRedo());
}

// A page-size change saved with an edit (as an import does) comes back with the edit's undo,
// and the text flows on the old page again.
TEST(Undo, ThePageSetupComesBack) {
    Board b;
    Fill(b);
    const Bytes before = Stored(b);
    const std::vector<CPoint> places = Places(b);
    b.Page().SaveUndo();
    b.Doc().m_nPageWidth = 120;
    b.Doc().m_nLeftMargin = 10;
    b.Doc().m_nColumnCount = 2;
    b.Flow();
    ASSERT_NE(Places(b), places);
    b.Page().Undo();
    EXPECT_EQ(b.Doc().m_nPageWidth, 200);
    EXPECT_EQ(b.Doc().m_nColumnCount, 1);
    EXPECT_EQ(Stored(b), before);
    EXPECT_EQ(Places(b), places);
}

// A snapshot holding a page setup the page cannot lay out (here written from a document set
// to it behind the page's back) is refused whole: the page and its setup stay as they are.
TEST(Undo, AStepWithAPageSetupThePageCannotLayOutIsRefused) {
    struct Case {
        const char* name;
        std::function<void(CWordDoc&)> set;
    };
    const std::vector<Case> cases = {
        {"paper too high to stack", [](CWordDoc& d) { d.m_nPageHeight = 0x7FFFFFF; }},
        {"paper wider than the largest", [](CWordDoc& d) { d.m_nPageWidth = 5001; }},
        {"no paper", [](CWordDoc& d) { d.m_nPageWidth = 0; }},
        {"negative paper", [](CWordDoc& d) { d.m_nPageHeight = -287; }},
        {"negative margin", [](CWordDoc& d) { d.m_nTopMargin = -1; }},
        {"margins wider than the paper", [](CWordDoc& d) { d.m_nRightMargin = 181; }},
        {"huge margin", [](CWordDoc& d) { d.m_nBottomMargin = 0x7FFFFFFF; }},
        {"no column", [](CWordDoc& d) { d.m_nColumnCount = 0; }},
        {"five columns", [](CWordDoc& d) { d.m_nColumnCount = 5; }},
        {"huge column spacing", [](CWordDoc& d) { d.m_nColumnSpacing = 0x40000000; }},
    };
    for (const Case& c : cases) {
        Board b;
        Fill(b);
        const Bytes before = Stored(b);
        CWordDoc& d = b.Doc();
        int* const fields[] = {&d.m_nPageWidth,   &d.m_nPageHeight,   &d.m_nLeftMargin,
                               &d.m_nTopMargin,   &d.m_nRightMargin,  &d.m_nBottomMargin,
                               &d.m_nColumnCount, &d.m_nColumnSpacing};
        std::vector<int> kept;
        for (int* field : fields)
            kept.push_back(*field);
        c.set(d);
        b.Page().SaveUndo();
        for (size_t i = 0; i < kept.size(); ++i)
            *fields[i] = kept[i];
        b.Page().Undo();
        EXPECT_EQ(Stored(b), before) << c.name;
    }
}

// Groups nest as deep as a stored page can hold and no deeper: at the limit the page still
// stores, loads and undoes; one grouping more is refused and changes nothing.
TEST(Undo, GroupingStopsWhereAStoredPageCouldNoLongerBeLoaded) {
    Board b;
    Fill(b);
    CItemList* items = b.Page().GetItems();
    // The last group (at first the table) and a new rectangle, selected.
    const auto selectWithANewRectangle = [&] {
        AddShape(b, CRect(1000, 1000, 1500, 1500), 1);
        SelectItems(b, {items->GetCount() - 2, items->GetCount() - 1});
    };
    SelectItems(b, {1});
    while (items->GetNestingDepth() < CItemList::kMaxNesting - 1) {
        selectWithANewRectangle();
        b.Page().GroupSelection(FALSE);
    }
    selectWithANewRectangle();
    const Bytes before = Stored(b);
    ASSERT_TRUE(b.Page().CanGroupSelection());
    b.Page().GroupSelection(TRUE);
    ASSERT_EQ(items->GetNestingDepth(), CItemList::kMaxNesting);

    const Bytes page = vzxtest::StoreBytes([&](CArchive& ar) { b.Page().Store(ar, 2); });
    Board loaded;
    CMemFile file(page.data(), page.size());
    CArchive ar(&file, CArchive::load);
    loaded.Page().Load(ar, 2);
    EXPECT_EQ(loaded.Page().GetItems()->GetNestingDepth(), CItemList::kMaxNesting);

    selectWithANewRectangle();
    const Bytes refused = Stored(b);
    EXPECT_FALSE(b.Page().CanGroupSelection());
    b.Page().GroupSelection(TRUE);
    EXPECT_EQ(Stored(b), refused);
    b.Page().Undo();
    EXPECT_EQ(Stored(b), before);
    // Redo gives back the page as the undo found it.
    b.Page().Redo();
    EXPECT_EQ(Stored(b), refused);
}

// Steps share the items and the ink they hold alike. An item or the ink changing between two
// typing steps, by an edit of its own or not (a selection, a change the peer's command makes
// without a step), must still come back exactly with each undo and redo, also when the first
// step was undone and redone before the change.
TEST(Undo, ItemsAndInkChangingBetweenTypingStepsComeBack) {
    struct Between {
        const char* name;
        bool ownStep;
        std::function<void(Board&)> run;
    };
    const Between cases[] = {
        {"selection", false, [](Board& b) { SelectItems(b, {0}); }},
        {"item moved without a step", false,
         [](Board& b) {
             static_cast<CBoardItem*>(b.Page().GetItems()->GetAt(0))->Offset(400, 900);
             b.Flow();
         }},
        {"item added in a step", true,
         [](Board& b) {
             b.Page().SaveUndo();
             AddShape(b, CRect(6000, 2000, 8000, 4000), 1);
             b.Flow();
         }},
        {"stroke added without a step", false,
         [](Board& b) { b.Page().GetInkStrokes()->Add(Stroke(4000, 4000)); }},
        {"stroke drawn", true, [](Board& b) { b.Page().AddInkStroke(Stroke(500, 7000)); }},
        {"ink erased", true, [](Board& b) { b.Page().EraseInk(CRect(900, 5900, 3100, 6400)); }},
    };
    for (const bool redoneFirst : {false, true}) {
        for (const Between& between : cases) {
            SCOPED_TRACE(testing::Message() << between.name << (redoneFirst ? ", x redone" : ""));
            Board b;
            Fill(b);
            const auto type = [&b](const char16_t* text) {
                b.Page().InsertText(text, u"Arial", u"SimSun", kFormat);
            };
            std::vector<Bytes> states{Stored(b)};
            std::vector<std::vector<CPoint>> places{Places(b)};
            const auto keep = [&] {
                states.push_back(Stored(b));
                places.push_back(Places(b));
            };
            type(u"x");
            keep();
            if (redoneFirst) {
                b.Page().Undo();
                b.Page().Redo();
                ASSERT_EQ(Stored(b), states[1]);
            }
            between.run(b);
            // The page text takes the keyboard again for the next typing.
            b.Page().GetPageAttributes()->SetActiveText(&b.Page());
            keep();
            type(u"y");
            keep();
            // Undo goes back to the state before each step: a change without a step of its own
            // belongs to the state before the next one.
            const std::vector<size_t> undone =
                between.ownStep ? std::vector<size_t>{2, 1, 0} : std::vector<size_t>{2, 0};
            for (size_t state : undone) {
                ASSERT_TRUE(b.Page().CanUndo());
                b.Page().Undo();
                EXPECT_EQ(Stored(b), states[state]) << state;
                EXPECT_EQ(Places(b), places[state]) << state;
            }
            EXPECT_FALSE(b.Page().CanUndo());
            const std::vector<size_t> redone =
                between.ownStep ? std::vector<size_t>{1, 2, 3} : std::vector<size_t>{2, 3};
            for (size_t state : redone) {
                ASSERT_TRUE(b.Page().CanRedo());
                b.Page().Redo();
                EXPECT_EQ(Stored(b), states[state]) << state;
                EXPECT_EQ(Places(b), places[state]) << state;
            }
        }
    }
}

// After a redo, a change without a step of its own (here a selection) is part of the page
// that the next undo leaves: the redo after that undo brings it back.
TEST(Undo, AChangeWithoutAStepAfterARedoComesBackWithTheNextRedo) {
    Board b;
    Fill(b);
    const Bytes before = Stored(b);
    b.Page().InsertText(u"x", u"Arial", u"SimSun", kFormat);
    b.Page().Undo();
    b.Page().Redo();
    SelectItems(b, {0});
    const Bytes changed = Stored(b);
    b.Page().Undo();
    EXPECT_EQ(Stored(b), before);
    EXPECT_FALSE(b.Page().CanUndo());
    b.Page().Redo();
    EXPECT_EQ(Stored(b), changed);
    EXPECT_FALSE(b.Page().CanRedo());
}

// Between an undo and a redo, a change without a step of its own (a selection, an item or ink
// the peer's command changed) belongs to the page the undo left: the redo brings back the page
// the undo went from, and an undo of that redo the changed page.
TEST(Undo, AChangeWithoutAStepBetweenAnUndoAndARedoComesBackWithTheNextUndo) {
    const std::pair<const char*, std::function<void(Board&)>> changes[] = {
        {"an item selected", [](Board& b) { SelectItems(b, {0}); }},
        {"an item moved", [](Board& b) { b.Page().GetItems()->GetAt(0)->Offset(135, 200); }},
        {"ink added", [](Board& b) { b.Page().GetInkStrokes()->Add(Stroke(4000, 4000)); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        Board b;
        Fill(b);
        b.Page().InsertText(u"x", u"Arial", u"SimSun", kFormat);
        const Bytes typed = Stored(b);
        b.Page().Undo();
        change(b);
        b.Page().RelayoutItems();
        const Bytes changed = Stored(b);
        b.Page().Redo();
        EXPECT_EQ(Stored(b), typed);
        b.Page().Undo();
        EXPECT_EQ(Stored(b), changed);
        EXPECT_FALSE(b.Page().CanUndo());
    }
}

// A text box with a line of text, below the rectangle.
CTextBoxItem* AddTextBox(Board& b) {
    CItemList* items = b.Page().GetItems();
    auto box = std::make_unique<CTextBoxItem>(&b.Doc(), items);
    box->SetRect(6000, 5000, 8000, 6000);
    box->ChangePoints().Add(0, 0);
    box->ChangePoints().Add(2000, 1000);
    auto text = std::make_unique<CBoxTextBlock>(&b.Doc(), box.get(), CBoxTextBlock::typeTextBox,
                                                1800, 800, 3);
    text->InsertText(u"boxed", kFormat, u"SimSun", u"Arial");
    box->SetText(std::move(text));
    CTextBoxItem* added = box.get();
    items->Add(std::move(box));
    return added;
}

// An item changed in place between two typing steps, through its own fields and without a
// step of its own, comes back as it was after the first step with the first undo and as it was
// before both with the second; redo brings the change and the second step back.
TEST(Undo, AnItemChangedInPlaceBetweenTypingStepsComesBack) {
    struct Change {
        const char* name;
        std::function<void(Board&, CTextBoxItem*)> run;
    };
    const Change changes[] = {
        {"text typed into a text box",
         [](Board&, CTextBoxItem* box) {
             box->GetText()->InsertText(u" more", kFormat, u"SimSun", u"Arial");
         }},
        {"a point added to a shape",
         [](Board& b, CTextBoxItem*) {
             static_cast<CShapeItem*>(b.Page().GetItems()->GetAt(0))->ChangePoints().Add(900, 400);
         }},
        {"a shape brought to the front",
         [](Board& b, CTextBoxItem*) { b.Page().GetItems()->GetAt(0)->BringToFront(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Board b;
        Fill(b);
        CTextBoxItem* box = AddTextBox(b);
        b.Flow();
        std::vector<Bytes> states{Stored(b)};
        std::vector<std::vector<CPoint>> places{Places(b)};
        const auto keep = [&] {
            states.push_back(Stored(b));
            places.push_back(Places(b));
        };
        b.Page().InsertText(u"x", u"Arial", u"SimSun", kFormat);
        keep();
        change.run(b, box);
        keep();
        ASSERT_NE(states[2], states[1]);
        b.Page().InsertText(u"y", u"Arial", u"SimSun", kFormat);
        keep();
        for (size_t state : {2, 0}) {
            ASSERT_TRUE(b.Page().CanUndo());
            b.Page().Undo();
            EXPECT_EQ(Stored(b), states[state]) << state;
            EXPECT_EQ(Places(b), places[state]) << state;
        }
        for (size_t state : {2, 3}) {
            ASSERT_TRUE(b.Page().CanRedo());
            b.Page().Redo();
            EXPECT_EQ(Stored(b), states[state]) << state;
            EXPECT_EQ(Places(b), places[state]) << state;
        }
    }
}

// An item or ink step taken while a table cell or a text box holds the keyboard, undone and
// redone, leaves the keyboard there (the items it keeps are not read again, so nothing else
// makes the block active): the cell's stored active flag stays, and typing reaches it.
TEST(Undo, AnItemOrInkStepKeepsTheKeyboardInACellOrTextBox) {
    struct Step {
        const char* name;
        std::function<void(Board&)> run;
    };
    const Step steps[] = {
        {"ink stroke", [](Board& b) { b.Page().AddInkStroke(Stroke(1500, 12000)); }},
        {"another item moved",
         [](Board& b) {
             b.Page().SaveUndo();
             b.Page().GetItems()->GetAt(0)->Offset(300, 200);
             b.Page().RelayoutItems();
         }},
    };
    for (const bool inBox : {false, true}) {
        for (const Step& step : steps) {
            SCOPED_TRACE(testing::Message() << step.name << (inBox ? " (text box)" : " (cell)"));
            Board b;
            Fill(b);
            CTextBlock* text = nullptr;
            if (inBox) {
                text = AddTextBox(b)->GetText();
            } else {
                auto* table = static_cast<CTableItem*>(b.Page().GetItems()->GetAt(1));
                text = table->GetModel()->GetCellAt(1, 0);
            }
            b.Flow();
            b.Page().GetPageAttributes()->SetActiveText(text);
            text->SetCaret(CTextPosition(text->GetCount() - 1, text->GetName()));
            const Bytes before = Stored(b);
            step.run(b);
            const Bytes after = Stored(b);
            b.Page().Undo();
            EXPECT_EQ(Stored(b), before);
            EXPECT_EQ(b.Page().GetActiveTextBlock(), text);
            b.Page().Redo();
            EXPECT_EQ(Stored(b), after);
            EXPECT_EQ(b.Page().GetActiveTextBlock(), text);
            const int count = text->GetCount();
            b.Page().InsertText(u"k", u"Arial", u"SimSun", kFormat);
            EXPECT_EQ(text->GetCount(), count + 1);
        }
    }
}

// An undo or redo that brings back items or ink alone keeps the text, and lays out only the
// text that the items move; the page count still follows the items and the ink, as a layout
// from the start counts it.
TEST(Undo, ItemsAndInkAloneComeBackWithThePagesALayoutFromTheStartCounts) {
    // Pages below the text's one or two.
    constexpr int kFar = 100000;
    struct Case {
        const char* name;
        std::function<void(Board&)> edit;
    };
    const std::vector<Case> cases = {
        {"an item moved far below the text",
         [](Board& b) { b.Page().GetItems()->GetAt(0)->Offset(0, kFar); }},
        {"an item added far below the text",
         [](Board& b) { AddShape(b, CRect(2000, kFar, 5000, kFar + 2000), 1); }},
        {"an ink stroke drawn far below the text",
         [](Board& b) { b.Page().GetInkStrokes()->Add(Stroke(3000, kFar)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        for (int i = 0; i < 20; ++i)
            b.Type(u"the text of the board flows around its items\n");
        AddShape(b, CRect(3000, 2000, 6000, 4000), 1);
        b.Flow();
        const int before = b.Page().GetPageCount();
        const std::vector<CPoint> placesBefore = Places(b);
        b.Page().SaveUndo();
        c.edit(b);
        b.Page().RelayoutItems();
        const int after = b.Page().GetPageCount();
        ASSERT_GT(after, before);
        const std::vector<CPoint> placesAfter = Places(b);
        b.Page().Undo();
        EXPECT_EQ(b.Page().GetPageCount(), before);
        EXPECT_EQ(Places(b), placesBefore);
        b.Page().Redo();
        EXPECT_EQ(b.Page().GetPageCount(), after);
        EXPECT_EQ(Places(b), placesAfter);
        b.Page().ClearRegions();
        b.Flow();
        EXPECT_EQ(b.Page().GetPageCount(), after);
        EXPECT_EQ(Places(b), placesAfter);
    }
}

// On a page of several pages, item edits, their undos and their redos lay the text out again
// only over the pages the items change; every time, the text lies where a layout from the
// start puts it, and each undo and redo gives back the page as it was.
TEST(Undo, ItemEditsOnALongPageComeBackWithTheTextAsLaidOutFromTheStart) {
    Board b;
    for (int i = 0; i < 160; ++i)
        b.Type(u"the text of the board flows around its items, page after page\n");
    b.Flow();
    const int pitch = MmToTwips(b.Doc().m_nPageHeight) + CWordPageSet::kPageGap;
    const auto item = [&b](int index) { return b.Page().GetItems()->GetAt(index); };
    const std::vector<std::function<void()>> edits = {
        [&] { AddShape(b, CRect(3000, pitch + 2000, 6000, pitch + 5000), 1); },
        [&] { item(0)->Offset(1500, pitch); },
        [&] { AddShape(b, CRect(2000, 2 * pitch - 1500, 5000, 2 * pitch + 1500), 2); },
        [&] { b.Page().GetItems()->Remove(item(0)); },
    };
    // The text as laid out now, checked against a layout of the same page from the start.
    const auto laidOut = [&b] {
        const std::vector<CPoint> places = Places(b);
        b.Page().ClearRegions();
        b.Flow();
        EXPECT_EQ(Places(b), places);
        return places;
    };
    std::vector<Bytes> states{Stored(b)};
    std::vector<std::vector<CPoint>> places{laidOut()};
    for (const auto& edit : edits) {
        b.Page().SaveUndo();
        edit();
        b.Page().RelayoutItems();
        states.push_back(Stored(b));
        places.push_back(laidOut());
    }
    ASSERT_GT(b.Page().GetPageCount(), 3);
    for (size_t state = edits.size(); state-- > 0;) {
        SCOPED_TRACE(testing::Message() << "undo to " << state);
        ASSERT_TRUE(b.Page().CanUndo());
        b.Page().Undo();
        EXPECT_EQ(Stored(b), states[state]);
        EXPECT_EQ(Places(b), places[state]);
        EXPECT_EQ(laidOut(), places[state]);
    }
    for (size_t state = 1; state <= edits.size(); ++state) {
        SCOPED_TRACE(testing::Message() << "redo to " << state);
        ASSERT_TRUE(b.Page().CanRedo());
        b.Page().Redo();
        EXPECT_EQ(Stored(b), states[state]);
        EXPECT_EQ(Places(b), places[state]);
    }
}

// Typing, pastes, deletions, format changes, item edits, undos and redos in a long mixed run
// on a page of several pages in one or two columns, with justified and centred paragraphs
// beside items and a table: after every step the text lies where a layout from the start puts
// it. Most steps lay out only what they changed, so a step that left any line elsewhere would
// make the two sides of a session, whose carets and histories differ, show different lines.
TEST(Undo, AMixedRunOfEditsUndosAndRedosKeepsTheTextAsLaidOutFromTheStart) {
    Board b;
    for (int i = 0; i < 70; ++i) {
        std::u16string text;
        for (int w = 0; w < 12 + i % 9 * 7; ++w)
            text += w % 5 == 4 ? u"justified " : u"run ";
        b.Type(text + u"\n");
    }
    const BYTE aligns[] = {CParaFormat::alignLeft, CParaFormat::alignJustify,
                           CParaFormat::alignCenter, CParaFormat::alignJustify};
    for (int i = 0, paragraph = 0; i < b.Count(); ++i) {
        if (IsBreakMark(b.At(i)->GetKind()))
            static_cast<CParagraphMark*>(b.At(i))->ChangeParaFormat().m_nAlign =
                aligns[paragraph++ % 4];
    }
    const int pitch = MmToTwips(b.Doc().m_nPageHeight) + CWordPageSet::kPageGap;
    for (int i = 0; i < 8; ++i) {
        const int x = 1500 + (i * 2711) % 6000;
        const int y = 1500 + (i * 7789) % (3 * pitch);
        AddShape(b, CRect(x, y, x + 2600, y + 2200), static_cast<BYTE>(1 + i % 3));
    }
    // A table beside the text on the second page, which grows as its cells take lines.
    auto owned = std::make_unique<CTableItem>(&b.Doc(), b.Page().GetItems());
    vzxtest::BuildGrid(*owned->GetModel(), "AB/CD");
    owned->SetOrigin(CPoint(2500, pitch + 3000));
    owned->SetWrap(3);
    owned->TakeModelSize();
    b.Page().GetItems()->Add(std::move(owned));
    b.Flow();
    ASSERT_GT(b.Page().GetPageCount(), 3);
    const CString name = b.Page().GetName();
    std::mt19937 random(2026);
    const auto pick = [&random](int count) { return static_cast<int>(random() % count); };
    const auto anyItem = [&] {
        CItemList* items = b.Page().GetItems();
        return items->GetAt(pick(items->GetCount()));
    };
    const auto caretAt = [&](int index) {
        b.Page().GetItems()->ClearSelection();
        b.Page().GetPageAttributes()->SetActiveText(&b.Page());
        b.Page().SetSelection(CTextPosition(index, name), CTextPosition(index, name));
    };
    using Step = std::pair<const char*, std::function<void()>>;
    const std::vector<Step> steps = {
        {"a letter typed",
         [&] {
             caretAt(pick(b.Count()));
             b.Page().InsertText(u"w", u"Arial", u"SimSun", CCharFormat());
         }},
        {"a paragraph mark typed",
         [&] {
             caretAt(pick(b.Count()));
             b.Page().InsertText(u"\r", u"Arial", u"SimSun", CCharFormat());
         }},
        {"a stretch deleted",
         [&] {
             const int from = pick(b.Count() - 1);
             b.Page().GetItems()->ClearSelection();
             b.Page().GetPageAttributes()->SetActiveText(&b.Page());
             Select(b, from, std::min(from + 1 + pick(60), b.Count() - 1));
             b.Page().Delete();
         }},
        {"a backspace",
         [&] {
             caretAt(1 + pick(b.Count() - 1));
             b.Page().Backspace();
         }},
        {"a selection typed over",
         [&] {
             const int from = pick(b.Count() - 1);
             caretAt(from);
             Select(b, from, std::min(from + 1 + pick(40), b.Count() - 1));
             b.Page().InsertText(u"over", u"Arial", u"SimSun", CCharFormat());
         }},
        {"a stretch set in another size",
         [&] {
             const int from = pick(b.Count() - 1);
             caretAt(from);
             Select(b, from, std::min(from + 1 + pick(80), b.Count() - 1));
             CCharFormatChange change;
             change.m_nKind = CCharFormatChange::kindSize;
             change.m_nSize = 8 + pick(20);
             b.Page().ApplyCharFormat(change);
         }},
        {"a paragraph aligned",
         [&] {
             caretAt(pick(b.Count()));
             b.Page().SetAlignment(aligns[pick(4)]);
         }},
        {"a line spacing set",
         [&] {
             caretAt(pick(b.Count()));
             b.Page().SetLineSpacing(static_cast<BYTE>(pick(6)));
         }},
        {"a line typed in a table cell",
         [&] {
             // An undo may have made the table anew, or removed it.
             CItemList* items = b.Page().GetItems();
             CTableItem* table = nullptr;
             for (int i = 0; i < items->GetCount() && !table; ++i)
                 table = dynamic_cast<CTableItem*>(items->GetAt(i));
             if (!table)
                 return;
             CTableCell* cell = table->GetModel()->GetCellAt(pick(2), pick(2));
             items->ClearSelection();
             b.Page().GetPageAttributes()->SetActiveText(cell);
             cell->SetCaret(CTextPosition(cell->GetCount() - 1, cell->GetName()));
             b.Page().InsertText(pick(3) ? u"cell words " : u"\r", u"Arial", u"SimSun",
                                 CCharFormat());
         }},
        {"text pasted",
         [&] {
             caretAt(pick(b.Count()));
             const std::u16string text = u"pasted words\r\nand more pasted words ";
             std::vector<BYTE> data;
             for (const char16_t unit : text) {
                 data.push_back(static_cast<BYTE>(unit & 0xFF));
                 data.push_back(static_cast<BYTE>(unit >> 8));
             }
             b.Page().PasteUnicodeTextData(data.data(), static_cast<int>(data.size()));
         }},
        {"one or two columns",
         [&] {
             b.Page().SaveUndo();
             b.Doc().m_nColumnCount = 3 - b.Doc().m_nColumnCount;
             b.Flow();
         }},
        {"an item's wrap changed",
         [&] {
             b.Page().SaveUndo();
             anyItem()->SetWrap(static_cast<BYTE>(pick(4)));
             b.Page().RelayoutItems();
         }},
        {"an item moved",
         [&] {
             b.Page().SaveUndo();
             anyItem()->Offset(pick(3001) - 1500, pick(2) ? pick(1201) - 600 : pitch);
             b.Page().RelayoutItems();
         }},
        {"an item added",
         [&] {
             b.Page().SaveUndo();
             const int x = 1000 + pick(7000);
             const int y = 1000 + pick(4 * pitch);
             AddShape(b, CRect(x, y, x + 1000 + pick(3000), y + 800 + pick(2500)),
                      static_cast<BYTE>(1 + pick(3)));
             b.Page().RelayoutItems();
         }},
        {"an item removed",
         [&] {
             if (b.Page().GetItems()->GetCount() < 2)
                 return;
             b.Page().SaveUndo();
             b.Page().GetItems()->Remove(anyItem());
             b.Page().RelayoutItems();
         }},
        {"an undo", [&] { b.Page().Undo(); }},
        {"an undo", [&] { b.Page().Undo(); }},
        {"a redo", [&] { b.Page().Redo(); }},
    };
    for (int n = 0; n < 300; ++n) {
        const auto& [name, run] = steps[pick(static_cast<int>(steps.size()))];
        SCOPED_TRACE(testing::Message() << "step " << n << ": " << name);
        run();
        const std::vector<CPoint> places = Places(b);
        b.Page().ClearRegions();
        b.Flow();
        const std::vector<CPoint> expected = Places(b);
        ASSERT_EQ(places.size(), expected.size());
        const auto differs = std::mismatch(places.begin(), places.end(), expected.begin());
        ASSERT_TRUE(differs.first == places.end())
            << "element " << differs.first - places.begin() << " of " << places.size();
    }
}

// An undo reads back only the items whose stored records differ from the page's at the same
// place: the others keep their objects. Whichever item changed, moved, or changed places in the
// list, the page comes back as it was.
TEST(Undo, AnUndoReadsBackOnlyTheItemsThatDiffer) {
    // A removed item is kept alive, so that no item read back can take its address.
    using Removed = std::vector<std::unique_ptr<CBoardItem>>;
    struct Edit {
        const char* name;
        std::function<void(Board&, Removed&)> run;
        std::vector<bool> kept;
    };
    const Edit edits[] = {
        {"the second moved",
         [](Board& b, Removed&) { b.Page().GetItems()->GetAt(1)->Offset(500, 300); },
         {true, false, true}},
        {"the first and last swapped places",
         [](Board& b, Removed&) {
             CItemList* items = b.Page().GetItems();
             items->Add(items->Remove(items->GetAt(0)));
             items->InsertAt(0, items->DetachAt(1));
         },
         {false, true, false}},
        {"the last removed",
         [](Board& b, Removed& removed) {
             removed.push_back(b.Page().GetItems()->Remove(b.Page().GetItems()->GetAt(2)));
         },
         {true, true, false}},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        Board b;
        b.Type(u"text around the items");
        AddShape(b, CRect(1000, 1000, 2000, 2000), 1);
        AddShape(b, CRect(3000, 1000, 4000, 2000), 1);
        AddShape(b, CRect(5000, 1000, 6000, 2000), 2);
        b.Flow();
        const Bytes before = Stored(b);
        std::vector<CBoardItem*> objects;
        for (int i = 0; i < 3; ++i)
            objects.push_back(b.Page().GetItems()->GetAt(i));
        Removed removed;
        b.Page().SaveUndo();
        edit.run(b, removed);
        b.Page().RelayoutItems();
        b.Page().Undo();
        EXPECT_EQ(Stored(b), before);
        ASSERT_EQ(b.Page().GetItems()->GetCount(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(b.Page().GetItems()->GetAt(i) == objects[static_cast<size_t>(i)],
                      edit.kept[static_cast<size_t>(i)])
                << i;
        b.Page().Redo();
        b.Page().Undo();
        EXPECT_EQ(Stored(b), before);
    }
}

// Typing steps keep the page's items and ink once between them: ten steps on a page with much
// ink hold the strokes' bytes once, not ten times.
TEST(Undo, TypingStepsShareTheItemsAndInk) {
    Board b;
    Fill(b);
    for (int i = 0; i < 300; ++i) {
        auto stroke = Stroke(100 * i, 50 * i);
        for (int p = 0; p < 50; ++p)
            stroke->AddPoint(CPointEntry(100 * i + 30 * p, 50 * i + p % 7));
        b.Page().GetInkStrokes()->Add(std::move(stroke));
    }
    const size_t inkBytes =
        vzxtest::StoreBytes([&](CArchive& ar) { b.Page().GetInkStrokes()->Store(ar); }).size();
    b.Page().InsertText(u"a", u"Arial", u"SimSun", kFormat);
    const size_t first = b.Page().GetUndoBytes();
    EXPECT_GT(first, inkBytes);
    for (int i = 0; i < 9; ++i)
        b.Page().InsertText(u"b", u"Arial", u"SimSun", kFormat);
    EXPECT_LT(b.Page().GetUndoBytes() - first, inkBytes / 2);
}

// Neighbouring steps hold the paragraphs their stretches hold alike once: typing steps hold
// little more than the paragraph typed in. A paragraph that changed in place keeps bytes of its
// own in the steps after the change even when its length stayed (bold on, then off again), so
// every undo and redo gives back the page of its step.
TEST(Undo, StepsShareOnlyTheParagraphsTheyHoldAlike) {
    Board b;
    for (int i = 0; i < 9; ++i)
        b.Type(std::u16string(120, static_cast<char16_t>(u'a' + i)) + u"\n");
    const CString name = b.Page().GetName();
    const auto caretAt = [&](int index) {
        b.Page().SetSelection(CTextPosition(index, name), CTextPosition(index, name));
    };
    const auto type = [&](const char16_t* text) {
        b.Page().InsertText(text, u"Arial", u"SimSun", kFormat);
    };
    const Bytes paragraph = vzxtest::StoreBytes([&](CArchive& ar) {
        for (int i = 0; i <= 120; ++i)
            b.At(i)->StoreWithKind(ar, 2);
    });
    // Paragraph 4 holds the caret; its stretch holds paragraphs 2 to 6.
    const int caret = 4 * 121 + 60;
    caretAt(caret);
    type(u"x");
    const size_t first = b.Page().GetUndoBytes();
    for (int i = 0; i < 10; ++i)
        type(u"x");
    EXPECT_LT(b.Page().GetUndoBytes() - first, 10 * 2 * paragraph.size());

    b.Page().ClearUndo();
    // Each step: where the caret or the selection goes first (no step of its own), then the
    // edit.
    const auto typeAt = [&](int index, const char16_t* text) {
        return std::pair<std::function<void()>, std::function<void()>>{
            [&, index] { caretAt(index); }, [&, text] { type(text); }};
    };
    const auto bold = [&](int index, BOOL on) {
        return std::pair<std::function<void()>, std::function<void()>>{
            [&, index] { Select(b, index, index + 1); }, [&, on] { b.Page().SetBold(on); }};
    };
    const std::pair<std::function<void()>, std::function<void()>> steps[] = {
        typeAt(caret, u"y"),      bold(3 * 121 + 5, TRUE), typeAt(caret + 12, u"z"),
        bold(3 * 121 + 5, FALSE), bold(5 * 121 + 7, TRUE), typeAt(caret + 13, u"w"),
    };
    std::vector<Bytes> before;
    std::vector<Bytes> after;
    for (const auto& [prepare, edit] : steps) {
        prepare();
        before.push_back(Stored(b));
        edit();
        after.push_back(Stored(b));
    }
    for (size_t i = before.size(); i-- > 0;) {
        b.Page().Undo();
        EXPECT_EQ(Stored(b), before[i]) << "undo of step " << i;
    }
    // A redo gives back the page as the next step found it, the last one the page after it.
    for (size_t i = 0; i < after.size(); ++i) {
        b.Page().Redo();
        EXPECT_EQ(Stored(b), i + 1 < before.size() ? before[i + 1] : after[i])
            << "redo of step " << i;
    }
}

// An undo measures again only the elements it puts back and those whose measure follows from
// their neighbours: spaces that lead their paragraph again, CJK brackets beside each other.
// The page comes back as it was, text places and measures too.
TEST(Undo, TheNeighboursOfARestoredStretchAreMeasuredAgain) {
    struct Case {
        const char* name;
        const char16_t* text;
        int caret;
        const char16_t* typed;
    };
    const Case cases[] = {
        {"spaces after it lead the paragraph again", u"one\n   two", 4, u"x"},
        {"an opening bracket after an opening one", u"中「文", 1, u"「"},
        {"a closing bracket before a closing one", u"」」文", 1, u"x"},
    };
    CCharFormat large;
    large.m_nSize = 720;
    large.m_bBold = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        b.Type(c.text);
        b.Flow();
        Select(b, c.caret, c.caret);
        const Bytes before = Stored(b);
        const std::vector<CPoint> places = Places(b);
        std::vector<int> widths;
        for (int i = 0; i < b.Count(); ++i)
            widths.push_back(b.At(i)->m_nWidth);
        b.Page().InsertText(c.typed, u"Arial", u"SimSun", large);
        b.Page().Undo();
        EXPECT_EQ(Stored(b), before);
        EXPECT_EQ(Places(b), places);
        for (int i = 0; i < b.Count(); ++i)
            EXPECT_EQ(b.At(i)->m_nWidth, widths[static_cast<size_t>(i)]) << i;
    }
}

namespace {

// The first element of the paragraph that holds element index.
int ParagraphStartOf(Board& b, int index) {
    while (index > 0 && !IsParagraphEnd(b.At(index - 1)->GetKind()))
        --index;
    return index;
}

// The first element of paragraph n (0 the first).
int ParagraphStartAt(Board& b, int n) {
    int index = 0;
    for (int found = 0; found < n; ++index)
        found += IsParagraphEnd(b.At(index)->GetKind()) ? 1 : 0;
    return index;
}

} // namespace

// An Enter, a tall letter and a Backspace typed at a paragraph's start (which joins it to the
// one before), after its first letter, inside it and at its end, undone, redone and undone
// again, lay the text out as a
// layout from the start does: in one or two columns, across page breaks, beside items, with
// paragraphs of other alignments and line spacings. The paragraphs after the restored ones move as
// they stand: a paragraph of the last page, given widths no measure gives, keeps them.
TEST(Undo, EntersAndBackspacesUndoneAndRedoneLayOutAsFromTheStart) {
    // Paragraphs of one to seven lines, then six of a line each on the last page.
    const auto paragraphs = [](Board& b, int count, int breakEvery = 0) {
        for (int i = 0; i < count; ++i) {
            std::u16string text;
            for (int w = 0; w < 6 + i % 7 * 9; ++w)
                text += w % 4 == 3 ? u"words " : u"run ";
            b.Type(text + u"\n");
            if (breakEvery && i % breakEvery == breakEvery - 1)
                b.PageBreak();
        }
        for (int i = 0; i < 6; ++i)
            b.Type(u"tail line\n");
    };
    struct Case {
        const char* name;
        std::function<void(Board&)> setup;
    };
    const int pitch = MmToTwips(CWordDoc().m_nPageHeight) + CWordPageSet::kPageGap;
    CCharFormat large;
    large.m_nSize = 720;
    const std::vector<Case> cases = {
        {"one column", [&](Board& b) { paragraphs(b, 40); }},
        {"two columns",
         [&](Board& b) {
             paragraphs(b, 70);
             b.Doc().m_nColumnCount = 2;
         }},
        {"page breaks", [&](Board& b) { paragraphs(b, 40, 6); }},
        {"items beside the text",
         [&](Board& b) {
             paragraphs(b, 40);
             for (int i = 0; i < 9; ++i) {
                 const int x = 1500 + (i * 2711) % 6000;
                 const int y = 1500 + (i * 4789) % (3 * pitch);
                 AddShape(b, CRect(x, y, x + 2600, y + 1800), static_cast<BYTE>(1 + i % 3));
             }
         }},
        {"paragraphs of other alignments and line spacings",
         [&](Board& b) {
             paragraphs(b, 40);
             const BYTE aligns[] = {CParaFormat::alignLeft, CParaFormat::alignCenter,
                                    CParaFormat::alignRight, CParaFormat::alignJustify};
             for (int i = 0, n = 0; i < b.Count(); ++i) {
                 if (!IsBreakMark(b.At(i)->GetKind()))
                     continue;
                 CParaFormat& format = static_cast<CParagraphMark*>(b.At(i))->ChangeParaFormat();
                 format.m_nAlign = aligns[n % 4];
                 format.m_nLineSpacing = static_cast<BYTE>(n++ % 6);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        c.setup(b);
        b.Flow();
        ASSERT_GT(b.Page().GetPageCount(), 2);
        const CString name = b.Page().GetName();
        // The text laid out as it is equals a layout from the start.
        const auto checkLaidOut = [&b] {
            const vzxtest::MeasuredState state = vzxtest::StateOf(b);
            b.Page().ClearRegions();
            b.Flow();
            const vzxtest::MeasuredState fromStart = vzxtest::StateOf(b);
            ASSERT_TRUE(state == fromStart) << vzxtest::FirstDifference(state, fromStart);
        };
        // Undo or Redo with the paragraph before the last tail line wider than measured.
        const auto restore = [&](bool undo) {
            const int first = ParagraphStartOf(b, ParagraphStartOf(b, b.Count() - 1) - 2);
            std::vector<int> widths;
            for (int i = first; !IsBreakMark(b.At(i)->GetKind()); ++i)
                widths.push_back(b.At(i)->m_nWidth += 7);
            ASSERT_TRUE(undo ? b.Page().CanUndo() : b.Page().CanRedo());
            undo ? b.Page().Undo() : b.Page().Redo();
            const int moved = ParagraphStartOf(b, ParagraphStartOf(b, b.Count() - 1) - 2);
            for (size_t i = 0; i < widths.size(); ++i) {
                ASSERT_EQ(b.At(moved + static_cast<int>(i))->m_nWidth, widths[i])
                    << "element " << i << " of a paragraph past the restored ones";
                b.At(moved + static_cast<int>(i))->m_nWidth -= 7;
            }
            ASSERT_NO_FATAL_FAILURE(checkLaidOut());
        };
        // The first paragraph that starts on the second page.
        int secondPage = 1;
        while (
            secondPage < b.Count() &&
            !(IsParagraphEnd(b.At(secondPage - 1)->GetKind()) &&
              b.Page().PageIndexFromY(b.At(secondPage)->m_x, b.At(secondPage)->GetLineTop()) > 0))
            ++secondPage;
        // The last letter of paragraph 12's second line: a wide letter there sends its word
        // down to the third line, and an undo brings it back up.
        int thirdLine = ParagraphStartAt(b, 12);
        for (int lines = 0; lines < 2; ++lines) {
            const int top = b.At(thirdLine)->GetLineTop();
            while (b.At(thirdLine)->GetLineTop() == top)
                ++thirdLine;
        }
        // A Backspace has no text; a tall letter changes its line's height.
        const std::pair<const char*, const char16_t*> keys[] = {
            {"an Enter", u"\r"}, {"a tall letter", u"W"}, {"a Backspace", nullptr}};
        const std::vector<std::pair<const char*, int>> places = {
            {"the start of paragraph 3", ParagraphStartAt(b, 3)},
            {"the first letter of paragraph 5", ParagraphStartAt(b, 5) + 1},
            {"the middle of paragraph 12", (ParagraphStartAt(b, 12) + ParagraphStartAt(b, 13)) / 2},
            {"the end of paragraph 12's second line", thirdLine - 2},
            {"the end of paragraph 20", ParagraphStartAt(b, 21) - 1},
            {"the start of the second page", secondPage},
        };
        for (const auto& [where, place] : places) {
            for (const auto& [key, text] : keys) {
                SCOPED_TRACE(testing::Message() << key << " at " << where);
                b.Page().GetPageAttributes()->SetActiveText(&b.Page());
                b.Page().SetSelection(CTextPosition(place, name), CTextPosition(place, name));
                if (text)
                    b.Page().InsertText(text, u"Arial", u"SimSun", large);
                else
                    ASSERT_TRUE(b.Page().Backspace());
                ASSERT_NO_FATAL_FAILURE(checkLaidOut());
                for (const bool undo : {true, false, true}) {
                    SCOPED_TRACE(undo ? "undo" : "redo");
                    ASSERT_NO_FATAL_FAILURE(restore(undo));
                }
            }
        }
    }
}

namespace {

// The undo and redo steps of a run as a person sees them: the page before each step (with the
// changes made since the step before, which have no step of their own), and the pages that
// redo brings back.
class UndoModel {
public:
    void Step(const Bytes& before) {
        m_undo.push_back(before);
        m_redo.clear();
    }
    // The page an undo of the page as it is must give, or nothing when the model has none; a
    // list that dropped its oldest steps (it keeps a hundred) has none left either.
    std::optional<Bytes> Undo(const Bytes& now, bool canUndo) {
        if (!canUndo) {
            EXPECT_TRUE(m_undo.size() >= CWordPageSet::kUndoLimit - 2 || m_undo.empty())
                << m_undo.size() << " steps left to undo";
            m_undo.clear();
            return std::nullopt;
        }
        EXPECT_FALSE(m_undo.empty()) << "an undo the run never made";
        if (m_undo.empty())
            return std::nullopt;
        m_redo.push_back(now);
        Bytes before = m_undo.back();
        m_undo.pop_back();
        return before;
    }
    std::optional<Bytes> Redo(const Bytes& now, bool canRedo) {
        EXPECT_EQ(canRedo, !m_redo.empty());
        if (!canRedo || m_redo.empty())
            return std::nullopt;
        m_undo.push_back(now);
        Bytes after = m_redo.back();
        m_redo.pop_back();
        return after;
    }

private:
    std::vector<Bytes> m_undo;
    std::vector<Bytes> m_redo;
};

// Where two stored pages first differ.
size_t FirstDifference(const Bytes& a, const Bytes& b) {
    return static_cast<size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first -
                               a.begin());
}

// How many steps each seed runs: the sanitizers' build runs the same seeds shorter.
int RandomRunSteps() {
#if defined(__SANITIZE_ADDRESS__)
    return 150;
#else
    return 1200;
#endif
}

} // namespace

// An item moved or given another wrap mode beside long paragraphs, and the change undone: the
// text that only the item moves is laid out again from the line before the regions that
// changed, with that line's place and region, until a paragraph below them lies where it lay.
// The undo gives back every element's measure and place (the widths that placing a line takes
// from the spaces ending it too), and the redo those of the change, as a layout from the start
// has them: in paragraphs of every alignment, with words wider than the text beside an item,
// and for changes that leave the line before the changed regions in its paragraph's first line,
// in another region, or below the item.
TEST(Undo, ItemChangesBesideLongParagraphsUndoneLayOutAsFromTheStart) {
    struct Case {
        const char* name;
        BYTE align;
        bool longWord;
    };
    const Case cases[] = {
        {"left", CParaFormat::alignLeft, false},
        {"centred", CParaFormat::alignCenter, false},
        {"right", CParaFormat::alignRight, false},
        {"justified", CParaFormat::alignJustify, false},
        {"left, a word wider than the text beside the item", CParaFormat::alignLeft, true},
    };
    const auto move = [](int x, int y) { return [x, y](CBoardItem* item) { item->Offset(x, y); }; };
    const auto wrap = [](BYTE mode) { return [mode](CBoardItem* item) { item->SetWrap(mode); }; };
    const std::vector<std::pair<const char*, std::function<void(CBoardItem*)>>> edits = {
        {"moved down a little", move(0, 150)},
        {"moved up a little", move(0, -400)},
        {"moved right", move(900, 0)},
        {"moved left", move(-700, 0)},
        {"moved down past its paragraph", move(0, 2600)},
        {"moved off the text", move(0, 60000)},
        {"moved a line's height down", move(0, 380)},
        {"text on its left", wrap(1)},
        {"text on its right", wrap(2)},
        {"text above and below it", wrap(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        for (int i = 0; i < 7; ++i) {
            std::u16string text;
            for (int w = 0; w < 60 + i % 4 * 25; ++w)
                text += w % 6 == 5 ? u"beside " : u"run ";
            if (c.longWord && i % 3 == 1)
                text += u"aVeryLongWordWithoutAnySpaceThatNoNarrowRegionBesideAnItemCanHold ";
            b.Type(text + u"\n");
        }
        for (int i = 0; i < b.Count(); ++i) {
            if (IsBreakMark(b.At(i)->GetKind()))
                static_cast<CParagraphMark*>(b.At(i))->ChangeParaFormat().m_nAlign = c.align;
        }
        AddShape(b, CRect(4200, 3300, 6900, 4700), 3);
        AddShape(b, CRect(1500, 6100, 3900, 7000), 2);
        AddShape(b, CRect(7000, 8200, 9400, 9400), 1);
        b.Flow();
        const vzxtest::MeasuredState start = vzxtest::StateOf(b);
        const Bytes stored = Stored(b);
        for (int item = 0; item < 3; ++item) {
            for (const auto& [how, edit] : edits) {
                SCOPED_TRACE(testing::Message() << "item " << item << ": " << how);
                b.Page().SaveUndo();
                edit(b.Page().GetItems()->GetAt(item));
                b.Page().RelayoutItems();
                const vzxtest::MeasuredState moved = vzxtest::StateOf(b);
                const Bytes movedBytes = Stored(b);
                b.Page().Undo();
                vzxtest::MeasuredState now = vzxtest::StateOf(b);
                ASSERT_TRUE(now == start) << vzxtest::FirstDifference(now, start);
                ASSERT_TRUE(Stored(b) == stored);
                b.Page().Redo();
                now = vzxtest::StateOf(b);
                ASSERT_TRUE(now == moved) << "redo: " << vzxtest::FirstDifference(now, moved);
                ASSERT_TRUE(Stored(b) == movedBytes);
                b.Page().Undo();
            }
        }
        b.Page().ClearRegions();
        b.Flow();
        const vzxtest::MeasuredState fromStart = vzxtest::StateOf(b);
        EXPECT_TRUE(fromStart == start) << vzxtest::FirstDifference(fromStart, start);
    }
}

// Random runs of typing, deletions, formats, pastes, item and ink edits, typing in a table cell
// and a text box, undos and redos, with changes that have no step of their own in between
// (the caret, the selection, the keyboard moving to a cell, an item the peer's command moves):
// every undo gives back the stored page from before its step, every redo the page an undo left,
// and the text always lies where a layout from the start puts it.
TEST(Undo, RandomRunsGiveBackTheStoredPageOfEveryStep) {
    CWordPageSet::SetStoredPartsCheck([] { ADD_FAILURE() << "the parts differ from the page"; });
    for (const unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Board b;
        Fill(b);
        AddTextBox(b);
        // The last page holds its items in several runs of an undo step's parts.
        for (int i = 0; seed == 4 && i < 2 * CItemList::kPartRun; ++i) {
            const CPoint at(1000 + 2000 * (i % 4), 1000 + 1500 * (i / 4));
            AddShape(b, CRect(at, CSize(800, 600)), static_cast<BYTE>(i % 4));
        }
        b.Flow();
        std::mt19937 random(seed);
        const auto pick = [&random](int count) {
            return count > 0 ? static_cast<int>(random() % static_cast<unsigned>(count)) : 0;
        };
        const CString name = b.Page().GetName();
        CItemList* items = b.Page().GetItems();
        const auto caretAt = [&](int index) {
            items->ClearSelection();
            b.Page().GetPageAttributes()->SetActiveText(&b.Page());
            b.Page().SetSelection(CTextPosition(index, name), CTextPosition(index, name));
        };
        const auto anywhere = [&] { caretAt(pick(b.Count())); };
        const auto stretch = [&](int most) {
            return [&, most] {
                const int from = pick(b.Count() - 1);
                caretAt(from);
                Select(b, from, std::min(from + 1 + pick(most), b.Count() - 1));
            };
        };
        const auto anyItem = [&] {
            return items->GetCount() ? items->GetAt(pick(items->GetCount())) : nullptr;
        };
        const auto found = [&](auto* (*cast)(CBoardItem*)) -> decltype(cast(nullptr)) {
            for (int i = 0; i < items->GetCount(); ++i) {
                if (auto* item = cast(items->GetAt(i)))
                    return item;
            }
            return nullptr;
        };
        const auto table = [](CBoardItem* item) { return dynamic_cast<CTableItem*>(item); };
        const auto textBox = [](CBoardItem* item) { return dynamic_cast<CTextBoxItem*>(item); };
        // The keyboard to a text of an item (a cell, the text box), its caret placed.
        const auto keyboardTo = [&](CTextBlock* text, int index) {
            items->ClearSelection();
            b.Page().GetPageAttributes()->SetActiveText(text);
            text->SetCaret(CTextPosition(index, text->GetName()));
        };
        const auto type = [&](const char16_t* text) {
            if (!b.Page().GetActiveTextBlock())
                return false;
            b.Page().InsertText(text, u"Arial", u"SimSun", CCharFormat());
            return true;
        };
        const auto itemStep = [&](const std::function<void(CBoardItem*)>& change) {
            CBoardItem* item = anyItem();
            if (!item)
                return false;
            b.Page().SaveUndo();
            change(item);
            b.Page().RelayoutItems();
            return true;
        };
        // What a step does first without a step of its own (the caret, a selection), then
        // what it does with one; the second says whether it saved a step.
        enum Kind { edit, undo, redo };
        struct Step {
            const char* name;
            Kind kind;
            std::function<void()> prepare;
            std::function<bool()> run;
        };
        const auto nothing = [] {};
        const auto noStep = [] { return false; };
        const std::vector<Step> steps = {
            {"caret moved", edit, anywhere, noStep},
            {"an item selected", edit, [&] { SelectItems(b, {pick(items->GetCount())}); }, noStep},
            {"an item moved by the peer without a step", edit,
             [&] {
                 if (CBoardItem* item = anyItem()) {
                     item->Offset(pick(601) - 300, pick(601) - 300);
                     b.Page().RelayoutItems();
                 }
             },
             noStep},
            {"letters typed", edit, anywhere, [&] { return type(pick(2) ? u"ab" : u"中文"); }},
            {"a paragraph mark typed", edit, anywhere, [&] { return type(u"\r"); }},
            {"letters typed where the caret is", edit, nothing, [&] { return type(u"xy"); }},
            {"a backspace", edit, nothing,
             [&] { return b.Page().CanBackspace() && b.Page().Backspace(); }},
            {"a stretch deleted", edit, stretch(30),
             [&] { return b.Page().CanDelete() && b.Page().Delete(); }},
            {"bold", edit, stretch(20),
             [&] {
                 b.Page().SetBold(pick(2));
                 return true;
             }},
            {"a size", edit, stretch(20),
             [&] {
                 CCharFormatChange change;
                 change.m_nKind = CCharFormatChange::kindSize;
                 change.m_nSize = pick(2) ? 720 : 105;
                 b.Page().ApplyCharFormat(change);
                 return true;
             }},
            {"a paragraph aligned", edit, anywhere,
             [&] {
                 b.Page().SetAlignment(static_cast<BYTE>(1 + pick(4)));
                 return true;
             }},
            {"text pasted", edit, anywhere,
             [&] {
                 const char16_t text[] = u"one\r\ntwo";
                 return b.Page().PasteUnicodeTextData(reinterpret_cast<const BYTE*>(text),
                                                      sizeof text - 2) != FALSE;
             }},
            {"a shape added", edit, nothing,
             [&] {
                 b.Page().SaveUndo();
                 const int x = 1000 + pick(6000);
                 const int y = 1000 + pick(9000);
                 AddShape(b, CRect(x, y, x + 1500, y + 1200), static_cast<BYTE>(pick(4)));
                 b.Page().RelayoutItems();
                 return true;
             }},
            {"an item moved", edit, nothing,
             [&] {
                 return itemStep(
                     [&](CBoardItem* item) { item->Offset(pick(2001) - 1000, pick(2001) - 1000); });
             }},
            {"an item's wrap", edit, nothing,
             [&] {
                 return itemStep(
                     [&](CBoardItem* item) { item->SetWrap(static_cast<BYTE>(pick(4))); });
             }},
            {"a shape removed", edit, nothing,
             [&] {
                 CBoardItem* item = anyItem();
                 if (!item || table(item) || textBox(item))
                     return false;
                 b.Page().SaveUndo();
                 items->Remove(item);
                 b.Page().RelayoutItems();
                 return true;
             }},
            {"a stroke drawn", edit, nothing,
             [&] {
                 b.Page().AddInkStroke(Stroke(pick(8000), pick(12000)));
                 return true;
             }},
            {"ink erased", edit, nothing,
             [&] {
                 const int x = pick(8000);
                 const int y = pick(12000);
                 b.Page().EraseInk(CRect(x, y, x + 2500, y + 2500));
                 return true;
             }},
            {"typed in a cell", edit,
             [&] {
                 if (CTableItem* grid = found(+table)) {
                     CTableCell* cell = grid->GetModel()->GetCellAt(pick(2), pick(2));
                     keyboardTo(cell, cell->GetCount() - 1);
                 }
             },
             [&] { return type(pick(3) ? u"cell " : u"\r"); }},
            {"typed in the text box", edit,
             [&] {
                 if (CTextBoxItem* box = found(+textBox))
                     keyboardTo(box->GetText(), pick(box->GetText()->GetCount()));
             },
             [&] { return type(u"box"); }},
            {"an undo", undo, nothing, noStep},
            {"an undo", undo, nothing, noStep},
            {"a redo", redo, nothing, noStep},
        };
        UndoModel model;
        // The last steps' names, which a failure shows.
        std::deque<std::string> recent;
        for (int n = 0; n < RandomRunSteps(); ++n) {
            const Step& step = steps[static_cast<size_t>(pick(static_cast<int>(steps.size())))];
            recent.push_back(step.name);
            if (recent.size() > 8)
                recent.pop_front();
            std::string trace = "step " + std::to_string(n);
            for (const std::string& name : recent)
                trace += ", " + name;
            SCOPED_TRACE(trace);
            step.prepare();
            const Bytes before = Stored(b);
            std::optional<Bytes> expected;
            if (step.kind == undo) {
                expected = model.Undo(before, b.Page().CanUndo() != FALSE);
                b.Page().Undo();
            } else if (step.kind == redo) {
                expected = model.Redo(before, b.Page().CanRedo() != FALSE);
                b.Page().Redo();
            } else if (step.run()) {
                model.Step(before);
            }
            if (expected) {
                const Bytes now = Stored(b);
                ASSERT_TRUE(now == *expected)
                    << "the stored page differs from byte " << FirstDifference(now, *expected)
                    << " of " << now.size() << " (" << expected->size() << ")";
            }
            const std::vector<CPoint> places = Places(b);
            b.Page().ClearRegions();
            b.Flow();
            ASSERT_EQ(Places(b), places) << "the text lies elsewhere than a layout from the start";
        }
    }
    CWordPageSet::SetStoredPartsCheck(nullptr);
}
