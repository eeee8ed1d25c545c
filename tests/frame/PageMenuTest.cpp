// The page window's right-button menus, opened by a right click on a control's board page and
// answered through the control's menu handler: which groups the context menu offers in each
// situation, greyed and marked as the page stands; the vertex entries and the hit they set;
// the chosen entry reaching the frame's handlers; the sync-mode menu on the side without the
// operating right.
#include "FrameFixture.h"

#include "documents/pageset/WordPageSet.h"
#include "documents/views/PageWnd.h"
#include "objects/boxes/TableItem.h"
#include "objects/boxes/TextBoxItem.h"
#include "objects/items/HitCodes.h"
#include "objects/shapes/BasicShapes.h"
#include "objects/shapes/LineShapes.h"
#include "objects/shapes/PolygonShapes.h"

#include <QMenu>
#include <QMouseEvent>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

// Failing comparisons print the entries as text.
void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace {

// One line per entry: "id text", "(greyed)" and "(checked)" after it where they hold, "-" for
// a separator, a submenu's title followed by its entries indented.
void Describe(const QMenu& menu, const QString& indent, QStringList* lines) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines->append(indent + u'-');
        } else if (QMenu* sub = action->menu()) {
            lines->append(indent + action->text());
            Describe(*sub, indent + QStringLiteral("  "), lines);
        } else {
            QString line =
                indent + QString::number(action->data().toUInt()) + u' ' + action->text();
            if (!action->isEnabled())
                line += QStringLiteral(" (greyed)");
            if (action->isChecked())
                line += QStringLiteral(" (checked)");
            lines->append(line);
        }
    }
}

// The lines of the top level only, and those of the entries whose id lies in a range.
QStringList TopLevel(const QStringList& lines) {
    QStringList top;
    for (const QString& line : lines) {
        if (!line.startsWith(u' '))
            top.append(line);
    }
    return top;
}

QStringList IdsBetween(const QStringList& lines, UINT first, UINT last) {
    QStringList found;
    for (const QString& line : lines) {
        const UINT id = line.trimmed().section(u' ', 0, 0).toUInt();
        if (id >= first && id <= last)
            found.append(line.trimmed());
    }
    return found;
}

