// CDrawExtTabWnd: a tab window in the style's look: a strip of tabs above (location 1) or below
// (location 0) the area that shows the active tab's window. The strip is a vertical gradient
// between style blue and style pale; every tab has a background colour of its own, and the
// active tab is always style blue while the others are style pale.
#pragma once

#include "platform/Rect.h"
#include "platform/Types.h"

#include <QString>
#include <QWidget>

#include <vector>

class CDrawExtTabWnd : public QWidget {
public:
    enum Location { LOCATION_BOTTOM = 0, LOCATION_TOP = 1 };
    // Height of the tab strip in pixels.
    static constexpr int kStripHeight = 22;

    explicit CDrawExtTabWnd(QWidget* parent = nullptr);

    // Places the window in parent at rect with the child id. The style and the close-button
    // flag are kept as given; the strip shows no close button of its own.
    BOOL Create(int style, const CRect& rect, QWidget* parent, UINT id, int location,
                BOOL closeButton);
    UINT GetDlgCtrlID() const { return m_nId; }
    int GetLocation() const { return m_nLocation; }

    // Adds a tab showing window; the first tab added becomes the active one. The image index
    // (-1 for none) and the detachable flag are kept but change nothing here.
    void AddTab(QWidget* window, const QString& label, int image, BOOL detachable);
    int GetTabsNum() const { return static_cast<int>(m_tabs.size()); }
    QString GetTabLabel(int tab) const;
    QWidget* GetTabWnd(int tab) const;
    void SetTabBkColor(int tab, COLORREF color);
    COLORREF GetTabBkColor(int tab) const;
    int GetActiveTab() const { return m_nActive; }
    // The active tab turns style pale, the new one style blue, and the new one's window is
    // shown. FALSE for an index outside the tabs.
    BOOL SetActiveTab(int tab);

    // The strip and each tab's rectangle in client pixels.
    CRect GetStripRect() const;
    CRect GetTabRect(int tab) const;
    // The area the active window fills.
    CRect GetWndArea() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Tab {
        QWidget* window;
        QString label;
        int image;
        BOOL detachable;
        COLORREF color;
    };

    void LayOutWindows();

    std::vector<Tab> m_tabs;
    int m_nActive = -1;
    UINT m_nId = 0;
    int m_nStyle = 0;
    int m_nLocation = LOCATION_BOTTOM;
    BOOL m_bCloseButton = FALSE;
};
