// Undo steps keep the items' stored forms as parts shared between steps, and a table keeps the
// parts of its cells from step to step where nothing got at them: in a run of random edits,
// undos and redos on a page with a table, every step holds the bytes a whole store of the
// items gives (as every step did before cells kept their parts), so undo and redo give back
// what they did; and typing in a large table adds little to the undo list. A shape, a picture
// or a text box keeps its part while its revision stays, so every change to it (for a text box,
// to its text as well) must count the revision.
#include "../BoardFixture.h"
#include "TableGrid.h"
#include "TestSupport.h"

#include "documents/pageset/CharFormatChange.h"
#include "objects/boxes/TableItem.h"
#include "objects/items/HitCodes.h"
#include "objects/items/ItemFactory.h"
#include "objects/items/PageAttributes.h"
#include "objects/pictures/ImageItem.h"
#include "objects/shapes/BasicShapes.h"
#include "objects/shapes/BracketShapes.h"
#include "objects/shapes/LineShapes.h"
#include "objects/shapes/PolygonShapes.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "platform/VirtualKeys.h"
#include "richtext/elements/CharElement.h"
#include "richtext/elements/DateField.h"
#include "richtext/elements/InlineGroup.h"
#include "richtext/elements/ParagraphMark.h"
#include "richtext/elements/TextFrameElement.h"
#include "richtext/tables/TableModel.h"
#include "richtext/text/TableCell.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using vzxtest::Board;

namespace {

// A page of three paragraphs and a table of the layout below them, the caret in its first
// cell.
CTableItem* AddTableBelowText(Board& b, const char* layout) {
    for (int i = 0; i < 3; ++i)
        b.Type(u"第" + std::u16string(1, u'一' + i) + u"段 text\n");
    auto table = std::make_unique<CTableItem>(&b.Doc(), b.Page().GetItems());
    vzxtest::BuildGrid(*table->GetModel(), layout);
    table->SetOrigin(CPoint(1500, 3000));
    table->TakeModelSize();
    CTableItem* item = table.get();
    b.Page().GetItems()->Add(std::move(table));
    b.Flow();
    return item;
}

CTableItem* TheTable(Board& b) {
    for (int i = 0; i < b.Page().GetItems()->GetCount(); ++i) {
        if (auto* table = dynamic_cast<CTableItem*>(b.Page().GetItems()->GetAt(i)))
            return table;
    }
    return nullptr;
}

// The middle of a cell on the page; the model is only read, so that the parts stay.
CPoint CellMiddle(CTableItem* item, int row, int column) {
    const CTableModel* table = item->ReadModel();
    const CTableCell* cell = table->GetCellAt(std::min(row, table->GetRowCount() - 1),
                                              std::min(column, table->GetColumnCount() - 1));
    return item->GetOrigin() +
           CPoint(cell->m_x + cell->m_nWidth / 2, cell->m_y + cell->m_nHeight / 2);
}

// A press and release through the page's mouse handling, with moves to the points between.
void PressAndRelease(Board& b, const std::vector<CPoint>& points) {
    b.Page().BeginItemDrag(points.front().x, points.front().y);
    for (size_t i = 1; i < points.size(); ++i)
        b.Page().DragItemTo(points[i].x, points[i].y);
    b.Page().EndItemDrag(points.back().x, points.back().y);
}

using RandomEdit = std::function<void(Board&, std::mt19937&)>;

int Pick(std::mt19937& random, int n) {
    return static_cast<int>(random() % static_cast<unsigned>(n));
}

const std::vector<RandomEdit>& RandomEdits() {
    static const std::vector<RandomEdit> edits = {
        // Typing: Chinese, Latin, a paragraph mark, several at once.
        [](Board& b, std::mt19937& r) {
            static const char16_t* texts[] = {u"字", u"ab", u"\r", u"表格 words", u"长文字"};
            b.Page().InsertText(texts[Pick(r, 5)], u"Times New Roman", u"SimSun", CCharFormat());
        },
        [](Board& b, std::mt19937&) { b.Page().Backspace(); },
        [](Board& b, std::mt19937&) { b.Page().Delete(); },
        [](Board& b, std::mt19937& r) {
            static const UINT keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END};
            b.Page().OnKey(keys[Pick(r, 6)], FALSE, Pick(r, 4) == 0);
        },
        [](Board& b, std::mt19937&) { b.Page().Undo(); },
        [](Board& b, std::mt19937&) { b.Page().Redo(); },
        // A click into a cell, or a drag over several.
        [](Board& b, std::mt19937& r) {
            CTableItem* item = TheTable(b);
            const CPoint from = CellMiddle(item, Pick(r, 6), Pick(r, 5));
            if (Pick(r, 3))
                PressAndRelease(b, {from});
            else
                PressAndRelease(b, {from, CellMiddle(item, Pick(r, 6), Pick(r, 5))});
        },
        // A click into the page text below the table.
        [](Board& b, std::mt19937&) { PressAndRelease(b, {CPoint(1500, 900)}); },
        [](Board& b, std::mt19937& r) {
            switch (Pick(r, 6)) {
            case 0:
                b.Page().InsertTableRow();
                break;
            case 1:
                b.Page().InsertTableColumn();
                break;
            case 2:
                b.Page().DeleteTableRow();
                break;
            case 3:
                b.Page().DeleteTableColumn();
                break;
            case 4:
                b.Page().MergeTableCells();
                break;
            default:
                b.Page().SplitTableCellBy(1 + Pick(r, 2), 1 + Pick(r, 2));
                break;
            }
        },
        [](Board& b, std::mt19937& r) {
            static const BYTE alignments[] = {16, 32, 64};
            b.Page().SetVerticalAlignment(alignments[Pick(r, 3)]);
        },
        [](Board& b, std::mt19937& r) {
            CCharFormatChange change;
            change.m_nKind = CCharFormatChange::kindBold;
            change.m_bBold = Pick(r, 2);
            b.Page().ApplyCharFormat(change);
        },
        [](Board& b, std::mt19937& r) { b.Page().SetAlignment(static_cast<BYTE>(1 + Pick(r, 3))); },
        // The table moved in a step of its own, as a drag of its frame does.
        [](Board& b, std::mt19937& r) {
            b.Page().SaveUndo();
            TheTable(b)->Offset(Pick(r, 3) * 100 - 100, Pick(r, 3) * 100 - 100);
            b.Page().RelayoutItems();
        },
        // A cell changed in place without a step, through the table's model.
        [](Board& b, std::mt19937& r) {
            CTableModel* table = TheTable(b)->GetModel();
            CTableCell* cell =
                table->GetCellAt(Pick(r, table->GetRowCount()), Pick(r, table->GetColumnCount()));
            cell->m_nVAlign = cell->m_nVAlign == 64 ? 16 : 64;
        },
    };
    return edits;
}

