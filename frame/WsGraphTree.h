// CWsGraphTree: the upper half of the gallery: two roots, "基本图形" with the six shape groups
// and "常用图形" with the ten symbol groups. Selecting a group shows its cells in the gallery
// list of the same side pane. The tree owns every group, every cell and the shape groups'
// image lists.
#pragma once

#include "frame/GalleryImageList.h"
#include "frame/GraphItem.h"

#include <QTreeWidget>

#include <array>
#include <memory>

class CIkoCat;

class CWsGraphTree : public QTreeWidget {
public:
    static constexpr int kShapeGroups = 6;

    explicit CWsGraphTree(QWidget* parent = nullptr);
    ~CWsGraphTree() override;

    // Builds the roots, groups and cells; the shape groups' pictures are cut when first drawn.
    void OnCreate();
    // The group a node carries, or null (roots carry none).
    static CGraphGroup* GroupOf(const QTreeWidgetItem* node);
    // A tree node by its caption, or null.
    QTreeWidgetItem* FindNode(const QString& caption) const;
    // Shows the newly selected node's group in the gallery list.
    void OnSelChanged(QTreeWidgetItem* node);

    CGraphGroup* GetShapeGroup(int index) const;
    CGraphGroupList* GetSymbolGroups() const { return m_pSymbolGroups.get(); }

private:
    CIkoCat* GetCatView() const;
    QTreeWidgetItem* InsertGroup(QTreeWidgetItem* root, const QString& caption, CGraphGroup* group);

    std::array<std::unique_ptr<CGraphGroup>, kShapeGroups> m_shapeGroups;
    std::unique_ptr<CGraphGroupList> m_pSymbolGroups;
    std::array<std::unique_ptr<CGalleryImageList>, kShapeGroups> m_imageLists;
};
