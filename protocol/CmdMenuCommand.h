// CCmdMenuCommand (0x110): a user-interface command id that the peer replays: erasing ink,
// indent steps, a new page, delete and select all, item grouping, layers and alignment, table
// rows and columns, cut, undo and redo, page switches, line and text-box styles. The receiver
// carries out most ids on its current page directly; page switches go to the control, the
// rest to the current frame's command handlers. Only the ids this system sends are accepted.
#pragma once

#include "protocol/PeerCommand.h"

class CCmdMenuCommand : public CPeerCommand {
public:
    CCmdMenuCommand() : CCmdMenuCommand(0) {}
    explicit CCmdMenuCommand(UINT id);
    // Refuses an id that this system never sends: a peer could otherwise run any frame or
    // control command (file dialogs, captures, export) on the receiver.
    void Load(CArchive& ar, CVornaZxCtrl* ctrl) override;
    void Store(CArchive& ar) override;
    int Execute(CVornaZxCtrl* ctrl) override;

    // Whether the id is one that travels as a menu command.
    static BOOL IsSentId(UINT id);

    UINT m_nId;

private:
    // The ids carried out on the current page without the frame's handler; FALSE for the
    // others.
    BOOL ExecuteOnPage(CVornaZxCtrl* ctrl);
};
