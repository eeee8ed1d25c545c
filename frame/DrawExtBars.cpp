/*
 * Turns toolbar and menu resources into Qt actions whose clicks post a command id to the target
 * frame. A toolbar is loaded first, then ReplaceButton may swap single buttons for custom widgets,
 * and the update passes ask the command target for each item's state and apply it. The button list
 * keeps the resource's order with separators included, so an index counts them too. Clicks are
 * dropped until SetTarget has named a frame. The pen bar turns show and close requests into a
 * command for its owner frame.
 */
#include "frame/DrawExtBars.h"

#include "frame/DrawExtStyle.h"
#include "frame/IkoMain.h"
#include "resources/StringTable.h"
#include "resources/ToolbarImages.h"
#include "resources/Toolbars.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>

namespace {

// Buttons are 24 by 24 pixels around images of 18 by 18.
constexpr int kButtonSize = 24;

// A plain button shows its action's state; a replaced button is a widget of its own.
void ApplyState(QAction* action, QToolButton* custom, const CCmdUI& ui) {
    // An item is checkable only while it is checked, so a click on an unchecked one cannot check
    // it by itself; the update handlers decide. Text is applied to plain actions only.
    if (custom) {
        custom->setEnabled(ui.m_bEnabled);
        custom->setCheckable(ui.m_nCheck != 0);
        custom->setChecked(ui.m_nCheck != 0);
        return;
    }
    action->setEnabled(ui.m_bEnabled);
    action->setCheckable(ui.m_nCheck != 0);
    action->setChecked(ui.m_nCheck != 0);
    if (ui.m_bTextSet)
        action->setText(ui.m_strText.ToQString());
}

} // namespace

CDrawExtToolBar::CDrawExtToolBar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(kToolbarImageSize, kToolbarImageSize));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFocusPolicy(Qt::NoFocus);
    // Qt creates the overflow button as a child of the bar and gives it this object name. If no
    // such child is found, the filter is not installed and hidden replaced buttons get no menu
    // entries.
    if (auto* more = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->installEventFilter(this);
}

// The bar's overflow button opens Qt's overflow menu, made once the bar first runs out of room.
bool CDrawExtToolBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // The menu is looked up at each press because it may not exist at an earlier one. The
        // unique connection keeps repeated presses from running AddHiddenButtons several times per
        // opening. The event still goes on to the base class, so Qt opens the menu as usual.
        if (QMenu* menu = static_cast<QToolButton*>(watched)->menu())
            connect(menu, &QMenu::aboutToShow, this, &CDrawExtToolBar::AddHiddenButtons,
                    Qt::UniqueConnection);
    }
    return QToolBar::eventFilter(watched, event);
}

// Qt's overflow menu lists the hidden buttons that are plain actions only, and leaves out a
// replaced button, a widget of the bar. Before the menu shows, each hidden replaced button gets
// an entry in its place (before the next button the menu lists), which carries out the
// button's command as a click on it does.
void CDrawExtToolBar::AddHiddenButtons() {
    auto* menu = qobject_cast<QMenu*>(sender());
    if (!menu)
        return;
    // Entries left from the last opening are removed first, or they would appear twice. Those the
    // menu has already deleted are null in their QPointer, and deleting null does nothing.
    for (const QPointer<QAction>& entry : m_overflowEntries)
        delete entry.data();
    m_overflowEntries.clear();
    const QList<QAction*> listed = menu->actions();
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        QToolButton* button = m_buttons[i].custom;
        if (!button || button->isVisible())
            continue;
        // For a hidden replaced button B followed by a separator and a listed button C, the search
        // passes the separator, whose action is null, and puts B before C. Two replaced buttons in
        // a row both go before C, in bar order. If no later button is listed, before stays null
        // and the entry is appended.
        QAction* before = nullptr;
        for (size_t next = i + 1; next < m_buttons.size() && !before; ++next) {
            if (listed.contains(m_buttons[next].action))
                before = m_buttons[next].action;
        }
        auto* entry = new QAction(button->icon(), button->toolTip(), menu);
        entry->setEnabled(button->isEnabled());
        connect(entry, &QAction::triggered, this, [this, id = m_buttons[i].id] { Click(id); });
        menu->insertAction(before, entry);
        m_overflowEntries.emplace_back(entry);
    }
}

