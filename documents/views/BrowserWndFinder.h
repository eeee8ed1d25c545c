// CBrowserWndFinder: finds the window inside a browser view that takes its mouse and key
// input: the first descendant, depth first in child order, whose class is the browser's
// render widget. Forwarded clicks and keys go there.
#pragma once

#include <QString>

class QWidget;

class CBrowserWndFinder {
public:
    // Searches at once, below start.
    explicit CBrowserWndFinder(QWidget* start);

    // The found window, or null.
    QWidget* GetFound() const { return m_pFound; }
    static const char* GetClassName() { return "RenderWidgetHostViewQtDelegateWidget"; }

private:
    QWidget* Search(QWidget* parent) const;

    QWidget* m_pFound = nullptr;
};
