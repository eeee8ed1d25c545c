// The frame's item and table commands between two controls: the side with the operating right
// runs them from its frame, the other side replays what arrives and ends with the same page.
// Also which commands the frame offers, and the line colour, line style and grouping.
#include "FrameFixture.h"
#include "TableGrid.h"

#include "documents/document/WordDoc.h"
#include "documents/pageset/WordPageSet.h"
#include "frame/DrawExtButton.h"
#include "frame/DrawExtButtons.h"
#include "frame/FigurePropDlg.h"
#include "frame/FillStyleDlg.h"
#include "frame/GridPopupDlg.h"
#include "frame/TableBorderDlg.h"
#include "objects/boxes/TableItem.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/GroupItem.h"
#include "protocol/CmdItemProperties.h"
#include "protocol/CmdMenuCommand.h"
#include "protocol/CommandQueue.h"
#include "protocol/MessageFrame.h"
#include "richtext/tables/TableModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <functional>
#include <string>

using vzxtest::BuildGrid;
using vzxtest::Drain;
using vzxtest::Grid;

namespace {

// Once the next modal dialog is open, acts on it.
void WhenModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            act(dialog);
    });
}

// A press and a release at a point of a popup, as the mouse gives them.
void ClickAt(QWidget* popup, const CRect& place) {
    const QPointF at(place.CenterPoint().x, place.CenterPoint().y);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &release);
}

void PressKey(QWidget* popup) {
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &key);
}

void ClickOk(QWidget* dialog) {
    if (auto* ok = dialog->findChild<QAbstractButton*>(QStringLiteral("1")))
        ok->click();
}

class ItemCommands : public vzxtest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        ASSERT_EQ(m_peer.OnCreate(), 0);
        m_ctrl.SetEnable(1);
        Relay();
    }

    static CWordPageSet* PageOf(CVornaZxCtrl& ctrl) {
        return dynamic_cast<CWordPageSet*>(ctrl.GetActiveFrame()->GetActivePageSet());
    }
    // Everything the side with the right queued reaches the peer, which replays it.
    void Relay() {
        while (m_ctrl.HasNextMessage())
            m_peer.PutMessage(m_ctrl.GetNextMessage());
        Drain();
    }
    // The same selected table on both sides, with the same cell selection.
    void AddTables(const char* layout) {
        for (CVornaZxCtrl* ctrl : {&m_ctrl, &m_peer}) {
            CWordPageSet* page = PageOf(*ctrl);
            auto item = std::make_unique<CTableItem>(page->GetDocument(), page->GetItems());
            BuildGrid(*item->GetModel(), layout);
            item->SetOrigin(CPoint(1000, 1000));
            item->TakeModelSize();
            item->SetSelected(1);
            m_tables.push_back(item.get());
            page->GetItems()->Add(std::move(item));
        }
        Select(CCellPos(0, 0), CCellPos(0, 0));
    }
    void Select(CCellPos start, CCellPos end) {
        for (CTableItem* table : m_tables) {
            table->GetModel()->SetSelection(start, end);
            table->GetModel()->UpdateFocusCell();
        }
    }
    std::string LeftGrid() { return Grid(*m_tables[0]->GetModel()); }
    void ExpectSameTables() {
        EXPECT_EQ(Grid(*m_tables[1]->GetModel()), LeftGrid());
        EXPECT_EQ(m_tables[1]->GetSize(), m_tables[0]->GetSize());
        CTableModel* left = m_tables[0]->GetModel();
        CTableModel* right = m_tables[1]->GetModel();
        for (int line = 0; line <= left->GetRowCount(); ++line)
            for (int c = 0; c < left->GetColumnCount(); ++c)
                EXPECT_EQ(*right->GetHorzBorder(line, c), *left->GetHorzBorder(line, c));
    }
    // The same selected text box on both sides.
    void AddTextBoxes() {
        for (CVornaZxCtrl* ctrl : {&m_ctrl, &m_peer}) {
            CWordPageSet* page = PageOf(*ctrl);
            auto box = std::make_unique<CTextBoxItem>(page->GetDocument(), page->GetItems());
            box->SetRect(1000, 1000, 2500, 2000);
            box->ChangePoints().Add(0, 0);
            box->ChangePoints().Add(1500, 1000);
            box->SetSelected(1);
            m_boxes.push_back(box.get());
            page->GetItems()->Add(std::move(box));
        }
    }
    BOOL Enabled(UINT id) {
        CCmdUI ui(id);
        ui.DoUpdate(F(), TRUE);
        return ui.m_bEnabled;
    }
    int Waiting() { return m_ctrl.GetCommandQueue()->GetWaitingCount(); }

    CVornaZxCtrl m_peer;
    std::vector<CTableItem*> m_tables;  // left, right
    std::vector<CTextBoxItem*> m_boxes; // left, right
};

