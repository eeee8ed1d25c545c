// The operating right passing while the holder's mouse button is down, with the button and the
// keys given through the server: the old holder takes back what its press changed.
#include "RealTwin.h"

#include "control/VornaZxCtrl.h"
#include "host/TwinRelay.h"

namespace vzxtest {

namespace {

using PressCutOff = RealTwin;

// Ctrl+B with nothing selected makes the next text bold on both sides; a press on the page
// drops that pending format on the holder's side. The right passes before the release: the
// old holder takes the press back and both pages keep the pending format (and its caret).
TEST_F(PressCutOff, APressAfterBoldIsTakenBackWhenTheRightPasses) {
    Display().Click(OnPage(kLeft, 300, 60));
    Settle();
    Display().Type(QStringLiteral("first line"));
    Display().Key("b", true);
    Settle();
    ASSERT_TRUE(BothSidesAlike());

    const std::vector<std::function<void()>> steps = {
        [this] { Display().MoveTo(OnPage(kLeft, 70, 60)); },
        [this] { Display().Press(); },
        [this] { Display().MoveTo(OnPage(kLeft, 90, 62)); },
        [this] {
            Window().Relay()->GrantRight(kRight);
            Window().UpdateStatus();
        },
        [this] { Display().MoveTo(OnPage(kLeft, 110, 64)); },
        [this] { Display().Release(); },
    };
    PlaySteps(steps, 15);
    Settle();
    SavePicture(QStringLiteral("press-cut-off"));
    EXPECT_FALSE(Ctrl(kLeft)->GetEnableMode());
    EXPECT_TRUE(Ctrl(kRight)->GetEnableMode());
    EXPECT_TRUE(BothSidesAlike());
}

} // namespace

} // namespace vzxtest