// Every store of a random run's steps holds the bytes the items store whole: the parts a cell
// kept from an earlier step are its bytes still.
TEST(UndoParts, RandomTableEditsKeepOnlyPartsThatHold) {
    int step = -1;
    size_t edit = 0;
    CWordPageSet::SetStoredPartsCheck([&] {
        ADD_FAILURE() << "the parts differ from the items at step " << step << ", edit " << edit;
    });
    for (const unsigned seed : {11u, 12u, 13u, 14u, 15u, 16u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Board b;
        CTableItem* item = AddTableBelowText(b, "ABCDE/FGHIJ/KLLMN/OLLPQ/RSTUV/WXYZa");
        PressAndRelease(b, {CellMiddle(item, 0, 0)});
        std::mt19937 random(seed);
        for (step = 0; step < 300; ++step) {
            edit = random() % RandomEdits().size();
            RandomEdits()[edit](b, random);
        }
    }
    CWordPageSet::SetStoredPartsCheck(nullptr);
}

// 100 characters typed into a cell of a 60 x 40 table, its row growing every few of them,
// hold the table's cells once and little more per step.
TEST(UndoParts, TypingInALargeTableSharesItsCells) {
    Board b;
    CTableItem* item = AddTableBelowText(b, "A");
    CTableModel* table = item->GetModel();
    table->Build(60, 40, nullptr);
    item->TakeModelSize();
    b.Flow();
    PressAndRelease(b, {CellMiddle(item, 0, 0)});
    b.Page().InsertText(u"字", u"Times New Roman", u"SimSun", CCharFormat());
    const size_t first = b.Page().GetUndoBytes();
    const int height = item->GetSize().cy;
    for (int i = 0; i < 100; ++i)
        b.Page().InsertText(u"字", u"Times New Roman", u"SimSun", CCharFormat());
    ASSERT_GT(item->GetSize().cy, height + 20 * 200) << "the row grew line by line";
    EXPECT_LT(b.Page().GetUndoBytes() - first, 3u << 20) << "the table takes " << first;
}

// A page of three paragraphs with shapes of three kinds and pictures beside and below them,
// four items to a row.
std::vector<CBoardItem*> AddItemsBesideText(Board& b, int count = 4) {
    for (int i = 0; i < 3; ++i)
        b.Type(u"第" + std::u16string(1, u'一' + i) + u"段 text\n");
    std::vector<CBoardItem*> items;
    const WORD kinds[] = {SHAPE_RECTANGLE, SHAPE_ELLIPSE, SHAPE_LINE};
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<CBoardItem> item;
        if (i % 4 < 3) {
            auto shape = CreateShape(kinds[i % 4], b.Page().GetItems());
            shape->ChangePoints().Add(0, 0);
            shape->ChangePoints().Add(1500, 1000);
            item = std::move(shape);
        } else {
            auto picture = std::make_unique<CImageItem>(&b.Doc(), b.Page().GetItems(), CString(),
                                                        CString(u"picture"));
            picture->ChangePoints().Add(0, 0);
            picture->ChangePoints().Add(1500, 1000);
            item = std::move(picture);
        }
        const int x = 1200 + 1700 * (i % 4);
        const int y = 2500 + 1200 * (i / 4);
        item->SetRect(x, y, x + 1500, y + 1000);
        items.push_back(item.get());
        b.Page().GetItems()->Add(std::move(item));
    }
    // Shapes with stored fields of their own: a pentagon and a pair of braces.
    std::unique_ptr<CShapeItem> own[] = {
        std::make_unique<CShapeRegularPolygon>(&b.Doc(), b.Page().GetItems(), 5),
        std::make_unique<CShapeBracketPair>(&b.Doc(), b.Page().GetItems(), SHAPE_BRACE)};
    for (int i = 0; i < 2; ++i) {
        own[i]->ChangePoints().Add(0, 0);
        own[i]->ChangePoints().Add(700, 500);
        own[i]->SetRect(1200 + 1700 * i, 5500, 1900 + 1700 * i, 6000);
        items.push_back(own[i].get());
        b.Page().GetItems()->Add(std::move(own[i]));
    }
    // Two text boxes, one with a text frame in its text.
    for (int i = 0; i < 2; ++i) {
        CTextBoxItem* box = vzxtest::AddTextBox(b.Doc(), i ? u"框中 text" : u"第二框");
        box->Offset(1200 + 1700 * i, 4000);
        items.push_back(box);
    }
    CTextBlock* text = static_cast<CTextBoxItem*>(items.back())->GetText();
    text->SetCaret(CTextPosition(1, text->GetName()));
    auto frame = std::make_unique<CTextFrameElement>(&b.Doc(), text);
    frame->CreateGroup()->InitEmpty(CCharFormat());
    text->InsertAt(1, std::move(frame));
    text->Layout(1);
    b.Flow();
    return items;
}

