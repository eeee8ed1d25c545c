#include "documents/views/BrowserWndFinder.h"

#include <QWidget>

#include <array>
#include <cstring>

CBrowserWndFinder::CBrowserWndFinder(QWidget* start) {
    if (start)
        m_pFound = Search(start);
}

// A direct child of the browser's class ends the search at this level; otherwise each child
// is searched in turn.
QWidget* CBrowserWndFinder::Search(QWidget* parent) const {
    const QList<QWidget*> children = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (IsBrowserClass(child))
            return child;
    }
    for (QWidget* child : children) {
        if (QWidget* found = Search(child))
            return found;
    }
    return nullptr;
}

bool CBrowserWndFinder::IsBrowserClass(const QWidget* window) {
    static constexpr std::array<const char*, 2> kClasses = {
        "QtWebEngineCore::RenderWidgetHostViewQtDelegateWidget", "QQuickWidget"};
    const char* name = window->metaObject()->className();
    for (const char* wanted : kClasses) {
        if (std::strcmp(name, wanted) == 0)
            return true;
    }
    return false;
}
