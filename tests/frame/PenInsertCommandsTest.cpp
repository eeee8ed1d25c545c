// The frame's pen panel commands (pen mode, tools, colour slots, width, recognition) and its
// insert commands (gallery shapes, tables, text boxes armed for creation).
#include "FrameFixture.h"

#include "documents/pageset/PageSet.h"
#include "frame/DrawExtButtons.h"
#include "objects/items/CreateTracker.h"
#include "objects/items/PageAttributes.h"
#include "objects/shapes/ShapeItem.h"

#include <QColor>
#include <QImage>

namespace {

class PenInsert : public vzxtest::FrameTest {
protected:
    template <class Button>
    Button* PenButton(UINT id) {
        CDrawExtPenBar* bar = F()->GetPenBar();
        return dynamic_cast<Button*>(bar->GetButtonWidget(bar->CommandToIndex(id)));
    }
    QAction* PenAction(UINT id) {
        CDrawExtPenBar* bar = F()->GetPenBar();
        return bar->actions().at(bar->CommandToIndex(id));
    }
    void UpdatePen() { F()->GetPenBar()->OnUpdateCmdUI(F(), TRUE); }
};

TEST_F(PenInsert, ToolsLoadTheirRecordsAndTheColourSlotsChooseThenEdit) {
    F()->OnCommand(32785);
    ASSERT_TRUE(F()->IsPenMode());
    F()->OnCommand(33011);
    EXPECT_EQ(m_ctrl.m_nPenTool, CIkoMain::kTransparentPen);
    EXPECT_EQ(PenButton<CDrawExtPenColorButton>(33013)->GetColor(), 0x00FFFFu) << "yellow";
    EXPECT_EQ(PenButton<CDrawExtPenColorButton>(33014)->GetColor(), 0x0000FFu) << "red";
    EXPECT_EQ(PenButton<CDrawExtPenWidthButton>(33015)->GetWidth(), 10);
    F()->OnCommand(33010);
    EXPECT_EQ(PenButton<CDrawExtPenColorButton>(33013)->GetColor(), 0u);
    EXPECT_EQ(PenButton<CDrawExtPenWidthButton>(33015)->GetWidth(), 1);
    // A first click on colour 2 makes the pencil draw red.
    F()->OnCommand(33014);
    EXPECT_EQ(F()->GetPenColor(), 0x0000FFu);
    UpdatePen();
    EXPECT_TRUE(PenButton<CDrawExtPenColorButton>(33014)->isChecked());
    EXPECT_FALSE(PenButton<CDrawExtPenColorButton>(33013)->isChecked());

    // The eraser greys the colours and the width and disables recognition.
    F()->OnCommand(33012);
    UpdatePen();
    EXPECT_FALSE(PenButton<CDrawExtPenColorButton>(33013)->IsSelected());
    EXPECT_FALSE(PenButton<CDrawExtPenWidthButton>(33015)->IsStripVisible());
    EXPECT_FALSE(PenAction(33016)->isEnabled());
    F()->OnCommand(33010);
    F()->OnCommand(33016);
    EXPECT_TRUE(F()->IsRecognitionOn());
    UpdatePen();
    EXPECT_TRUE(PenAction(33016)->isChecked());
    F()->OnCommand(32785);
    EXPECT_FALSE(F()->IsPenMode());
}

// The colour and width buttons draw their cell and strip on a tool button's own face: no black
// around the cell, nothing of the toolbar image they replaced.
TEST_F(PenInsert, ColourAndWidthButtonsDrawOnlyTheirCellAndStrip) {
    F()->OnCommand(32785);
    F()->OnCommand(33010);
    UpdatePen();
    auto* colour = PenButton<CDrawExtPenColorButton>(33014);
    auto* width = PenButton<CDrawExtPenWidthButton>(33015);
    ASSERT_TRUE(colour->IsSelected());
    ASSERT_FALSE(colour->isChecked()) << "the pencil draws with the first colour";
    ASSERT_TRUE(width->IsStripVisible());
    const std::pair<QWidget*, QRect> cases[] = {
        {colour, colour->rect().adjusted(4, 4, -4, -4)},
        {width, width->GetStrip()->geometry()},
    };
    for (const auto& [button, drawn] : cases) {
        const QImage image = button->grab().toImage();
        const QRgb face = image.pixel(0, 0);
        EXPECT_NE(qGray(face), 0) << button->metaObject()->className();
        int stray = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                stray += !drawn.contains(x, y) && image.pixel(x, y) != face;
        }
        EXPECT_EQ(stray, 0) << button->metaObject()->className();
    }
    EXPECT_EQ(QColor(colour->grab().toImage().pixel(colour->rect().center())), QColor(Qt::red));
}

TEST_F(PenInsert, InsertCommandsArmACreationThatTheButtonsShow) {
    CDrawExtToolBar* bar = F()->GetMainToolBar();
    QAction* table = bar->actions().at(bar->CommandToIndex(50505));
    bar->OnUpdateCmdUI(F(), TRUE);
    EXPECT_FALSE(table->isEnabled()) << "only with the operating right";
    m_ctrl.SetEnable(1);
    F()->OnCommand(50505);
    bar->OnUpdateCmdUI(F(), TRUE);
    EXPECT_TRUE(table->isChecked());
    CPageAttributes* attributes = F()->GetPageAttributes();
    EXPECT_TRUE(attributes->IsCreating(CBoardItem::typeTable));
    F()->OnCommand(50509);
    EXPECT_TRUE(attributes->IsCreating(CBoardItem::typeTextBox));
    bar->OnUpdateCmdUI(F(), TRUE);
    EXPECT_FALSE(table->isChecked());

    struct Case {
        UINT id;
        WORD kind;
        BYTE endArrow;
    };
    for (const Case c : {Case{50003, 0x1101, 4}, Case{50091, 0x131F, 4}, Case{50029, 0x300A, 0}}) {
        SCOPED_TRACE(c.id);
        F()->OnCommand(c.id);
        auto* shape = dynamic_cast<CShapeItem*>(attributes->GetTracker()->GetItem());
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->m_nKind, c.kind);
        EXPECT_EQ(shape->GetEndArrow(), c.endArrow);
        EXPECT_TRUE(shape->m_bMeasuring);
        // Arming keeps the caret where it was (the peer learns of the shape only once it is
        // placed); the text-box command before gave it to the page text.
        EXPECT_EQ(F()->GetActivePageSet()->GetActiveTextBlock(), F()->GetActivePageSet());
    }
}

} // namespace