CBoardItem* AnyItem(Board& b, std::mt19937& r) {
    CItemList* items = b.Page().GetItems();
    return items->GetCount() ? items->GetAt(Pick(r, items->GetCount())) : nullptr;
}

// A new shape where the first row of items lies.
std::unique_ptr<CBoardItem> NewShape(Board& b, std::mt19937& r) {
    auto shape = CreateShape(SHAPE_ELLIPSE, b.Page().GetItems());
    shape->ChangePoints().Add(0, 0);
    shape->ChangePoints().Add(1000, 800);
    const int x = 1000 + Pick(r, 6000);
    shape->SetRect(x, 2600, x + 1000, 3400);
    return shape;
}

CTextBoxItem* AnyTextBox(Board& b, std::mt19937& r) {
    std::vector<CTextBoxItem*> boxes;
    for (int i = 0; i < b.Page().GetItems()->GetCount(); ++i) {
        if (auto* box = dynamic_cast<CTextBoxItem*>(b.Page().GetItems()->GetAt(i)))
            boxes.push_back(box);
    }
    return boxes.empty() ? nullptr
                         : boxes[static_cast<size_t>(Pick(r, static_cast<int>(boxes.size())))];
}

// An element of the box's text or of the group of a text frame in it.
CInlineElement* AnyElement(CTextBoxItem* box, std::mt19937& r) {
    CElementBlock* block = box->GetText();
    CElementBlock* group = nullptr;
    for (int i = 0; i < block->GetCount() && !group; ++i) {
        if (auto* frame = dynamic_cast<CTextFrameElement*>(block->GetElement(i)))
            group = frame->GetGroup();
    }
    if (group && Pick(r, 2))
        block = group;
    return block->GetElement(Pick(r, block->GetCount()));
}

// A stored field of a text box or of its text changed in place, without a step.
const std::vector<std::function<void(CTextBoxItem*, std::mt19937&)>>& TextBoxChanges() {
    using Box = CTextBoxItem;
    static const std::vector<std::function<void(Box*, std::mt19937&)>> changes = {
        [](Box* x, std::mt19937& r) { x->SetLineColor(Pick(r, 2) ? 0xFF : 0xFF00); },
        [](Box* x, std::mt19937& r) { x->SetLineStyle(static_cast<WORD>(1 + Pick(r, 3))); },
        [](Box* x, std::mt19937& r) { x->SetFillStyle(Pick(r, 2) ? 1000 : 1001); },
        [](Box* x, std::mt19937& r) { x->SetFillColor(Pick(r, 2) ? 0xFF : 0xFF00); },
        [](Box* x, std::mt19937& r) { x->SetLineEnds(static_cast<BYTE>(Pick(r, 3)), 1); },
        [](Box* x, std::mt19937& r) { x->SetAngle(Pick(r, 3) * 0.5); },
        [](Box* x, std::mt19937& r) {
            x->SetVAlign(static_cast<BYTE>(16 << Pick(r, 3)));
            x->AlignText();
        },
        [](Box* x, std::mt19937& r) {
            x->SetFrameKindValue(static_cast<WORD>(1 + Pick(r, 18)));
            x->SetFrameKind();
        },
        [](Box* x, std::mt19937& r) {
            if (int* point = x->ChangePoints().GetPointPtr(1))
                point[0] = 1500 + Pick(r, 800);
            x->Normalize();
        },
        // The text: its caret, typing formats, elements and their formats.
        [](Box* x, std::mt19937& r) {
            CTextBlock* text = x->GetText();
            text->SetSelection(CTextPosition(Pick(r, text->GetCount()), text->GetName()),
                               text->GetAnchor());
        },
        [](Box* x, std::mt19937& r) { x->GetText()->ChangeCharFormat().m_bBold = Pick(r, 2); },
        [](Box* x, std::mt19937& r) {
            x->GetText()->ChangeParaFormat().m_nAlign = static_cast<BYTE>(1 + Pick(r, 4));
        },
        [](Box* x, std::mt19937& r) {
            AnyElement(x, r)->ChangeFormat().m_nSize = static_cast<WORD>(180 + 30 * Pick(r, 3));
        },
        [](Box* x, std::mt19937& r) {
            if (auto* c = dynamic_cast<CCharElement*>(AnyElement(x, r)))
                c->SetCode(static_cast<WORD>(u'a' + Pick(r, 3)));
        },
        [](Box* x, std::mt19937& r) {
            if (auto* mark = dynamic_cast<CParagraphMark*>(AnyElement(x, r)))
                mark->ChangeParaFormat().m_nLeftIndent = 100 * Pick(r, 3);
        },
        [](Box* x, std::mt19937& r) {
            CTextBlock* text = x->GetText();
            for (int i = 0; i < text->GetCount(); ++i) {
                if (auto* frame = dynamic_cast<CTextFrameElement*>(text->GetElement(i))) {
                    frame->SetColor(Pick(r, 2) ? 0xFF : 0xFFFF00);
                    frame->SetLinkTarget(Pick(r, 2) ? u"http://127.0.0.1/" : u"");
                    int at = 1;
                    frame->GetGroup()->InsertText(&at, u"链", CCharFormat(), u"SimSun",
                                                  u"Times New Roman");
                }
            }
        },
        [](Box* x, std::mt19937& r) {
            CTextBlock* text = x->GetText();
            const int at = Pick(r, text->GetCount());
            if (text->GetElement(at)->GetKind() != kElemEndOfText &&
                text->GetElement(at)->GetKind() != kElemTextFrame) {
                text->DeleteAt(at);
                text->SetCaret(CTextPosition(0, text->GetName()));
            }
        },
    };
    return changes;
}

