// CBrowserWndFinder: finds the window inside a browser view that takes its mouse and key
// input: the first descendant, depth first in child order, whose class is one of the
// engine's render windows (a plain render widget, or the scene widget that hosts the render
// item). Forwarded clicks and keys go there.
#pragma once

#include <QString>

class QWidget;

class CBrowserWndFinder {
public:
    // Searches at once, below start.
    explicit CBrowserWndFinder(QWidget* start);

    // The found window, or null.
    QWidget* GetFound() const { return m_pFound; }
    // Whether a window's class is one of the render windows.
    static bool IsBrowserClass(const QWidget* window);

private:
    QWidget* Search(QWidget* parent) const;

    QWidget* m_pFound = nullptr;
};
