#include "frame/WsGraphTree.h"

#include "documents/views/IkoCat.h"
#include "frame/GalleryImages.h"
#include "frame/WsGraphList.h"

#include <initializer_list>

namespace {

// The shape groups: caption and the bitmap id that names their pictures and commands.
struct ShapeGroupDef {
    const char16_t* caption;
    UINT bitmap;
};

const ShapeGroupDef kShapeGroupDefs[CWsGraphTree::kShapeGroups] = {
    {u"线条类", 8204}, {u"基本形状", 8197}, {u"箭头总汇", 8196},
    {u"多边形", 8194}, {u"动作按钮", 8205}, {u"流程图", 8202},
};

// Character codes in cell order: 'W' for "Webdings", 'w' for "wingdings".
struct CodeRun {
    char face;
    WORD first;
    WORD last;
};

struct SymbolGroupDef {
    const char16_t* caption;
    std::initializer_list<CodeRun> codes;
};

const SymbolGroupDef kSymbolGroupDefs[] = {
    {u"天气", {{'W', 0xD4, 0xE0}, {'W', 0x7E, 0x7E}}},
    {u"日常用品",
     {{'W', 0xB0, 0xD0},
      {'W', 0xE2, 0xE7},
      {'W', 0x4C, 0x4C},
      {'W', 0xA1, 0xA1},
      {'W', 0xD1, 0xD1}}},
    {u"办公用品",
     {{'w', 0x21, 0x2F},
      {'w', 0x35, 0x3B},
      {'w', 0x30, 0x34},
      {'W', 0x9D, 0x9D},
      {'W', 0xA0, 0xA0},
      {'W', 0xA2, 0xAD}}},
    {u"景物、标志",
     {{'W', 0x41, 0x4B},
      {'W', 0x4D, 0x4D},
      {'W', 0x50, 0x54},
      {'W', 0x60, 0x60},
      {'W', 0x62, 0x62},
      {'W', 0x68, 0x69},
      {'W', 0x71, 0x7A},
      {'W', 0xE8, 0xE9},
      {'W', 0xF1, 0xF1}}},
    {u"星形、旗帜",
     {{'w', 0x4F, 0x50},
      {'W', 0x6C, 0x6C},
      {'w', 0xA9, 0xAF},
      {'w', 0xB5, 0xB6},
      {'w', 0xB2, 0xB3},
      {'W', 0x59, 0x59},
      {'W', 0x5B, 0x5B},
      {'W', 0x5D, 0x5E},
      {'W', 0x7B, 0x7B},
      {'W', 0x7D, 0x7D},
      {'W', 0x64, 0x64}}},
    {u"时间", {{'w', 0xB7, 0xC2}}},
    {u"手形、箭头", {{'w', 0x3F, 0x49}, {'w', 0xD5, 0xE6}, {'w', 0xEF, 0xF8}}},
    {u"人物、动物",
     {{'w', 0x4A, 0x4C},
      {'W', 0xAE, 0xAE},
      {'W', 0x81, 0x81},
      {'W', 0x8D, 0x8D},
      {'W', 0xF2, 0xF6},
      {'W', 0xFF, 0xFF}}},
    {u"花边、按钮",
     {{'w', 0xCB, 0xD4},
      {'w', 0x7B, 0x7C},
      {'w', 0x9D, 0x9D},
      {'w', 0x5D, 0x5D},
      {'w', 0x7A, 0x7A},
      {'w', 0x54, 0x54},
      {'w', 0x58, 0x59},
      {'W', 0x33, 0x3B}}},
    {u"其他",
     {{'w', 0x4D, 0x4E}, {'w', 0x51, 0x53}, {'w', 0x55, 0x57}, {'w', 0x5B, 0x5B}, {'w', 0x71, 0x72},
      {'w', 0x76, 0x76}, {'w', 0x78, 0x79}, {'w', 0xA4, 0xA6}, {'w', 0xB0, 0xB1}, {'w', 0xB4, 0xB4},
      {'w', 0xFB, 0xFE}, {'W', 0x21, 0x2D}, {'W', 0x3E, 0x40}, {'W', 0x4E, 0x4F}, {'W', 0x5A, 0x5A},
      {'W', 0x55, 0x58}, {'W', 0x65, 0x66}, {'W', 0x6A, 0x6B}, {'W', 0x6D, 0x6D}, {'W', 0x6F, 0x70},
      {'W', 0x90, 0x90}, {'W', 0xAF, 0xAF}, {'W', 0xD2, 0xD3}, {'W', 0xE1, 0xE1}, {'W', 0xEA, 0xEC},
      {'W', 0xF7, 0xFE}, {'W', 0x8F, 0x8F}}},
};

} // namespace