// Edits of the items: through the page's commands on a selection, with a step, and each
// stored field changed in place without one, as the peer's commands and the mouse do.
const std::vector<RandomEdit>& RandomItemEdits() {
    using Change = std::function<void(CBoardItem*, std::mt19937&)>;
    const auto onShape = [](void (*change)(CShapeItem*, std::mt19937&)) -> Change {
        return [change](CBoardItem* item, std::mt19937& r) {
            if (auto* shape = dynamic_cast<CShapeItem*>(item))
                change(shape, r);
        };
    };
    const auto onPicture = [](void (*change)(CImageItem*, std::mt19937&)) -> Change {
        return [change](CBoardItem* item, std::mt19937& r) {
            if (auto* picture = dynamic_cast<CImageItem*>(item))
                change(picture, r);
        };
    };
    static const std::vector<Change> inPlace = {
        [](CBoardItem* s, std::mt19937& r) { s->Offset(Pick(r, 3) * 50 - 50, 50); },
        [](CBoardItem* s, std::mt19937& r) { s->SetSize(CSize(1000 + Pick(r, 3) * 100, 900)); },
        [](CBoardItem* s, std::mt19937& r) { s->SetWrap(static_cast<BYTE>(Pick(r, 4))); },
        [](CBoardItem* s, std::mt19937& r) { s->SetLayer(static_cast<BYTE>(Pick(r, 15))); },
        [](CBoardItem* s, std::mt19937& r) { s->SetSelected(static_cast<BYTE>(Pick(r, 2))); },
        [](CBoardItem* s, std::mt19937& r) { s->SetId(Pick(r, 2) ? u"形状" : u"item"); },
        [](CBoardItem* s, std::mt19937& r) { s->SetCaption(Pick(r, 2) ? u"图一" : u"", FALSE); },
        onShape([](CShapeItem* s, std::mt19937& r) { s->SetAngle(Pick(r, 3) * 0.5); }),
        onShape(
            [](CShapeItem* s, std::mt19937& r) { s->SetArrows(static_cast<BYTE>(Pick(r, 3)), 1); }),
        onShape([](CShapeItem* s, std::mt19937& r) {
            s->SetLineStyle(static_cast<WORD>(1 + Pick(r, 3)));
        }),
        onShape(
            [](CShapeItem* s, std::mt19937& r) { s->SetLineColor(Pick(r, 2) ? 0xFF : 0xFF00); }),
        onShape([](CShapeItem* s, std::mt19937& r) { s->SetFillStyle(Pick(r, 2) ? 1000 : 1001); }),
        onShape(
            [](CShapeItem* s, std::mt19937& r) { s->SetFillColor(Pick(r, 2) ? 0xFF : 0xFF00); }),
        onShape([](CShapeItem* s, std::mt19937& r) { s->ChangePoints().Add(Pick(r, 1500), 500); }),
        onShape([](CShapeItem* s, std::mt19937& r) {
            if (int* point = s->ChangePoints().GetPointPtr(0))
                point[0] = Pick(r, 300);
        }),
        [](CBoardItem* s, std::mt19937& r) {
            if (auto* polygon = dynamic_cast<CShapeRegularPolygon*>(s))
                static_cast<void>(Pick(r, 2) ? polygon->AddVertex() : polygon->RemoveVertex());
        },
        onPicture([](CImageItem* p, std::mt19937& r) { p->SetAngle(Pick(r, 3) * 0.5); }),
        onPicture([](CImageItem* p, std::mt19937& r) { p->SetBorder(Pick(r, 2)); }),
        onPicture(
            [](CImageItem* p, std::mt19937& r) { p->SetBorderColor(Pick(r, 2) ? 0xFF : 0xFF00); }),
        onPicture([](CImageItem* p, std::mt19937& r) { p->SetTransparentWhite(Pick(r, 2)); }),
        onPicture([](CImageItem* p, std::mt19937& r) {
            if (int* point = p->ChangePoints().GetPointPtr(1))
                point[1] = 800 + Pick(r, 400);
        }),
    };
    static const std::vector<RandomEdit> edits = {
        [](Board& b, std::mt19937& r) {
            static const char16_t* texts[] = {u"字", u"ab", u"\r"};
            b.Page().InsertText(texts[Pick(r, 3)], u"Times New Roman", u"SimSun", CCharFormat());
        },
        [](Board& b, std::mt19937&) { b.Page().Backspace(); },
        [](Board& b, std::mt19937&) { b.Page().Undo(); },
        [](Board& b, std::mt19937&) { b.Page().Redo(); },
        // An item selected, then a command on the selection.
        [](Board& b, std::mt19937& r) {
            CBoardItem* item = AnyItem(b, r);
            if (!item)
                return;
            b.Page().GetItems()->ClearSelection();
            item->SetSelected(1);
            switch (Pick(r, 9)) {
            case 0:
                b.Page().ApplyLineColor(Pick(r, 2) ? 0xFF0000 : 0x00FF00);
                break;
            case 1:
                b.Page().ApplyFillFormat(1000, Pick(r, 2) ? 0xFF0000 : 0x0000FF);
                break;
            case 2:
                b.Page().SetLineStyle(static_cast<short>(1 + Pick(r, 4)));
                break;
            case 3:
                b.Page().MoveSelectedItems(Pick(r, 3) * 100 - 100, 100);
                break;
            case 4:
                b.Page().SetItemProperties(static_cast<BYTE>(Pick(r, 4)), Pick(r, 2) ? u"图" : u"");
                break;
            case 5:
                b.Page().BringForward();
                break;
            case 6:
                b.Page().BringToFront();
                break;
            case 7:
                b.Page().SendBackward();
                break;
            default:
                b.Page().SendToBack();
                break;
            }
            b.Page().GetPageAttributes()->SetActiveText(&b.Page());
        },
        // Items that come and go with a step: grouped, ungrouped, deleted, copied and pasted,
        // drawn.
        [](Board& b, std::mt19937& r) {
            CItemList* items = b.Page().GetItems();
            CBoardItem* item = AnyItem(b, r);
            if (!item)
                return;
            items->ClearSelection();
            item->SetSelected(1);
            switch (Pick(r, 5)) {
            case 0:
                for (int n = Pick(r, 3); n >= 0; --n)
                    AnyItem(b, r)->SetSelected(1);
                if (b.Page().CanGroupSelection())
                    b.Page().GroupSelection(TRUE);
                break;
            case 1:
                if (b.Page().CanUngroup())
                    b.Page().UngroupSelection();
                break;
            case 2:
                b.Page().Delete();
                break;
            case 3:
                if (b.Page().Copy() && b.Page().CanPaste())
                    b.Page().Paste();
                break;
            default:
                items->ClearSelection();
                b.Page().AddCreatedItem(NewShape(b, r));
                break;
            }
            b.Page().GetPageAttributes()->SetActiveText(&b.Page());
        },
        // An item added or taken away without a step, as the peer's commands do.
        [](Board& b, std::mt19937& r) {
            CItemList* items = b.Page().GetItems();
            if (Pick(r, 2) && items->GetCount() > 0)
                items->Remove(AnyItem(b, r)).reset();
            else
                items->Add(NewShape(b, r));
            b.Page().RelayoutItems();
        },
        // A stored field changed in place, without a step.
        [](Board& b, std::mt19937& r) {
            if (CBoardItem* item = AnyItem(b, r)) {
                inPlace[static_cast<size_t>(Pick(r, static_cast<int>(inPlace.size())))](item, r);
                b.Page().RelayoutItems();
            }
        },
        // A text box's text takes or gives up the keyboard; typed into while it holds it.
        [](Board& b, std::mt19937& r) {
            CTextBoxItem* box = AnyTextBox(b, r);
            CPageAttributes* attributes = b.Page().GetPageAttributes();
            if (!box || Pick(r, 3) == 0) {
                attributes->SetActiveText(&b.Page());
                return;
            }
            attributes->SetActiveText(box->GetText());
            static const char16_t* texts[] = {u"字", u"ab", u"\r"};
            for (int i = Pick(r, 3); i > 0; --i) {
                if (Pick(r, 3))
                    b.Page().InsertText(texts[Pick(r, 3)], u"Times New Roman", u"SimSun",
                                        CCharFormat());
                else
                    b.Page().Backspace();
            }
        },
        // Format commands on the text of a selected text box.
        [](Board& b, std::mt19937& r) {
            CTextBoxItem* box = AnyTextBox(b, r);
            if (!box)
                return;
            b.Page().GetPageAttributes()->SetActiveText(&b.Page());
            b.Page().GetItems()->ClearSelection();
            box->SetSelected(1);
            switch (Pick(r, 5)) {
            case 0: {
                CCharFormatChange change;
                change.m_nKind = CCharFormatChange::kindSize;
                change.m_nSize = 180 + 60 * Pick(r, 3);
                b.Page().ApplyCharFormat(change);
                break;
            }
            case 1:
                b.Page().SetAlignment(static_cast<BYTE>(1 + Pick(r, 4)));
                break;
            case 2:
                b.Page().SetLineSpacing(static_cast<BYTE>(Pick(r, 3)));
                break;
            case 3:
                b.Page().SetVerticalAlignment(static_cast<BYTE>(16 << Pick(r, 3)));
                break;
            default:
                b.Page().SetTextFrameColor(Pick(r, 2) ? 0xFF : 0xFF00);
                break;
            }
        },
        [](Board& b, std::mt19937& r) {
            if (CTextBoxItem* box = AnyTextBox(b, r)) {
                const auto& changes = TextBoxChanges();
                changes[static_cast<size_t>(Pick(r, static_cast<int>(changes.size())))](box, r);
                box->GetText()->Layout(1);
                b.Page().RelayoutItems();
            }
        },
    };
    return edits;
}

