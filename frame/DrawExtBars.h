// The frame's bars: the main toolbars of board and web pages, the pen panel and the hidden
// menu bar. They show the commands of their resource with our images and the string table's
// tooltips, post a clicked command to their target frame, and take the enabled and checked
// state of every button from the frame's update handlers.
#pragma once

#include "platform/CmdTarget.h"

#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

#include <vector>

class CIkoMain;
class QAction;
class QIcon;
class QToolButton;

class CDrawExtToolBar : public QToolBar {
public:
    explicit CDrawExtToolBar(QWidget* parent = nullptr);

    // Builds the buttons of a toolbar resource; FALSE for an unknown resource.
    BOOL LoadToolBar(UINT resourceId);
    // The frame whose commands the buttons post.
    void SetTarget(CIkoMain* frame) { m_pTarget = frame; }
    int GetCount() const { return static_cast<int>(m_buttons.size()); }
    // The id of a button (0 for a separator) and the first button with an id (-1 for none).
    UINT GetItemID(int index) const { return m_buttons[static_cast<size_t>(index)].id; }
    int CommandToIndex(UINT id) const;
    // The first button with the id becomes the given one (the bar takes it); a click on it
    // posts the id as any button's does (a split button's drop-down part acts on its own).
    // FALSE when the bar has no such button.
    BOOL ReplaceButton(UINT id, QToolButton* button);
    // The widget that shows a button, or null for a separator.
    QWidget* GetButtonWidget(int index) const;
    // The image of the first button with the id; FALSE when the bar has no such button.
    BOOL SetButtonImage(UINT id, const QIcon& image);
    // The update pass: each button's state from the target's update handlers; without one it
    // is enabled exactly when a handler exists (with disableIfNoHandler).
    void OnUpdateCmdUI(CCmdTarget* target, BOOL disableIfNoHandler);
    // Follows the button under the mouse and shows its tooltip when it changes; never while a
    // popup is open, which the tooltip would cover.
    void UpdateHoverTip();
    int GetHoverIndex() const { return m_nHoverIndex; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A click on a button: its command goes to the target frame.
    void Click(UINT id);

private:
    // Gives the replaced buttons hidden for want of room entries of the bar's overflow menu.
    void AddHiddenButtons();

    struct Button {
        UINT id;
        QAction* action;               // null for a separator
        QToolButton* custom = nullptr; // a replaced button, which takes the state itself
    };
    std::vector<Button> m_buttons;
    CIkoMain* m_pTarget = nullptr;
    int m_nHoverIndex = -1;
    // The entries AddHiddenButtons put into the overflow menu (which deletes them when the bar
    // lays its buttons out again).
    std::vector<QPointer<QAction>> m_overflowEntries;
};

// The pen panel. Requests to show or hide it become the frame's pen-drawing-mode command once
// it has an owner frame.
class CDrawExtPenBar : public CDrawExtToolBar {
public:
    using CDrawExtToolBar::CDrawExtToolBar;

    void SetOwnerFrame(CIkoMain* frame) { m_pOwnerFrame = frame; }
    CIkoMain* GetOwnerFrame() const { return m_pOwnerFrame; }
    BOOL HasOwnerFrame() const { return m_pOwnerFrame != nullptr; }
    BOOL ShowBar(BOOL show, BOOL delay, BOOL activate);

protected:
    // The floating panel's close box leaves pen drawing mode.
    void closeEvent(QCloseEvent* event) override;

private:
    CIkoMain* m_pOwnerFrame = nullptr;
};

// The main toolbar of a web page; its owner frame receives the pen widths of its width button.
class CDrawExtHtmlBar : public CDrawExtToolBar {
public:
    using CDrawExtToolBar::CDrawExtToolBar;

    void SetOwnerFrame(CIkoMain* frame) { m_pOwnerFrame = frame; }
    CIkoMain* GetOwnerFrame() const { return m_pOwnerFrame; }

private:
    CIkoMain* m_pOwnerFrame = nullptr;
};

// The menu bar of a menu resource. Its items post their command to the target frame and take
// their state (and text) from the update handlers when a menu opens.
class CDrawExtMenuBar : public QMenuBar {
public:
    explicit CDrawExtMenuBar(QWidget* parent = nullptr);

    BOOL LoadMenu(UINT resourceId);
    void SetTarget(CIkoMain* frame) { m_pTarget = frame; }
    // The item of an id, or null.
    QAction* FindItem(UINT id) const;
    void UpdateMenu(QMenu* menu);

private:
    CIkoMain* m_pTarget = nullptr;
};
