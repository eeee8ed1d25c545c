// The page window's right-button menus: the editing context menu on the side that holds the
// operating right, built from the groups that can act on the selection, and the sync-mode
// menu on the other side of a board page. Both are tracked through the control; the chosen
// entry goes to the inner frame as a command.
#include "control/VornaZxCtrl.h"
#include "documents/document/IkoDoc.h"
#include "documents/pageset/PageSet.h"
#include "documents/views/PageWnd.h"
#include "frame/IkoMain.h"
#include "objects/items/HitCodes.h"
#include "objects/shapes/LineShapes.h"
#include "objects/shapes/PolygonShapes.h"

#include <QMenu>
#include <QPointer>

#include <initializer_list>

namespace {

struct MenuEntry {
    UINT id;
    const char16_t* text;
};

QAction* AddEntry(QMenu* menu, UINT id, const char16_t* text, BOOL enabled = TRUE) {
    QAction* action = menu->addAction(QString::fromUtf16(text));
    action->setData(id);
    action->setEnabled(enabled != FALSE);
    return action;
}

// An entry marked when the current value is the entry's.
void AddMarked(QMenu* menu, UINT id, const char16_t* text, BOOL marked) {
    QAction* action = AddEntry(menu, id, text);
    action->setCheckable(true);
    action->setChecked(marked != FALSE);
}

// A submenu of entries, each marked when the current value equals its own.
void AddChoiceMenu(QMenu* menu, const char16_t* title,
                   std::initializer_list<std::pair<MenuEntry, int>> entries, int current) {
    QMenu* sub = menu->addMenu(QString::fromUtf16(title));
    for (const auto& [entry, value] : entries)
        AddMarked(sub, entry.id, entry.text, value == current);
}

void AddEntries(QMenu* menu, std::initializer_list<MenuEntry> entries) {
    for (const MenuEntry& entry : entries) {
        if (entry.id == 0)
            menu->addSeparator();
        else
            AddEntry(menu, entry.id, entry.text);
    }
}

// The menu a group's entries go into: a separator first whenever anything precedes the group.
QMenu* BeginGroup(QMenu* menu) {
    if (!menu->isEmpty())
        menu->addSeparator();
    return menu;
}

bool HasTableOperations(CPageSet* p) {
    return p->CanInsertTableRow() || p->CanInsertTableColumn() || p->CanDeleteTableRow() ||
           p->CanDeleteTableColumn() || p->CanMergeTableCells() || p->CanSplitTableCell();
}

void AddEditingGroup(QMenu* menu, CPageSet* p) {
    const BOOL cut = p->CanCut();
    const BOOL copy = p->CanCopy();
    const BOOL paste = p->CanPaste();
    const BOOL remove = p->CanDelete();
    const BOOL selectAll = p->CanSelectAll();
    if (!cut && !copy && !paste && !remove && !selectAll)
        return;
    BeginGroup(menu);
    AddEntry(menu, 57635, u"剪切", cut);
    AddEntry(menu, 57634, u"复制", copy);
    AddEntry(menu, 57637, u"粘贴", paste);
    AddEntry(menu, 35030, u"删除", remove);
    AddEntry(menu, 35031, u"全选", selectAll);
}

void AddTableGroups(QMenu* menu, CPageSet* p, bool tableOperations) {
    if (tableOperations) {
        BeginGroup(menu);
        AddEntry(menu, 51020, u"插入行", p->CanInsertTableRow());
        AddEntry(menu, 51021, u"插入列", p->CanInsertTableColumn());
        menu->addSeparator();
        AddEntry(menu, 51022, u"删除行", p->CanDeleteTableRow());
        AddEntry(menu, 51023, u"删除列", p->CanDeleteTableColumn());
        menu->addSeparator();
        AddEntry(menu, 51026, u"合并表格单元", p->CanMergeTableCells());
        AddEntry(menu, 51027, u"拆分表格单元", p->CanSplitTableCell());
        menu->addSeparator();
        AddEntry(menu, 51028, u"表格边框线...", p->HasSelectedTable());
    } else if (p->HasSelectedTable()) {
        AddEntry(BeginGroup(menu), 51028, u"表格边框线...");
    }
}

void AddTextItemGroups(QMenu* menu, CPageSet* p) {
    if (p->HasSelectedTextBox())
        AddEntry(BeginGroup(menu), 51080, u"文本边框...");
    if (p->HasSeveralTextBoxes())
        AddEntries(BeginGroup(menu), {{51102, u"等宽高"}, {51100, u"等宽"}, {51101, u"等高"}});
}

// The shape whose point handle the hit code names, when its kind has editable vertices.
CShapeItem* VertexShape(CBoardObject* hit, int code) {
    if (((code >> 24) & 0xFF) != (HitCode::shapePoint >> 24))
        return nullptr;
    auto* item = dynamic_cast<CBoardItem*>(hit);
    if (!item || !item->IsShape())
        return nullptr;
    auto* shape = static_cast<CShapeItem*>(item);
    switch (shape->m_nKind) {
    case SHAPE_CURVE:
    case SHAPE_CLOSED_CURVE:
    case SHAPE_REGULAR_POLYGON:
    case SHAPE_STAR:
        return shape;
    default:
        return nullptr;
    }
}

} // namespace