// Whether every element of the block and of the groups in it has the block that holds it as
// its parent: a change inside a text box's text counts through the parents.
bool ParentsHold(CElementBlock* block) {
    for (int i = 0; i < block->GetCount(); ++i) {
        CInlineElement* element = block->GetElement(i);
        if (element->GetParentObject() != block)
            return false;
        auto* frame = dynamic_cast<CTextFrameElement*>(element);
        if (frame &&
            (frame->GetGroup()->GetParentObject() != frame || !ParentsHold(frame->GetGroup())))
            return false;
    }
    return true;
}

// Every store of a random run of item edits, typing, undos and redos holds the bytes the
// items store whole: an item, a run of items and the whole list kept their parts only while
// they did not change. The larger page has items in several runs, and edits that add and
// remove items move them from run to run.
TEST(UndoParts, RandomItemEditsKeepOnlyPartsThatHold) {
    int step = -1;
    CWordPageSet::SetStoredPartsCheck(
        [&] { ADD_FAILURE() << "the parts differ from the items at step " << step; });
    for (const int count : {4, 2 * CItemList::kPartRun + 1}) {
        for (const unsigned seed : {21u, 22u, 23u, 24u}) {
            SCOPED_TRACE(testing::Message() << count << " items, seed " << seed);
            Board b;
            AddItemsBesideText(b, count);
            std::mt19937 random(seed);
            for (step = 0; step < 300; ++step) {
                RandomItemEdits()[random() % RandomItemEdits().size()](b, random);
                for (int i = 0; i < b.Page().GetItems()->GetCount(); ++i) {
                    if (auto* box = dynamic_cast<CTextBoxItem*>(b.Page().GetItems()->GetAt(i))) {
                        ASSERT_TRUE(ParentsHold(box->GetText())) << "step " << step;
                    }
                }
            }
        }
    }
    CWordPageSet::SetStoredPartsCheck(nullptr);
}