BOOL CDrawExtToolBar::LoadToolBar(UINT resourceId) {
    const std::vector<UINT>& ids = GetToolbarButtons(resourceId);
    if (ids.empty())
        return FALSE;
    // The old buttons are dropped only after the resource was found, so an unknown id leaves the
    // bar as it was.
    clear();
    m_buttons.clear();
    for (UINT id : ids) {
        if (id == 0) {
            addSeparator();
            // Separators get a slot as well, which keeps indexes in step with the resource.
            m_buttons.push_back({0, nullptr});
            continue;
        }
        const QString tip = LoadTooltip(id).ToQString();
        QAction* action = addAction(GetToolbarIcon(id), tip);
        action->setToolTip(tip);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { Click(id); });
        if (QWidget* widget = widgetForAction(action)) {
            widget->setFixedSize(kButtonSize, kButtonSize);
            widget->setFocusPolicy(Qt::NoFocus);
        }
        m_buttons.push_back({id, action});
    }
    return TRUE;
}

// Posts the command to the frame rather than handling it here. Plain buttons, replaced buttons and
// overflow entries all end up in this method.
void CDrawExtToolBar::Click(UINT id) {
    if (m_pTarget)
        m_pTarget->PostCommand(id);
}

int CDrawExtToolBar::CommandToIndex(UINT id) const {
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i].id == id)
            return static_cast<int>(i);
    }
    return -1;
}

// Swaps the widget but keeps the slot, its id and its place. The old action supplies the tooltip,
// and the icon too when the new button has none, so both are read before the action is removed.
BOOL CDrawExtToolBar::ReplaceButton(UINT id, QToolButton* button) {
    const int index = CommandToIndex(id);
    if (index < 0)
        return FALSE;
    Button& slot = m_buttons[static_cast<size_t>(index)];
    button->setParent(this);
    button->setIconSize(iconSize());
    button->setFocusPolicy(Qt::NoFocus);
    if (button->icon().isNull())
        button->setIcon(slot.action->icon());
    button->setToolTip(slot.action->toolTip());
    connect(button, &QToolButton::clicked, this, [this, id] { Click(id); });
    // The new widget is inserted in front of the old action, which marks the position; removing
    // that action first would lose the place.
    QAction* replacement = insertWidget(slot.action, button);
    removeAction(slot.action);
    slot.action = replacement;
    slot.custom = button;
    return TRUE;
}

QWidget* CDrawExtToolBar::GetButtonWidget(int index) const {
    QAction* action = m_buttons[static_cast<size_t>(index)].action;
    return action ? widgetForAction(action) : nullptr;
}

BOOL CDrawExtToolBar::SetButtonImage(UINT id, const QIcon& image) {
    const int index = CommandToIndex(id);
    if (index < 0)
        return FALSE;
    // The action keeps the image for the overflow menu and later lookups, while a replaced button
    // paints its own icon and needs it set separately.
    m_buttons[static_cast<size_t>(index)].action->setIcon(image);
    if (auto* button = qobject_cast<QToolButton*>(GetButtonWidget(index)))
        button->setIcon(image);
    update();
    return TRUE;
}

void CDrawExtToolBar::OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler) {
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const Button& button = m_buttons[i];
        if (button.id == 0)
            continue;
        // Each button gets a fresh CCmdUI, so no state carries over from the button before it.
        // Separators have no command and are skipped.
        CCmdUI ui(button.id);
        ui.DoUpdate(target, disableIfNoHandler);
        ApplyState(button.action, button.custom, ui);
    }
}