TEST_F(ItemCommands, TableCommandsRunOnBothSides) {
    AddTables("ABC/DEF");
    ASSERT_TRUE(F()->OnCommand(51020)); // insert row
    Relay();
    EXPECT_EQ(LeftGrid(), "ABC/DEF/GHI");
    ExpectSameTables();
    F()->OnCommand(51021); // insert column
    Relay();
    EXPECT_EQ(LeftGrid(), "ABCD/EFGH/IJKL");
    ExpectSameTables();
    Select(CCellPos(1, 1), CCellPos(0, 0));
    F()->OnCommand(51026); // merge
    Relay();
    EXPECT_EQ(LeftGrid(), "AABC/AADE/FGHI");
    ExpectSameTables();

    // The split dialog: two rows; the split travels as its own command.
    Select(CCellPos(2, 3), CCellPos(2, 3));
    WhenModal([](QWidget* dialog) {
        dialog->findChild<QComboBox*>(QStringLiteral("1960"))->setCurrentIndex(1);
        ClickOk(dialog);
    });
    F()->OnCommand(51027);
    Relay();
    EXPECT_EQ(LeftGrid(), "AABC/AADE/FGHI/FGHJ");
    ExpectSameTables();

    // The border dialog: a dotted line everywhere around the current cell.
    WhenModal([](QWidget* dialog) {
        auto* styles = dialog->findChild<QComboBox*>(QStringLiteral("1930"));
        styles->setCurrentIndex(3);
        static_cast<CTableBorderDlg*>(dialog)->OnSelEndOkStyle();
        ClickOk(dialog);
    });
    F()->OnCommand(51028);
    Relay();
    EXPECT_EQ(m_tables[0]->GetModel()->GetHorzBorder(3, 3)->m_nStyle, 4);
    ExpectSameTables();

    F()->OnCommand(51022); // delete row
    F()->OnCommand(51023); // delete column
    Relay();
    EXPECT_EQ(LeftGrid(), "AAB/AAC/DEF");
    ExpectSameTables();
    EXPECT_EQ(m_peer.GetCommandQueue()->GetWaitingCount(), 1) << "only the handshake answer";
}