// A typing step stores again only the item that changed since the step before; the others
// are taken over as they were.
TEST(UndoParts, TypingStoresAgainOnlyTheItemsThatChanged) {
    Board b;
    const std::vector<CBoardItem*> items = AddItemsBesideText(b);
    const auto type = [&b] {
        b.Page().InsertText(u"字", u"Times New Roman", u"SimSun", CCharFormat());
    };
    type();
    std::vector<CStoredPart::Ref> kept;
    for (CBoardItem* item : items) {
        kept.push_back(item->GetKeptPart(2));
        ASSERT_TRUE(kept.back()) << "an item keeps its part";
    }
    auto* shape = static_cast<CShapeItem*>(items[1]);
    const COLORREF before = shape->GetFillColor();
    shape->SetFillColor(before ^ 0x123456);
    type();
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->GetKeptPart(2) == kept[i], i != 1) << i;
    // Undone to the state before the first typing, the shape has its colour back.
    b.Page().Undo();
    b.Page().Undo();
    EXPECT_EQ(static_cast<CShapeItem*>(b.Page().GetItems()->GetAt(1))->GetFillColor(), before);
}

// The bytes an item stores in the undo steps' schema.
std::vector<BYTE> StoredBytes(CBoardItem* item) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        item->Store(ar, 2);
        ar.Close();
    }
    return std::vector<BYTE>(file.GetBuffer(), file.GetBuffer() + file.GetLength());
}

// Page text and a text box whose text holds a date field and a text frame with text.
CTextBoxItem* AddRichTextBox(Board& b) {
    b.Type(u"page text");
    CTextBoxItem* box = vzxtest::AddTextBox(b.Doc(), u"框 text");
    CTextBlock* text = box->GetText();
    text->InsertAt(1, std::make_unique<CDateField>(&b.Doc(), text));
    auto frame = std::make_unique<CTextFrameElement>(&b.Doc(), text);
    frame->CreateGroup()->InitEmpty(CCharFormat());
    int at = 1;
    frame->GetGroup()->InsertText(&at, u"链", CCharFormat(), u"SimSun", u"Times New Roman");
    text->InsertAt(2, std::move(frame));
    text->SetCaret(CTextPosition(3, text->GetName()));
    text->Layout(1);
    b.Flow();
    return box;
}

template <typename T>
T* FirstOf(CElementBlock* block) {
    for (int i = 0; i < block->GetCount(); ++i) {
        if (auto* found = dynamic_cast<T*>(block->GetElement(i)))
            return found;
    }
    return nullptr;
}

