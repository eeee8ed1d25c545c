// Command maps: single ids and ranges, the first entry winning, and how an update pass decides
// a command's state.
#include "platform/CmdTarget.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Target : public CCmdTarget {
public:
    Target() {
        MapCommand(100, [this](UINT id) { m_log.push_back(id); });
        MapCommandRange(200, 209, [this](UINT id) { m_log.push_back(id + 1000); });
        MapCommand(200, [this](UINT) { m_log.push_back(0); });
        MapUpdateCommandUI(100, [](CCmdUI* ui) { ui->SetCheck(1); });
        MapUpdateCommandUIRange(200, 204, [this](CCmdUI* ui) { ui->Enable(m_bEnabled); });
        MapUpdateCommandUI(300, [](CCmdUI* ui) { ui->SetText(u"text"); });
    }
    std::vector<UINT> m_log;
    BOOL m_bEnabled = FALSE;
};

TEST(CmdTarget, CommandsReachTheFirstMatchingEntry) {
    Target t;
    EXPECT_TRUE(t.OnCmdMsg(100, CCmdTarget::Msg::command, nullptr));
    EXPECT_TRUE(t.OnCmdMsg(200, CCmdTarget::Msg::command, nullptr));
    EXPECT_TRUE(t.OnCmdMsg(209, CCmdTarget::Msg::command, nullptr));
    EXPECT_FALSE(t.OnCmdMsg(210, CCmdTarget::Msg::command, nullptr));
    EXPECT_TRUE(t.OnCmdMsg(205, CCmdTarget::Msg::query, nullptr));
    EXPECT_EQ(t.m_log, (std::vector<UINT>{100, 1200, 1209})) << "a query runs nothing";
}

TEST(CmdTarget, UpdatePassDecidesEnabledCheckedAndText) {
    Target t;
    struct Case {
        UINT id;
        BOOL disableIfNoHandler;
        BOOL enabled;
        int check;
        bool text;
    };
    const Case cases[] = {
        {100, TRUE, TRUE, 1, false},  // update handler without Enable, command handler exists
        {202, TRUE, FALSE, 0, false}, // the update handler disables
        {205, TRUE, TRUE, 0, false},  // no update handler, a command handler
        {300, TRUE, FALSE, 0, true},  // an update handler, no command handler
        {400, TRUE, FALSE, 0, false}, // nothing at all
        {400, FALSE, TRUE, 0, false}, // nothing, and disabling not asked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CCmdUI ui(c.id);
        ui.DoUpdate(&t, c.disableIfNoHandler);
        EXPECT_EQ(ui.m_bEnabled, c.enabled);
        EXPECT_EQ(ui.m_nCheck, c.check);
        EXPECT_EQ(ui.m_bTextSet != FALSE, c.text);
    }
    t.m_bEnabled = TRUE;
    CCmdUI ui(202);
    ui.DoUpdate(&t, TRUE);
    EXPECT_TRUE(ui.m_bEnabled);
}

} // namespace