// Undo and redo run on the side with the right and on the peer, whose list holds the same
// steps; the undone page's items are new objects, so the tables are looked up again.
TEST_F(ItemCommands, UndoAndRedoRunOnBothSides) {
    AddTables("ABC/DEF");
    const auto grids = [this] {
        std::vector<std::string> both;
        for (CVornaZxCtrl* ctrl : {&m_ctrl, &m_peer}) {
            auto* table = dynamic_cast<CTableItem*>(PageOf(*ctrl)->GetItems()->GetAt(0));
            both.push_back(table ? Grid(*table->GetModel()) : std::string());
        }
        return both;
    };
    using Grids = std::vector<std::string>;
    EXPECT_FALSE(Enabled(57643));
    EXPECT_FALSE(Enabled(57644));
    F()->OnCommand(51020); // insert row
    F()->OnCommand(51021); // insert column
    Relay();
    ASSERT_EQ(grids(), (Grids{"ABCD/EFGH/IJKL", "ABCD/EFGH/IJKL"}));
    EXPECT_TRUE(Enabled(57643));
    EXPECT_FALSE(Enabled(57644));

    ASSERT_TRUE(F()->OnCommand(57643));
    Relay();
    EXPECT_EQ(grids(), (Grids{"ABC/DEF/GHI", "ABC/DEF/GHI"}));
    F()->OnCommand(57643);
    Relay();
    EXPECT_EQ(grids(), (Grids{"ABC/DEF", "ABC/DEF"}));
    EXPECT_FALSE(Enabled(57643));
    F()->OnCommand(57644);
    Relay();
    EXPECT_EQ(grids(), (Grids{"ABC/DEF/GHI", "ABC/DEF/GHI"}));

    m_ctrl.SetEnable(0);
    EXPECT_FALSE(Enabled(57643)) << "only with the right";
    EXPECT_FALSE(Enabled(57644));
}

// What the frame offers: the table commands follow the table's own limits, and every command
// needs the right.
TEST_F(ItemCommands, EnabledStates) {
    AddTables("ABC/DEF");
    EXPECT_TRUE(Enabled(51020));
    EXPECT_TRUE(Enabled(51022));
    EXPECT_FALSE(Enabled(51026)) << "one cell cannot merge";
    EXPECT_TRUE(Enabled(51027));
    EXPECT_TRUE(Enabled(51028));
    EXPECT_TRUE(Enabled(51006));
    EXPECT_EQ(Enabled(51009), Enabled(51007)) << "send to back exactly when send backward";
    EXPECT_FALSE(Enabled(51004)) << "one item";
    Select(CCellPos(1, 1), CCellPos(0, 0));
    EXPECT_FALSE(Enabled(51020)) << "a range";
    EXPECT_TRUE(Enabled(51026)) << "a range of part of the table";

    auto* other = PageOf(m_ctrl)->GetItems()->GetAt(0);
    auto extra =
        std::make_unique<CTableItem>(PageOf(m_ctrl)->GetDocument(), PageOf(m_ctrl)->GetItems());
    extra->SetSelected(1);
    PageOf(m_ctrl)->GetItems()->Add(std::move(extra));
    EXPECT_TRUE(other->IsSelected());
    EXPECT_FALSE(Enabled(51028)) << "two items: no single selected table";
    EXPECT_TRUE(Enabled(51004));
    EXPECT_TRUE(Enabled(51010));
    // Without the right a change could not reach the peer: every item command is disabled.
    m_ctrl.SetEnable(0);
    for (UINT id : {51004, 51006, 51010})
        EXPECT_FALSE(Enabled(id)) << id;
}

// The side without the right holds the same selected table through the peer's replays, but
// its table commands would change its page alone.
TEST_F(ItemCommands, NothingChangesThePageWithoutTheRight) {
    AddTables("ABC/DEF");
    Select(CCellPos(1, 1), CCellPos(0, 0));
    ASSERT_TRUE(Enabled(51026));
    Select(CCellPos(0, 0), CCellPos(0, 0));
    m_ctrl.SetEnable(0);
    for (UINT id : {51001, 51020, 51021, 51022, 51023, 51026, 51027, 51028})
        EXPECT_FALSE(Enabled(id)) << id;
    F()->PostCommand(51020);
    Drain();
    EXPECT_EQ(LeftGrid(), "ABC/DEF") << "no row inserted";
    Select(CCellPos(1, 1), CCellPos(0, 0));
    EXPECT_FALSE(Enabled(51026));
}