// Each change of what a text box stores, its text's included, makes the box store itself again
// at the next step: a box that kept its part through such a change would give back the old
// bytes on undo.
TEST(UndoParts, EveryStoredChangeOfATextBoxStoresItAgain) {
    using Box = CTextBoxItem;
    const auto group = [](Box* x) { return FirstOf<CTextFrameElement>(x->GetText())->GetGroup(); };
    const auto face = [](CInlineElement* e) -> CCharFormat& { return e->ChangeFormat(); };
    const std::vector<std::pair<const char*, std::function<void(Box*, Board&)>>> cases = {
        {"line colour", [](Box* x, Board&) { x->SetLineColor(0x123456); }},
        {"line style", [](Box* x, Board&) { x->SetLineStyle(3); }},
        {"fill style", [](Box* x, Board&) { x->SetFillStyle(1000); }},
        {"fill colour", [](Box* x, Board&) { x->SetFillColor(0x123456); }},
        {"line ends", [](Box* x, Board&) { x->SetLineEnds(2, 3); }},
        {"angle", [](Box* x, Board&) { x->SetAngle(0.5); }},
        {"vertical alignment", [](Box* x, Board&) { x->SetVAlign(64); }},
        {"text origin", [](Box* x, Board&) { x->SetTextOrigin(CPoint(7, 9)); }},
        {"frame kind", [](Box* x, Board&) { x->SetFrameKindValue(5); }},
        {"a point", [](Box* x, Board&) { x->ChangePoints().GetPointPtr(1)[0] += 100; }},
        {"text box width",
         [](Box* x, Board&) {
             auto* text = static_cast<CBoxTextBlock*>(x->GetText());
             text->SetBoxSize(900, text->GetBoxHeight());
         }},
        {"text box height",
         [](Box* x, Board&) {
             auto* text = static_cast<CBoxTextBlock*>(x->GetText());
             text->SetBoxSize(text->GetBoxWidth(), 700);
         }},
        {"caret", [](Box* x, Board&) { x->GetText()->ChangeCaret().m_nIndex = 0; }},
        {"anchor",
         [](Box* x, Board&) {
             x->GetText()->SetAnchor(CTextPosition(0, x->GetText()->GetName()));
         }},
        {"typing format", [](Box* x, Board&) { x->GetText()->ChangeCharFormat().m_bBold = 1; }},
        {"paragraph format", [](Box* x, Board&) { x->GetText()->ChangeParaFormat().m_nAlign = 4; }},
        {"element inserted",
         [](Box* x, Board&) {
             int at = 0;
             x->GetText()->CElementBlock::InsertText(&at, u"新", CCharFormat(), u"SimSun",
                                                     u"Times New Roman");
         }},
        {"element removed", [](Box* x, Board&) { x->GetText()->DeleteAt(0); }},
        {"character format",
         [face](Box* x, Board&) { face(x->GetText()->GetElement(0)).m_nSize = 300; }},
        {"character set anew",
         [](Box* x, Board&) {
             CCharFormat bold = x->GetText()->GetElement(0)->GetFormat();
             bold.m_bBold = 1;
             x->GetText()->GetElement(0)->SetFormat(bold);
         }},
        {"kind", [](Box* x, Board&) { x->GetText()->GetElement(0)->SetKind(kElemUnused19); }},
        {"code", [](Box* x, Board&) { FirstOf<CCharElement>(x->GetText())->SetCode(u'z'); }},
        {"mark format",
         [](Box* x, Board&) {
             FirstOf<CParagraphMark>(x->GetText())->ChangeParaFormat().m_nLeftIndent = 200;
         }},
        {"mark name", [](Box* x, Board&) { FirstOf<CParagraphMark>(x->GetText())->SetName(u"m"); }},
        {"date style", [](Box* x, Board&) { FirstOf<CDateField>(x->GetText())->SetStyle(4); }},
        {"frame colour",
         [](Box* x, Board&) { FirstOf<CTextFrameElement>(x->GetText())->SetColor(1); }},
        {"frame style",
         [](Box* x, Board&) { FirstOf<CTextFrameElement>(x->GetText())->SetStyle(2); }},
        {"link kind",
         [](Box* x, Board&) { FirstOf<CTextFrameElement>(x->GetText())->SetLinkKind(2); }},
        {"link target",
         [](Box* x, Board&) {
             FirstOf<CTextFrameElement>(x->GetText())->SetLinkTarget(u"http://127.0.0.1/");
         }},
        {"second kind",
         [](Box* x, Board&) { FirstOf<CTextFrameElement>(x->GetText())->SetSecondKind(3); }},
        {"second text",
         [](Box* x, Board&) { FirstOf<CTextFrameElement>(x->GetText())->SetSecondText(u"二"); }},
        {"text in a frame",
         [group](Box* x, Board&) {
             int at = 1;
             group(x)->InsertText(&at, u"链", CCharFormat(), u"SimSun", u"Times New Roman");
         }},
        {"format in a frame",
         [group, face](Box* x, Board&) { face(group(x)->GetElement(0)).m_crColor = 0xFF; }},
        {"takes the keyboard",
         [](Box* x, Board& b) { b.Page().GetPageAttributes()->SetActiveText(x->GetText()); }},
    };
    CWordPageSet::SetStoredPartsCheck([] { ADD_FAILURE() << "the parts differ from the items"; });
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        Board b;
        CTextBoxItem* box = AddRichTextBox(b);
        b.Page().InsertText(u"字", u"Times New Roman", u"SimSun", CCharFormat());
        ASSERT_TRUE(box->GetKeptPart(2)) << "a step keeps the box's part";
        const std::vector<BYTE> before = StoredBytes(box);
        change(box, b);
        ASSERT_NE(StoredBytes(box), before) << "the change is stored";
        EXPECT_FALSE(box->GetKeptPart(2)) << "the box is stored again";
        // The next step's parts hold what the box stores now.
        b.Page().InsertText(u"字", u"Times New Roman", u"SimSun", CCharFormat());
    }
    CWordPageSet::SetStoredPartsCheck(nullptr);
}