CWsGraphTree::CWsGraphTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { OnSelChanged(current); });
}

// The nodes point at the groups: clear them before the groups go.
CWsGraphTree::~CWsGraphTree() {
    blockSignals(true);
    clear();
}

void CWsGraphTree::OnCreate() {
    auto* shapes = new QTreeWidgetItem(this, QStringList(QString::fromUtf16(u"基本图形")));
    for (int g = 0; g < kShapeGroups; ++g) {
        const ShapeGroupDef& def = kShapeGroupDefs[g];
        const std::vector<UINT>& ids = GetGalleryCommands(def.bitmap);
        auto& images = m_imageLists[static_cast<size_t>(g)];
        images = std::make_unique<CGalleryImageList>(def.bitmap);
        auto group = std::make_unique<CGraphGroup>();
        for (size_t i = 0; i < ids.size(); ++i)
            group->Add(std::make_unique<CGraphItem>(static_cast<int>(ids[i]), images.get(),
                                                    static_cast<int>(i)));
        InsertGroup(shapes, QString::fromUtf16(def.caption), group.get());
        m_shapeGroups[static_cast<size_t>(g)] = std::move(group);
    }
    auto* symbols = new QTreeWidgetItem(this, QStringList(QString::fromUtf16(u"常用图形")));
    m_pSymbolGroups = std::make_unique<CGraphGroupList>();
    for (const SymbolGroupDef& def : kSymbolGroupDefs) {
        auto group = std::make_unique<CGraphGroup>();
        for (const CodeRun& run : def.codes) {
            const CString face = run.face == 'W' ? CString(u"Webdings") : CString(u"wingdings");
            for (int code = run.first; code <= run.last; ++code)
                group->Add(std::make_unique<CGraphItem>(face, static_cast<WORD>(code),
                                                        CGraphItem::kindSymbol));
        }
        InsertGroup(symbols, QString::fromUtf16(def.caption), group.get());
        m_pSymbolGroups->Add(std::move(group));
    }
}

QTreeWidgetItem* CWsGraphTree::InsertGroup(QTreeWidgetItem* root, const QString& caption,
                                           CGraphGroup* group) {
    auto* node = new QTreeWidgetItem(root, QStringList(caption));
    node->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(group)));
    return node;
}

CGraphGroup* CWsGraphTree::GroupOf(const QTreeWidgetItem* node) {
    if (!node)
        return nullptr;
    return reinterpret_cast<CGraphGroup*>(node->data(0, Qt::UserRole).value<quintptr>());
}

QTreeWidgetItem* CWsGraphTree::FindNode(const QString& caption) const {
    const QList<QTreeWidgetItem*> found = findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

CGraphGroup* CWsGraphTree::GetShapeGroup(int index) const {
    return index >= 0 && index < kShapeGroups ? m_shapeGroups[static_cast<size_t>(index)].get()
                                              : nullptr;
}

CIkoCat* CWsGraphTree::GetCatView() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* cat = dynamic_cast<CIkoCat*>(w))
            return cat;
    }
    return nullptr;
}

void CWsGraphTree::OnSelChanged(QTreeWidgetItem* node) {
    CGraphGroup* group = GroupOf(node);
    if (!group)
        return;
    CIkoCat* cat = GetCatView();
    if (CWsGraphList* list = cat ? cat->GetGalleryList() : nullptr)
        list->ShowGroup(group);
}