void CPageWnd::ShowContextMenu(CPoint point) {
    CPageSet* pageSet = GetPageSet();
    if (!pageSet || !GetDocument())
        return;
    QMenu menu;
    AddEditingGroup(&menu, pageSet);
    const bool tableOperations = HasTableOperations(pageSet);
    if (pageSet->CanTypeText()) {
        QMenu* target = BeginGroup(&menu);
        if (tableOperations)
            target = menu.addMenu(QStringLiteral("字符属性"));
        AddTextFormatGroup(target);
    }
    AddTableGroups(&menu, pageSet, tableOperations);
    AddTextItemGroups(&menu, pageSet);
    AddVertexGroup(&menu, WindowToTwips(point));
    AddColourGroup(&menu);
    AddObjectGroups(&menu);
    if (!menu.isEmpty())
        TrackMenu(menu, point);
}

// Character and paragraph formats, marked from the page's current formats; the vertical
// alignment only for text of selected items, the indents only while a text holds the caret.
void CPageWnd::AddTextFormatGroup(QMenu* menu) {
    CPageSet* pageSet = GetPageSet();
    const CPageAttributes* attributes = pageSet->GetPageAttributes();
    const CCharFormat& chars = attributes->m_charFormat;
    const CParaFormat& para = attributes->m_paraFormat;
    AddEntry(menu, 34000, u"字体...");
    menu->addSeparator();
    AddMarked(menu, 34020, u"粗体", chars.m_bBold);
    AddMarked(menu, 34021, u"斜体", chars.m_bItalic);
    AddChoiceMenu(menu, u"下划线",
                  {{{34031, u"单下划线"}, CCharFormat::underlineSingle},
                   {{34032, u"双下划线"}, CCharFormat::underlineDouble},
                   {{34033, u"点线"}, CCharFormat::underlineDotted}},
                  chars.m_nUnderline);
    menu->addSeparator();
    AddChoiceMenu(menu, u"行距",
                  {{{34050, u"1/4行距"}, 1},
                   {{34051, u"1/2行距"}, 2},
                   {{34052, u"3/4行距"}, 3},
                   {{34053, u"单倍行距"}, 4},
                   {{34054, u"1.5倍行距"}, 5}},
                  para.m_nLineSpacing);
    AddChoiceMenu(menu, u"左右版式",
                  {{{34060, u"两端对齐"}, CParaFormat::alignJustify},
                   {{34061, u"居左"}, CParaFormat::alignLeft},
                   {{34062, u"居中"}, CParaFormat::alignCenter},
                   {{34063, u"居右"}, CParaFormat::alignRight}},
                  para.m_nAlign);
    if (pageSet->CanFormatItemText()) {
        AddChoiceMenu(menu, u"上下版式",
                      {{{34070, u"居上"}, 16}, {{34071, u"居中"}, 32}, {{34072, u"居下"}, 64}},
                      attributes->m_nVAlign);
    }
    if (pageSet->HasActiveTextBlock()) {
        AddEntries(menu->addMenu(QStringLiteral("缩进")), {{34082, u"增加段首缩进"},
                                                           {34083, u"减少段首缩进"},
                                                           {0, nullptr},
                                                           {34084, u"增加段落缩进"},
                                                           {34085, u"减少段落缩进"},
                                                           {0, nullptr},
                                                           {34086, u"增加左缩进"},
                                                           {34087, u"减少左缩进"},
                                                           {0, nullptr},
                                                           {34088, u"增加右缩进"},
                                                           {34089, u"减少右缩进"}});
    }
}

