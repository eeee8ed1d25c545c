// CCmdTarget and CCmdUI: numeric command ids routed to handlers. A target keeps a map from ids
// (or ranges of ids) to a command handler and to an update handler; the update handler tells a
// button or menu item whether the command is enabled, checked and what its text is. A target
// that routes further (the inner frame: itself, then its active view, then its document)
// overrides OnCmdMsg.
//
// A class registers its ids in its constructor:
//     MapCommand(35101, [this](UINT) { OnViewSidePane(); });
//     MapUpdateCommandUI(35101, [this](CCmdUI* ui) { OnUpdateViewSidePane(ui); });
#pragma once

#include "platform/String.h"
#include "platform/Types.h"

#include <functional>
#include <vector>

class CCmdTarget;

class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_nID(id) {}
    virtual ~CCmdUI() = default;

    void Enable(BOOL on = TRUE) {
        m_bEnabled = on;
        m_bEnableChanged = TRUE;
    }
    // 0 unchecked, 1 checked.
    void SetCheck(int check = 1) { m_nCheck = check; }
    void SetText(const CString& text) {
        m_strText = text;
        m_bTextSet = TRUE;
    }
    // Routes the update through target. When no update handler decides (none exists, or it
    // never calls Enable) and disableIfNoHandler is set, the command is enabled exactly when
    // a command handler exists.
    void DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID;
    BOOL m_bEnabled = TRUE;
    BOOL m_bEnableChanged = FALSE;
    int m_nCheck = 0;
    CString m_strText;
    BOOL m_bTextSet = FALSE;
};

class CCmdTarget {
public:
    // What OnCmdMsg is asked: run the command, fill its CCmdUI, or only say whether a
    // handler exists.
    enum class Msg { command, update, query };
    using Handler = std::function<void(UINT id)>;
    using UpdateHandler = std::function<void(CCmdUI* ui)>;

    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // TRUE when a handler of this target (or a target it routes to) took the message.
    virtual BOOL OnCmdMsg(UINT id, Msg msg, CCmdUI* ui);

protected:
    void MapCommand(UINT id, Handler handler) { MapCommandRange(id, id, std::move(handler)); }
    void MapCommandRange(UINT first, UINT last, Handler handler);
    void MapUpdateCommandUI(UINT id, UpdateHandler handler) {
        MapUpdateCommandUIRange(id, id, std::move(handler));
    }
    void MapUpdateCommandUIRange(UINT first, UINT last, UpdateHandler handler);
    // This target's own map only.
    BOOL DispatchOwn(UINT id, Msg msg, CCmdUI* ui);

private:
    struct Entry {
        UINT first;
        UINT last;
        Handler command;
        UpdateHandler update;
    };
    std::vector<Entry> m_commands;
    std::vector<Entry> m_updates;
};