// Grouping and ungrouping echo their ids; the peer's frame runs the same handlers.
// The new group has one id on both sides, taken from its members (a fresh GUID on each side
// would leave the peer unable to find the group by the id the sender knows).
TEST_F(ItemCommands, GroupAndUngroupOnBothSides) {
    for (CVornaZxCtrl* ctrl : {&m_ctrl, &m_peer}) {
        CWordPageSet* page = PageOf(*ctrl);
        int n = 0;
        for (const CRect& r : {CRect(1000, 1000, 2000, 1500), CRect(3000, 2000, 3500, 4000)}) {
            auto item = std::make_unique<CGroupItem>(page->GetDocument(), page->GetItems());
            CString id;
            id.Format(u"00000000-0000-0000-0000-00000000000%d", ++n);
            item->SetId(id);
            item->SetRect(r.left, r.top, r.right, r.bottom);
            item->SetSelected(1);
            page->GetItems()->Add(std::move(item));
        }
    }
    F()->OnCommand(51004);
    Relay();
    CString groupIds[2];
    for (CVornaZxCtrl* ctrl : {&m_ctrl, &m_peer}) {
        CItemList* items = PageOf(*ctrl)->GetItems();
        ASSERT_EQ(items->GetCount(), 1);
        auto* group = dynamic_cast<CGroupItem*>(items->GetAt(0));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetRect(), CRect(1000, 1000, 3500, 4000));
        EXPECT_EQ(group->GetMembers().GetAt(1)->GetOrigin(), CPoint(2000, 1000));
        groupIds[ctrl == &m_peer] = group->GetId();
    }
    EXPECT_EQ(groupIds[1], groupIds[0]);
    EXPECT_EQ(groupIds[0].GetLength(), 36);
    EXPECT_NE(groupIds[0], CString(u"00000000-0000-0000-0000-000000000001"));
    F()->OnCommand(51005);
    Relay();
    for (CVornaZxCtrl* ctrl : {&m_ctrl, &m_peer}) {
        CItemList* items = PageOf(*ctrl)->GetItems();
        ASSERT_EQ(items->GetCount(), 2);
        EXPECT_EQ(items->GetAt(0)->GetOrigin(), CPoint(1000, 1000));
        EXPECT_EQ(items->GetAt(1)->GetOrigin(), CPoint(3000, 2000));
        EXPECT_EQ(items->GetSelectedCount(), 2);
    }
}

// The colour popup gives the frame its line colour and the selection takes it; the button's
// swatch shows the frame's colour. A line style chosen with nothing selected only becomes the
// frame's style, and goes to the peer's frame as well.
TEST_F(ItemCommands, LineColourAndLineStyle) {
    EXPECT_FALSE(Enabled(51040)) << "nothing to colour";
    CWordPageSet* page = PageOf(m_ctrl);
    auto owned = std::make_unique<CTextBoxItem>(page->GetDocument(), page->GetItems());
    CTextBoxItem* box = owned.get();
    box->SetLineColor(0x123456);
    box->SetSelected(1);
    page->GetItems()->Add(std::move(owned));
    EXPECT_TRUE(Enabled(51040));
    COLORREF offered = 0;
    F()->SetColorPicker([&offered](COLORREF* color, CPoint) {
        offered = *color;
        *color = 0x00FF00;
        return TRUE;
    });
    F()->OnCommand(51042);
    EXPECT_EQ(offered, 0x123456u) << "the popup starts from the selection's colour";
    EXPECT_EQ(F()->m_crLineColor, 0x00FF00u);
    EXPECT_EQ(box->GetLineColor(), 0x00FF00u);
    F()->m_crLineColor = 0x0000FF;
    F()->GetMainToolBar()->OnUpdateCmdUI(F(), TRUE);
    auto* button = dynamic_cast<CDrawExtColorButton*>(
        F()->GetMainToolBar()->GetButtonWidget(F()->GetMainToolBar()->CommandToIndex(51040)));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->IsColorEnabled());
    EXPECT_EQ(button->GetColor(), 0x0000FFu) << "the frame's colour, not the box's";

    box->SetSelected(0);
    const int before = Waiting();
    F()->OnCommand(51066);
    EXPECT_EQ(F()->m_nLineStyle, 5);
    EXPECT_EQ(box->GetLineStyle(), 2) << "nothing selected";
    EXPECT_EQ(Waiting(), before + 1);
    Relay();
    EXPECT_EQ(m_peer.GetActiveFrame()->m_nLineStyle, 5);
}