// Over a point handle of a selected curve, regular polygon or star: the handle becomes the
// page's hit, so that the point commands edit that vertex.
void CPageWnd::AddVertexGroup(QMenu* menu, const CPoint& twips) {
    CPageSet* pageSet = GetPageSet();
    if (!pageSet->HasSingleSelection() && !pageSet->HasMultiSelection())
        return;
    int code = 0;
    CBoardObject* hit = pageSet->HitTest(twips.x, twips.y, &code);
    CShapeItem* shape = VertexShape(hit, code);
    if (!shape)
        return;
    CPageAttributes* attributes = pageSet->GetPageAttributes();
    attributes->m_nHitCode = code;
    attributes->m_pHitObject = shape;
    BeginGroup(menu);
    AddEntry(menu, 51140, u"插入节点");
    if (shape->m_nKind == SHAPE_REGULAR_POLYGON || shape->m_nKind == SHAPE_STAR) {
        AddEntry(menu, 51141, u"删除节点",
                 static_cast<CShapeRegularPolygon*>(shape)->CanRemoveVertex());
        return;
    }
    auto* curve = static_cast<CShapeClosedCurve*>(shape);
    AddEntry(menu, 51141, u"删除节点", curve->CanDeletePoint());
    menu->addSeparator();
    const BOOL smooth = curve->IsSmoothPoint(HitCode::PointIndex(code)) != 0;
    AddEntry(menu, 51142, smooth ? u"直线点" : u"曲线点");
}

// Line colour, fill and line style, asked with the frame's current colours and fill.
void CPageWnd::AddColourGroup(QMenu* menu) {
    CPageSet* pageSet = GetPageSet();
    COLORREF lineColor = m_pMainFrame ? m_pMainFrame->m_crLineColor : 0;
    short fillStyle = m_pMainFrame ? m_pMainFrame->m_nFillStyle : 0;
    COLORREF fillColor = m_pMainFrame ? m_pMainFrame->m_crFillColor : 0;
    const BOOL line = pageSet->GetLineColor(&lineColor);
    const BOOL fill = pageSet->GetFillFormat(&lineColor, &fillStyle, &fillColor);
    const BOOL style = pageSet->CanSetLineStyle();
    if (!line && !fill && !style)
        return;
    BeginGroup(menu);
    AddEntry(menu, 51042, u"线条颜色...", line);
    AddEntry(menu, 51045, u"填充颜色...", fill);
    AddEntry(menu, 51060, u"线型...", style);
}

// Properties, grouping, layers and alignment of the selected items.
void CPageWnd::AddObjectGroups(QMenu* menu) {
    CPageSet* pageSet = GetPageSet();
    const BOOL properties = pageSet->HasSingleSelection() && GetDocument()->IsWordDoc();
    const BOOL several = pageSet->HasMultiSelection();
    const BOOL ungroup = pageSet->CanUngroup();
    if (properties || several || ungroup) {
        BeginGroup(menu);
        if (properties)
            AddEntry(menu, 51001, u"对象属性...");
        if (several)
            AddEntry(menu, 51004, u"对象组合", pageSet->CanGroupSelection());
        if (ungroup)
            AddEntry(menu, 51005, u"取消组合");
    }
    const BOOL forward = pageSet->CanBringForward();
    const BOOL backward = pageSet->CanSendBackward();
    const BOOL front = pageSet->CanBringToFront();
    if (forward || backward || front) {
        QMenu* layers = BeginGroup(menu)->addMenu(QStringLiteral("层次"));
        AddEntry(layers, 51006, u"上移一层", forward);
        AddEntry(layers, 51007, u"下移一层", backward);
        AddEntry(layers, 51008, u"移到顶层", front);
        AddEntry(layers, 51009, u"移到底层", backward);
    }
    if (several) {
        AddEntries(BeginGroup(menu)->addMenu(QStringLiteral("对齐")), {{51010, u"左端对齐"},
                                                                       {51011, u"右端对齐"},
                                                                       {51014, u"左右中间对齐"},
                                                                       {0, nullptr},
                                                                       {51012, u"顶端对齐"},
                                                                       {51013, u"底端对齐"},
                                                                       {51015, u"上下中间对齐"}});
    }
}

void CPageWnd::ShowSyncMenu(CPoint point) {
    CVornaZxCtrl* ctrl = GetControl();
    if (!ctrl)
        return;
    if (ctrl->IsFullSync()) {
        ctrl->SetInputSync();
        return;
    }
    QMenu menu;
    AddMarked(&menu, 35130, u"完全同步", FALSE);
    AddMarked(&menu, 35131, u"输入同步", ctrl->IsInputSync());
    AddMarked(&menu, 35132, u"异步方式", ctrl->IsAsyncMode());
    TrackMenu(menu, point);
}

void CPageWnd::TrackMenu(QMenu& menu, const CPoint& point) {
    CVornaZxCtrl* ctrl = GetControl();
    if (!ctrl)
        return;
    QPointer<CPageWnd> alive(this);
    const UINT id = ctrl->TrackPopupMenu(menu, mapToGlobal(QPoint(point.x, point.y)));
    if (id != 0 && alive && m_pMainFrame)
        m_pMainFrame->OnCommand(id);
}