// Each change of what an element of the page text stores, in a paragraph the typing steps
// around it do not touch, makes the next step write that paragraph again: a step that took the
// paragraph's earlier part would give back the old bytes on undo.
TEST(UndoParts, EveryStoredChangeOfAPageElementWritesItsParagraphAgain) {
    using Page = CWordPageSet;
    const auto frame = [](Page& p) { return FirstOf<CTextFrameElement>(&p); };
    const auto face = [](CInlineElement* e) -> CCharFormat& { return e->ChangeFormat(); };
    const std::vector<std::pair<const char*, std::function<void(Page&)>>> cases = {
        {"character format", [face](Page& p) { face(p.GetElement(0)).m_nSize = 300; }},
        {"character set anew",
         [](Page& p) {
             CCharFormat bold = p.GetElement(0)->GetFormat();
             bold.m_bBold = 1;
             p.GetElement(0)->SetFormat(bold);
         }},
        {"kind", [](Page& p) { p.GetElement(0)->SetKind(kElemUnused19); }},
        {"code", [](Page& p) { FirstOf<CCharElement>(&p)->SetCode(u'z'); }},
        {"mark format",
         [](Page& p) { FirstOf<CParagraphMark>(&p)->ChangeParaFormat().m_nLeftIndent = 200; }},
        {"mark name", [](Page& p) { FirstOf<CParagraphMark>(&p)->SetName(u"m"); }},
        {"date style", [](Page& p) { FirstOf<CDateField>(&p)->SetStyle(4); }},
        {"frame colour", [frame](Page& p) { frame(p)->SetColor(1); }},
        {"frame style", [frame](Page& p) { frame(p)->SetStyle(2); }},
        {"link kind", [frame](Page& p) { frame(p)->SetLinkKind(2); }},
        {"link target", [frame](Page& p) { frame(p)->SetLinkTarget(u"http://127.0.0.1/"); }},
        {"second kind", [frame](Page& p) { frame(p)->SetSecondKind(3); }},
        {"second text", [frame](Page& p) { frame(p)->SetSecondText(u"二"); }},
        {"text in a frame",
         [frame](Page& p) {
             int at = 1;
             frame(p)->GetGroup()->InsertText(&at, u"链", CCharFormat(), u"SimSun",
                                              u"Times New Roman");
         }},
        {"format in a frame",
         [frame, face](Page& p) { face(frame(p)->GetGroup()->GetElement(0)).m_crColor = 0xFF; }},
        {"element inserted",
         [](Page& p) {
             int at = 0;
             p.CElementBlock::InsertText(&at, u"新", CCharFormat(), u"SimSun", u"Times New Roman");
         }},
        {"element removed", [](Page& p) { p.DeleteAt(1); }},
        // Records kept from the last write stop at an element that is not the same or that
        // changed what it stores.
        {"character format, then an element added at the paragraph's end",
         [face](Page& p) {
             face(p.GetElement(0)).m_nSize = 300;
             int at = 4;
             p.CElementBlock::InsertText(&at, u"新", CCharFormat(), u"SimSun", u"Times New Roman");
         }},
        {"date style, then the element before the mark removed",
         [](Page& p) {
             FirstOf<CDateField>(&p)->SetStyle(4);
             p.DeleteAt(3);
         }},
    };
    CWordPageSet::SetStoredPartsCheck([] { ADD_FAILURE() << "the parts differ from the page"; });
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        Board b;
        // A paragraph with a date field and a text frame, and two after it; the caret in the
        // last, so that each step's stretch holds all three and typing changes only the last.
        b.Type(u"ab\ncd\nef");
        CWordPageSet& page = b.Page();
        page.InsertAt(1, std::make_unique<CDateField>(&b.Doc(), &page));
        auto added = std::make_unique<CTextFrameElement>(&b.Doc(), &page);
        added->CreateGroup()->InitEmpty(CCharFormat());
        int at = 1;
        added->GetGroup()->InsertText(&at, u"链", CCharFormat(), u"SimSun", u"Times New Roman");
        page.InsertAt(2, std::move(added));
        const CTextPosition end(page.GetCount() - 1, page.GetName());
        page.SetSelection(end, end);
        b.Flow();
        const auto type = [&] {
            page.InsertText(u"字", u"Times New Roman", u"SimSun", CCharFormat());
        };
        type();
        type();
        const std::vector<BYTE> before =
            vzxtest::StoreBytes([&](CArchive& ar) { page.Store(ar, 2); });
        change(page);
        ASSERT_NE(vzxtest::StoreBytes([&](CArchive& ar) { page.Store(ar, 2); }), before)
            << "the change is stored";
        const CTextPosition last(page.GetCount() - 1, page.GetName());
        page.SetSelection(last, last);
        b.Flow();
        const std::vector<BYTE> changed =
            vzxtest::StoreBytes([&](CArchive& ar) { page.Store(ar, 2); });
        type();
        page.Undo();
        EXPECT_EQ(vzxtest::StoreBytes([&](CArchive& ar) { page.Store(ar, 2); }), changed)
            << "the undo gives back the page as the change left it";
    }
    CWordPageSet::SetStoredPartsCheck(nullptr);
}

// A text box's text holds the keyboard when a step is stored; once the page text takes the
// keyboard back, the box stores itself again (its text no longer says it holds it).
TEST(UndoParts, ATextGivingUpTheKeyboardStoresItsBoxAgain) {
    CWordPageSet::SetStoredPartsCheck([] { ADD_FAILURE() << "the parts differ from the items"; });
    Board b;
    CTextBoxItem* box = AddRichTextBox(b);
    b.Page().GetPageAttributes()->SetActiveText(box->GetText());
    b.Page().SaveUndo();
    ASSERT_TRUE(box->GetKeptPart(2));
    const std::vector<BYTE> before = StoredBytes(box);
    b.Page().GetPageAttributes()->SetActiveText(&b.Page());
    ASSERT_NE(StoredBytes(box), before);
    EXPECT_FALSE(box->GetKeptPart(2));
    b.Page().InsertText(u"字", u"Times New Roman", u"SimSun", CCharFormat());
    CWordPageSet::SetStoredPartsCheck(nullptr);
}

} // namespace