// The fill popup starts from the selected box's fill; a colour cell changes the colour, a style
// button the style, each becoming the frame's fill and reaching both sides' box. Cancelled,
// it changes nothing; with nothing fillable selected the choice only becomes the frame's.
TEST_F(ItemCommands, FillPopup) {
    AddTextBoxes();
    for (CTextBoxItem* box : m_boxes) {
        box->SetFillStyle(0);
        box->SetFillColor(0x112233);
    }
    ASSERT_TRUE(Enabled(51045));
    struct Step {
        const char* what;
        UINT id; // 0: a key
        WORD style;
        COLORREF colour;
    };
    const Step steps[] = {
        {"a colour", 5001 + 63, 0, 0xFFFFFF},
        {"a style", 5249, 5, 0xFFFFFF},
        {"cancelled", 0, 5, 0xFFFFFF},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int start = m_boxes[0]->GetFillStyle();
        int offered = -1;
        WhenModal([&](QWidget* dialog) {
            auto* fill = dynamic_cast<CFillStyleDlg*>(dialog);
            ASSERT_NE(fill, nullptr);
            offered = fill->m_nFillStyle;
            if (step.id)
                ClickAt(fill, fill->ItemRect(step.id));
            else
                PressKey(fill);
        });
        const int before = Waiting();
        F()->OnCommand(51045);
        EXPECT_EQ(offered, start) << "starts from the box";
        EXPECT_EQ(Waiting(), before + (step.id ? 1 : 0));
        Relay();
        EXPECT_EQ(F()->m_nFillStyle, step.style);
        EXPECT_EQ(F()->m_crFillColor, step.colour);
        for (CTextBoxItem* box : m_boxes) {
            EXPECT_EQ(box->GetFillStyle(), step.style);
            EXPECT_EQ(box->GetFillColor(), step.colour);
        }
    }

    for (CTextBoxItem* box : m_boxes)
        box->SetSelected(0);
    WhenModal([](QWidget* dialog) {
        ClickAt(dialog, static_cast<CFillStyleDlg*>(dialog)->ItemRect(5242));
    });
    const int before = Waiting();
    F()->OnCommand(51045);
    EXPECT_EQ(F()->m_nFillStyle, 1000) << "the frame's fill for new items";
    EXPECT_EQ(m_boxes[0]->GetFillStyle(), 5);
    EXPECT_EQ(Waiting(), before) << "nothing to send";
}

// The line-style popup checks the selection's style and offers 13 styles; the chosen cell's
// command arrives after the popup has closed and changes both sides' box and frame. A release
// between the cells closes it without a change.
TEST_F(ItemCommands, LineStylePopup) {
    EXPECT_FALSE(Enabled(51060)) << "nothing with a line selected";
    AddTextBoxes();
    for (CTextBoxItem* box : m_boxes)
        box->SetLineStyle(5);
    ASSERT_TRUE(Enabled(51060));
    std::vector<UINT> offered;
    UINT checked = 0;
    WhenModal([&](QWidget* dialog) {
        auto* popup = dynamic_cast<CGridPopupDlg*>(dialog);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->size(), QSize(170, 154));
        for (UINT id = 51061; id <= 51076; ++id) {
            const CRect place = popup->FindCommandCell(id);
            if (place.IsRectEmpty())
                continue;
            offered.push_back(id);
            if (popup->CellAt(QPoint(place.left, place.top))->m_bChecked)
                checked = id;
        }
        EXPECT_EQ(popup->FindCommandCell(51062), popup->GetCellRect(0, 0));
        EXPECT_EQ(popup->FindCommandCell(51064), popup->GetCellRect(0, 3)) << "dashes below";
        ClickAt(popup, popup->FindCommandCell(51068));
    });
    F()->OnCommand(51060);
    EXPECT_EQ(checked, 51066u) << "style 5, the selection's";
    EXPECT_EQ(offered.size(), 13u);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), 51075u), 0) << "style 14 has no cell";
    EXPECT_EQ(m_boxes[0]->GetLineStyle(), 5) << "the command is posted, not run in the popup";
    Drain();
    Relay();
    for (CTextBoxItem* box : m_boxes)
        EXPECT_EQ(box->GetLineStyle(), 7);
    EXPECT_EQ(F()->m_nLineStyle, 7);
    EXPECT_EQ(m_peer.GetActiveFrame()->m_nLineStyle, 7);

    WhenModal([](QWidget* dialog) {
        auto* popup = static_cast<CGridPopupDlg*>(dialog);
        const CRect above = popup->GetCellRect(0, 1);
        ClickAt(popup, CRect(above.left, above.bottom + 2, above.left + 1, above.bottom + 3));
    });
    const int before = Waiting();
    F()->OnCommand(51060);
    Drain();
    EXPECT_EQ(Waiting(), before);
    EXPECT_EQ(m_boxes[0]->GetLineStyle(), 7);
}