class PageMenu : public vzxtest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        m_ctrl.SetEnable(1);
        vzxtest::Drain();
        m_ctrl.SetMenuHandler([this](QMenu& menu, const QPoint&) {
            QStringList lines;
            Describe(menu, QString(), &lines);
            m_shown.push_back(lines);
            return m_answer;
        });
    }

    CWordPageSet& Page() { return *static_cast<CWordDoc*>(F()->GetDocument())->GetWordPageSet(); }
    CPageAttributes& Attributes() { return *Page().GetPageAttributes(); }
    CPageWnd* Wnd() { return F()->GetActivePageWnd(); }

    // A right click at a window point; the lines of the menu it showed, or none.
    QStringList RightClick(const QPoint& at, UINT answer = 0) {
        m_answer = answer;
        m_shown.clear();
        QMouseEvent press(QEvent::MouseButtonPress, at, Wnd()->mapToGlobal(QPointF(at)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(Wnd(), &press);
        EXPECT_LE(m_shown.size(), 1u);
        return m_shown.empty() ? QStringList() : m_shown.front();
    }
    // The window point of a shape's point handle (the view is neither scrolled nor zoomed).
    QPoint HandleOf(CShapeItem* shape, int index) {
        CIkoDoc* doc = F()->GetDocument();
        const CPointEntry point = shape->GetPoints().GetEntry(index);
        return QPoint(doc->TwipsToPixels(shape->GetOrigin().x + point.x),
                      doc->TwipsToPixels(shape->GetOrigin().y + point.y));
    }
    template <class Item>
    Item* Add(std::unique_ptr<Item> item, const CRect& rect) {
        item->SetRect(rect.left, rect.top, rect.right, rect.bottom);
        Item* added = item.get();
        Page().AddCreatedItem(std::move(item));
        return added;
    }
    CShapeClosedCurve* AddCurve(std::vector<BYTE> smooth) {
        auto curve = std::make_unique<CShapeClosedCurve>(F()->GetDocument(), Page().GetItems());
        CPointList points;
        for (const CPoint& p :
             {CPoint(1500, 1500), CPoint(3000, 1500), CPoint(3000, 3000), CPoint(1500, 3000)})
            points.Add(p.x, p.y);
        curve->SetPointsFromInput(&points);
        curve->SetSmoothFlags(std::move(smooth));
        CShapeClosedCurve* added = curve.get();
        Page().AddCreatedItem(std::move(curve));
        return added;
    }

    std::vector<QStringList> m_shown;
    UINT m_answer = 0;
};

// Each situation on a page of its own: the top level of the context menu as the groups make it
// up (the first situation with every submenu), or no menu at all when nothing could act.
TEST_F(PageMenu, EachSituationOffersTheGroupsThatCanAct) {
    struct Situation {
        const char* name;
        std::function<void()> setUp;
        QStringList expected;
        bool full = false;
    };
    const Situation situations[] = {
        {"an empty page without a caret", [&] { Attributes().SetActiveText(nullptr); }, {}},
        {"the caret in the page text, bold, double underline, 1.5 lines, centred",
         [&] {
             Page().CTextBlock::InsertText(u"ab", Attributes().m_charFormat, u"SimSun",
                                           u"Times New Roman");
             Page().SetCaret(Page().GetStartPosition());
             Attributes().SetActiveText(&Page());
             Attributes().m_charFormat.m_bBold = 1;
             Attributes().m_charFormat.m_nUnderline = CCharFormat::underlineDouble;
             Attributes().m_paraFormat.m_nLineSpacing = 5;
             Attributes().m_paraFormat.m_nAlign = CParaFormat::alignCenter;
         },
         {"57635 剪切 (greyed)",
          "57634 复制 (greyed)",
          "57637 粘贴 (greyed)",
          "35030 删除",
          "35031 全选",
          "-",
          "34000 字体...",
          "-",
          "34020 粗体 (checked)",
          "34021 斜体",
          "下划线",
          "  34031 单下划线",
          "  34032 双下划线 (checked)",
          "  34033 点线",
          "-",
          "行距",
          "  34050 1/4行距",
          "  34051 1/2行距",
          "  34052 3/4行距",
          "  34053 单倍行距",
          "  34054 1.5倍行距 (checked)",
          "左右版式",
          "  34060 两端对齐",
          "  34061 居左",
          "  34062 居中 (checked)",
          "  34063 居右",
          "缩进",
          "  34082 增加段首缩进",
          "  34083 减少段首缩进",
          "  -",
          "  34084 增加段落缩进",
          "  34085 减少段落缩进",
          "  -",
          "  34086 增加左缩进",
          "  34087 减少左缩进",
          "  -",
          "  34088 增加右缩进",
          "  34089 减少右缩进"},
         true},
        {"a selected table of one cell",
         [&] {
             Add(std::make_unique<CTableItem>(F()->GetDocument(), Page().GetItems()),
                 CRect(1500, 1500, 4000, 2500));
         },
         {"字符属性", "-", "51020 插入行", "51021 插入列", "-", "51022 删除行 (greyed)",
          "51023 删除列 (greyed)", "-", "51026 合并表格单元 (greyed)", "51027 拆分表格单元", "-",
          "51028 表格边框线...", "-", "51001 对象属性...", "-", "层次"}},
        {"two selected text boxes",
         [&] {
             Add(std::make_unique<CTextBoxItem>(F()->GetDocument(), Page().GetItems()),
                 CRect(1500, 1500, 3000, 2500))
                 ->SetSelected(1);
             Add(std::make_unique<CTextBoxItem>(F()->GetDocument(), Page().GetItems()),
                 CRect(4000, 1500, 6000, 3000));
             Page().GetItems()->GetAt(0)->SetSelected(1);
         },
         {"57635 剪切",
          "57634 复制",
          "57637 粘贴 (greyed)",
          "35030 删除",
          "35031 全选 (greyed)",
          "-",
          "34000 字体...",
          "-",
          "34020 粗体",
          "34021 斜体",
          "下划线",
          "-",
          "行距",
          "左右版式",
          "上下版式",
          "-",
          "51080 文本边框...",
          "-",
          "51102 等宽高",
          "51100 等宽",
          "51101 等高",
          "-",
          "51042 线条颜色...",
          "51045 填充颜色...",
          "51060 线型...",
          "-",
          "51004 对象组合",
          "-",
          "对齐"}},
    };
    bool first = true;
    for (const Situation& situation : situations) {
        SCOPED_TRACE(situation.name);
        if (!first)
            m_ctrl.NewBoard();
        first = false;
        vzxtest::Drain();
        situation.setUp();
        const QStringList shown = RightClick(QPoint(20, 20));
        EXPECT_EQ(situation.full ? shown : TopLevel(shown), situation.expected);
    }
}

// A right click on a point handle of a selected curve makes that handle the page's hit and
// offers the point entries, the kind entry naming what the point would become; the chosen
// entry edits that point. A star offers only the first two, greyed at its fewest corners.
TEST_F(PageMenu, AVertexOfASelectedShapeOffersThePointEntries) {
    CShapeClosedCurve* curve = AddCurve({0, 1, 0, 0});
    const QPoint second = HandleOf(curve, 1);
    EXPECT_EQ(IdsBetween(RightClick(second), 51140, 51142),
              QStringList({"51140 插入节点", "51141 删除节点", "51142 直线点"}));
    EXPECT_EQ(Attributes().m_nHitCode, HitCode::shapePoint | 1);
    EXPECT_EQ(Attributes().m_pHitObject, curve);

    const QPoint firstPoint = HandleOf(curve, 0);
    EXPECT_EQ(IdsBetween(RightClick(firstPoint, 51142), 51140, 51142),
              QStringList({"51140 插入节点", "51141 删除节点", "51142 曲线点"}));
    EXPECT_EQ(curve->IsSmoothPoint(0), 1);
    RightClick(firstPoint, 51141);
    // The old second point, smooth, is the first now; three points cannot lose one.
    EXPECT_EQ(curve->GetSmoothFlags().size(), 3u);
    EXPECT_EQ(IdsBetween(RightClick(HandleOf(curve, 0)), 51140, 51142),
              QStringList({"51140 插入节点", "51141 删除节点 (greyed)", "51142 直线点"}));

    // Away from the handles the vertex entries do not appear.
    EXPECT_TRUE(IdsBetween(RightClick(QPoint(400, 400)), 51140, 51142).isEmpty());

    m_ctrl.NewBoard();
    vzxtest::Drain();
    auto star = std::make_unique<CShapeStar>(F()->GetDocument(), Page().GetItems(), 5);
    CPointList points;
    points.Add(3000, 3000);
    points.Add(3000, 1500);
    star->SetPointsFromInput(&points);
    CShapeStar* added = star.get();
    Page().AddCreatedItem(std::move(star));
    const QPoint handle = HandleOf(added, 0);
    EXPECT_EQ(IdsBetween(RightClick(handle, 51140), 51140, 51142),
              QStringList({"51140 插入节点", "51141 删除节点 (greyed)"}));
    EXPECT_EQ(added->GetCorners(), 6);
    EXPECT_EQ(IdsBetween(RightClick(HandleOf(added, 0)), 51140, 51142),
              QStringList({"51140 插入节点", "51141 删除节点"}));
}

// The chosen entry runs the frame's command: a layer entry moves the item, an alignment entry
// lines the items up.
TEST_F(PageMenu, TheChosenEntryGoesToTheFrame) {
    auto* back = Add(std::make_unique<CShapeRectangle>(F()->GetDocument(), Page().GetItems()),
                     CRect(1500, 1500, 3000, 3000));
    Add(std::make_unique<CShapeRectangle>(F()->GetDocument(), Page().GetItems()),
        CRect(2000, 4000, 3500, 5000));
    back->SetSelected(1);
    Page().GetItems()->GetAt(1)->SetSelected(0);
    const QStringList menu = RightClick(QPoint(20, 20), 51008);
    EXPECT_TRUE(menu.contains("  51008 移到顶层"));
    EXPECT_EQ(back->GetLayer(), CBoardItem::kMaxLayer);

    Page().GetItems()->GetAt(0)->SetSelected(1);
    RightClick(QPoint(20, 20), 51010);
    EXPECT_EQ(Page().GetItems()->GetAt(0)->GetRect().left, back->GetRect().left);
}

// Without the operating right: the sync-mode menu with the current mode marked; in full sync
// the click only switches to input sync. A right click during a left-button drag shows nothing.
TEST_F(PageMenu, WithoutTheRightTheSyncMenuMarksTheMode) {
    m_ctrl.SetEnable(0);
    vzxtest::Drain();
    EXPECT_EQ(RightClick(QPoint(50, 50)),
              QStringList({"35130 完全同步", "35131 输入同步 (checked)", "35132 异步方式"}));
    m_ctrl.m_nSyncMode = 0;
    EXPECT_EQ(RightClick(QPoint(50, 50)),
              QStringList({"35130 完全同步", "35131 输入同步", "35132 异步方式 (checked)"}));
    m_ctrl.m_nSyncMode = 2;
    EXPECT_TRUE(RightClick(QPoint(50, 50)).isEmpty());
    EXPECT_TRUE(m_ctrl.IsInputSync());

    m_ctrl.SetEnable(1);
    vzxtest::Drain();
    Attributes().m_bMouseDown = 1;
    EXPECT_TRUE(RightClick(QPoint(50, 50)).isEmpty());
    Attributes().m_bMouseDown = 0;
}

} // namespace
