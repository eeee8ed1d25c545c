/*
 * Routes a command id to the handlers a target has registered. Command and update entries sit in
 * separate lists, and DispatchOwn picks the list by the kind of message.
 */
#include "platform/CmdTarget.h"

void CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler) {
    // Cleared so that an Enable call from an earlier update does not count for this one.
    m_bEnableChanged = FALSE;
    target->OnCmdMsg(m_nID, CCmdTarget::Msg::update, this);
    if (disableIfNoHandler && !m_bEnableChanged)
        Enable(target->OnCmdMsg(m_nID, CCmdTarget::Msg::query, nullptr));
}

void CCmdTarget::MapCommandRange(UINT first, UINT last, Handler handler) {
    m_commands.push_back({first, last, std::move(handler), {}});
}

void CCmdTarget::MapUpdateCommandUIRange(UINT first, UINT last, UpdateHandler handler) {
    m_updates.push_back({first, last, {}, std::move(handler)});
}

BOOL CCmdTarget::OnCmdMsg(UINT id, Msg msg, CCmdUI* ui) {
    return DispatchOwn(id, msg, ui);
}

// The first entry registered for an id wins, as in a message map read from the top.
BOOL CCmdTarget::DispatchOwn(UINT id, Msg msg, CCmdUI* ui) {
    // A query searches the command list and returns TRUE on a match without running the handler.
    const std::vector<Entry>& entries = msg == Msg::update ? m_updates : m_commands;
    for (const Entry& entry : entries) {
        if (id < entry.first || id > entry.last)
            continue;
        if (msg == Msg::command)
            entry.command(id);
        else if (msg == Msg::update)
            entry.update(ui);
        return TRUE;
    }
    return FALSE;
}
