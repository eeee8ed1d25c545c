// CDrawExtSplitterWnd: the frame's one-row splitter (side pane, view). Columns can be hidden
// and shown again with the widths they had; the bars between them wear the style blue.
#pragma once

#include "platform/Types.h"

#include <QSplitter>

class CDrawExtSplitterWnd : public QSplitter {
public:
    static constexpr int kMaxColumns = 3;

    explicit CDrawExtSplitterWnd(QWidget* parent = nullptr);

    BOOL IsColumnShown(int column) const;
    // Hides a shown column or shows a hidden one.
    void ToggleColumn(int column);

protected:
    QSplitterHandle* createHandle() override;

private:
    void HideColumn(int column);
    void ShowColumn(int column);

    int m_bShown[kMaxColumns] = {1, 1, 1};
    int m_nSavedWidth[kMaxColumns] = {0, 0, 0};
};
