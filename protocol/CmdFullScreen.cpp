#include "protocol/CmdFullScreen.h"

#include "control/VornaZxCtrl.h"

int CCmdFullScreenOn::Execute(CVornaZxCtrl* ctrl) {
    ctrl->EnterFullScreen();
    return 1;
}

int CCmdFullScreenOff::Execute(CVornaZxCtrl* ctrl) {
    ctrl->LeaveFullScreen();
    return 1;
}