void CDrawExtToolBar::UpdateHoverTip() {
    // The remembered index is left alone while a popup is open, so a change of button is noticed
    // at the first call after it closes.
    if (QApplication::activePopupWidget())
        return;
    const QPoint at = mapFromGlobal(QCursor::pos());
    int hover = -1;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        QWidget* widget = GetButtonWidget(static_cast<int>(i));
        if (widget && widget->isVisible() && widget->geometry().contains(at)) {
            hover = static_cast<int>(i);
            break;
        }
    }
    // The tip is shown only when the index changes. Leaving the buttons stores -1, so coming back
    // to the same button shows its tip again.
    if (hover == m_nHoverIndex)
        return;
    m_nHoverIndex = hover;
    if (hover < 0)
        return;
    QWidget* widget = GetButtonWidget(hover);
    QToolTip::showText(widget->mapToGlobal(widget->rect().center()), widget->toolTip(), widget);
}

void CDrawExtToolBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool horizontal = orientation() == Qt::Horizontal;
    // A horizontal bar: pale over its top quarter, then down to blue at the bottom edge; a
    // vertical bar: blue over its left quarter, then across to pale at the right edge.
    QLinearGradient gradient(0, 0, horizontal ? 0 : width(), horizontal ? height() : 0);
    gradient.setColorAt(0.0, horizontal ? StylePale() : StyleBlue());
    gradient.setColorAt(0.25, horizontal ? StylePale() : StyleBlue());
    gradient.setColorAt(1.0, horizontal ? StyleBlue() : StylePale());
    painter.fillRect(rect(), gradient);
}

// With an owner frame, the command is posted whatever value show has, and visibility is not
// changed here. Without one, the bar shows or hides itself directly.
BOOL CDrawExtPenBar::ShowBar(BOOL show, BOOL, BOOL) {
    if (m_pOwnerFrame) {
        m_pOwnerFrame->PostCommand(kPenModeCommand);
        return TRUE;
    }
    setVisible(show);
    return TRUE;
}

void CDrawExtPenBar::closeEvent(QCloseEvent* event) {
    // The close is refused so that the panel does not vanish on its own; ShowBar then passes the
    // request to the owner frame, or hides the panel if there is none.
    event->ignore();
    ShowBar(FALSE, FALSE, TRUE);
}

CDrawExtMenuBar::CDrawExtMenuBar(QWidget* parent) : QMenuBar(parent) {
    setNativeMenuBar(false);
}

BOOL CDrawExtMenuBar::LoadMenu(UINT resourceId) {
    const std::vector<MenuResource>& popups = GetMenuResource(resourceId);
    if (popups.empty())
        return FALSE;
    clear();
    for (const MenuResource& popup : popups) {
        QMenu* menu = addMenu(QString::fromUtf16(popup.popup));
        for (const MenuItemResource& item : popup.items) {
            // Keeps the part before the tab, so a text such as "Copy\tCtrl+C" shows as "Copy".
            const QString text = QString::fromUtf16(item.text).section(QLatin1Char('\t'), 0, 0);
            QAction* action = menu->addAction(text);
            action->setData(item.id);
            const UINT id = item.id;
            connect(action, &QAction::triggered, this, [this, id] {
                if (m_pTarget)
                    m_pTarget->PostCommand(id);
            });
        }
        // State is fetched as the menu opens, so it is current without a regular update pass over
        // the menu bar.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(menu); });
    }
    return TRUE;
}

// Searches the direct items of each top-level menu and returns the first match; nested menus are
// not entered.
QAction* CDrawExtMenuBar::FindItem(UINT id) const {
    for (QAction* popup : actions()) {
        if (!popup->menu())
            continue;
        for (QAction* action : popup->menu()->actions()) {
            if (action->data().toUInt() == id)
                return action;
        }
    }
    return nullptr;
}

void CDrawExtMenuBar::UpdateMenu(QMenu* menu) {
    if (!m_pTarget)
        return;
    for (QAction* action : menu->actions()) {
        CCmdUI ui(action->data().toUInt());
        // With TRUE, an item that has no handler in the target is disabled.
        ui.DoUpdate(m_pTarget, TRUE);
        ApplyState(action, nullptr, ui);
    }
}