// The text-box-style popup: 18 cells in 4 columns and 5 rows, style 9 at the end of the third
// row after styles 10 to 12, the box's own style checked; the choice reaches both boxes.
TEST_F(ItemCommands, TextBoxStylePopup) {
    EXPECT_FALSE(Enabled(51080)) << "no text box selected";
    AddTextBoxes();
    for (CTextBoxItem* box : m_boxes)
        box->SetFrameKindValue(3);
    ASSERT_TRUE(Enabled(51080));
    UINT checked = 0;
    WhenModal([&](QWidget* dialog) {
        auto* popup = dynamic_cast<CGridPopupDlg*>(dialog);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->size(), QSize(154, 190));
        for (UINT id = 51081; id <= 51098; ++id) {
            const CRect place = popup->FindCommandCell(id);
            ASSERT_FALSE(place.IsRectEmpty()) << id;
            if (popup->CellAt(QPoint(place.left, place.top))->m_bChecked)
                checked = id;
        }
        EXPECT_EQ(popup->FindCommandCell(51089), popup->GetCellRect(3, 2));
        EXPECT_EQ(popup->FindCommandCell(51090), popup->GetCellRect(0, 2));
        EXPECT_EQ(popup->FindCommandCell(51098), popup->GetCellRect(2, 4));
        ClickAt(popup, popup->FindCommandCell(51089));
    });
    F()->OnCommand(51080);
    EXPECT_EQ(checked, 51083u);
    Drain();
    Relay();
    for (CTextBoxItem* box : m_boxes)
        EXPECT_EQ(box->GetFrameKind(), 9);
}

// Like the other item commands, the popups need the right: a style chosen on the side without
// it would change that side's page alone.
TEST_F(ItemCommands, PopupsNeedTheRight) {
    AddTextBoxes();
    for (UINT id : {51045, 51060, 51080})
        EXPECT_TRUE(Enabled(id)) << id;
    m_ctrl.SetEnable(0);
    for (UINT id : {51045, 51060, 51080})
        EXPECT_FALSE(Enabled(id)) << id;
}

