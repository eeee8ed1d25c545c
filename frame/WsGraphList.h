// CWsGraphList: the lower half of the gallery: the cells of the group chosen in the tree, laid
// out in as many columns of the group's cell width as fit, scrolled vertically. A click selects
// a cell and starts inserting what it offers; the page window clears the selection once the
// new item is placed or the placement ends.
#pragma once

#include "platform/Point.h"
#include "platform/Rect.h"
#include "platform/Size.h"
#include "platform/Types.h"

#include <QAbstractScrollArea>

class CDC;
class CGraphGroup;
class CIkoCat;
class CIkoDoc;
class CIkoMain;

class CWsGraphList : public QAbstractScrollArea {
public:
    explicit CWsGraphList(QWidget* parent = nullptr);

    // Shows a group (not owned): no cell selected, any pending placement on the page dropped,
    // scroll size recomputed, repainted.
    void ShowGroup(CGraphGroup* group);
    CGraphGroup* GetGroup() const { return m_pGroup; }
    int GetSelectedIndex() const { return m_nSelected; }
    // No cell selected; repainted.
    void ResetSelection();
    // Repaints without erasing.
    void Refresh();

    // The layout of the shown group for a client width: the column count and a cell's
    // rectangle in document (scrolled) pixels.
    int GetColumns(int clientWidth) const;
    CRect GetCellRect(int index, int clientWidth) const;
    // The index of the cell under a document point, or -1.
    int HitTestCell(const CPoint& docPoint, int clientWidth) const;
    // The height of all rows of the shown group for a client width (0 without a group).
    int GetContentHeight(int clientWidth) const;
    CSize GetTotalSize() const { return m_szTotal; }
    CPoint GetScrollPosition() const;

    // The view's handlers (client pixels).
    void OnInitialUpdate();
    void OnSize(int cx, int cy);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnDraw(CDC* dc);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    CIkoCat* GetCatView() const;
    CIkoMain* GetMainFrame() const;
    CIkoDoc* GetDocument() const;
    void SetScrollSizes(const CSize& total);
    void RecalcScrollSize();

    CGraphGroup* m_pGroup = nullptr;
    int m_nSelected = -1;
    CSize m_szTotal{1, 100};
};