// The property dialogs: a click on an option chooses its wrap mode, a double-click confirms at
// once, the table dialog keeps its comment, Cancel changes nothing.
TEST(PropertyDialogs, OptionsCommentAndCancel) {
    struct Case {
        const char* what;
        const char* option; // clicked before the answer
        bool doubleClick;
        bool ok;
        BYTE wrap;
    };
    const Case cases[] = {
        {"right", "1924", false, true, 2},
        {"none", "1922", false, true, 0},
        {"both by double-click", "1925", true, true, 3},
        {"cancelled", "1925", false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWordDoc doc;
        BYTE wrap = 1;
        CString note = u"注释";
        WhenModal([&](QWidget* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("表格属性"));
            auto* table = dynamic_cast<CTablePropDlg*>(dialog);
            ASSERT_NE(table, nullptr);
            EXPECT_TRUE(table->GetOption(1)->isChecked()) << "shows the current mode";
            EXPECT_EQ(table->GetCommentEdit()->text(), QString::fromUtf8("注释"));
            auto* option = dialog->findChild<QAbstractButton*>(QString::fromLatin1(c.option));
            ASSERT_NE(option, nullptr);
            if (c.doubleClick) {
                QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5),
                                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(option, &twice);
                return;
            }
            option->click();
            EXPECT_TRUE(option->isChecked());
            EXPECT_FALSE(table->GetOption(1)->isChecked() && c.wrap != 1);
            table->GetCommentEdit()->setText(QStringLiteral("new"));
            if (auto* end = dialog->findChild<QAbstractButton*>(c.ok ? "1" : "2"))
                end->click();
        });
        const BOOL undoBefore = doc.GetPageSet()->CanUndo();
        EXPECT_EQ(doc.EditTableProperties(u"表格属性", &wrap, &note), c.ok ? TRUE : FALSE);
        EXPECT_EQ(wrap, c.wrap);
        const char* expected = !c.ok || c.doubleClick ? "注释" : "new";
        EXPECT_EQ(note.ToQString(), QString::fromUtf8(expected));
        EXPECT_EQ(doc.GetPageSet()->CanUndo(), c.ok ? TRUE : undoBefore) << "an undo step on OK";
    }
}

// 51001 on a selected text box: the answered dialog sets the wrap mode on both sides, each
// side records one undo step for it, and undoing it on the side with the right undoes both.
TEST_F(ItemCommands, ObjectPropertiesOnBothSides) {
    AddTextBoxes();
    ASSERT_TRUE(Enabled(51001));
    CWordPageSet* left = PageOf(m_ctrl);
    CWordPageSet* right = PageOf(m_peer);
    const BOOL leftUndo = left->CanUndo();
    WhenModal([](QWidget* dialog) {
        ASSERT_NE(dynamic_cast<CFigurePropDlg*>(dialog), nullptr);
        if (auto* option = dialog->findChild<QAbstractButton*>(QStringLiteral("1323")))
            option->click();
        ClickOk(dialog);
    });
    F()->OnCommand(51001);
    Relay();
    for (CTextBoxItem* box : m_boxes)
        EXPECT_EQ(box->GetWrap(), 2);
    EXPECT_TRUE(left->CanUndo());
    EXPECT_EQ(right->CanUndo(), left->CanUndo());
    F()->OnCommand(57643);
    Relay();
    // Undo rebuilds the items, so they are looked up again.
    for (CWordPageSet* page : {left, right}) {
        CBoardItem* box = page->GetItems()->GetAt(page->GetItems()->GetCount() - 1);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetWrap(), 0) << "one undo step takes the change back";
    }
    EXPECT_EQ(left->CanUndo(), leftUndo);
    EXPECT_EQ(right->CanUndo(), leftUndo);
}

// The table dialog's comment reaches the peer whole; the edit keeps it within what the
// properties command carries, so a very long comment cannot leave the peer behind.
TEST_F(ItemCommands, TableCommentReachesThePeer) {
    AddTables("AB/CD");
    const int limit = static_cast<int>(CCmdItemProperties::kMaxCaptionLength);
    for (const int typed : {12, limit, limit + 900}) {
        SCOPED_TRACE(typed);
        const QString comment(typed, QChar(u'注'));
        WhenModal([&comment](QWidget* dialog) {
            auto* table = dynamic_cast<CTablePropDlg*>(dialog);
            ASSERT_NE(table, nullptr);
            table->GetCommentEdit()->setText(comment);
            ClickOk(dialog);
        });
        F()->OnCommand(51001);
        Relay();
        const QString kept = comment.left(limit);
        for (CTableItem* table : m_tables) {
            const QString caption = table->GetCaption().ToQString();
            EXPECT_EQ(caption.size(), kept.size());
            EXPECT_TRUE(caption == kept);
        }
    }
}

} // namespace
