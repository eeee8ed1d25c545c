/* Two controls through the shared library's C interface: granting the right on one side
 * queues a handshake, the other side accepts it and answers. Exits non-zero on a failure.
 * With --exit the host ends by exit() with its controls alive and without VornaZx_Shutdown,
 * as a host that forgets them does; that must not crash either. */
#include "control/VornaZxApi.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int messages[2];

static void OnMessage(VornaZxControl* control, void* context) {
    (void)control;
    ++messages[*(int*)context];
}

static int Check(int ok, const char* what) {
    if (!ok)
        fprintf(stderr, "capi: %s failed\n", what);
    return ok ? 0 : 1;
}

static int SameText(const VornaZxChar* a, const char* b) {
    while (*a && *b && *a == (VornaZxChar)*b) {
        ++a;
        ++b;
    }
    return *a == 0 && *b == 0;
}

int main(int argc, char** argv) {
    static int sides[2] = {0, 1};
    int failures = 0;
    VornaZxControl* left = VornaZx_Create(0);
    VornaZxControl* right = VornaZx_Create(0);
    if (!left || !right)
        return Check(0, "VornaZx_Create");
    VornaZx_SetEventCallbacks(left, OnMessage, 0, 0, &sides[0]);
    VornaZx_SetEventCallbacks(right, OnMessage, 0, 0, &sides[1]);

    VornaZxChar* version = VornaZx_GetVersion(left);
    failures += Check(SameText(version, "1.0.2.0"), "VornaZx_GetVersion");
    VornaZx_FreeString(version);

    failures += Check(VornaZx_SetEnable(left, 1) != 0, "VornaZx_SetEnable");
    failures += Check(VornaZx_IsEnableMode(left) == -1, "VornaZx_IsEnableMode");
    failures += Check(messages[0] == 1, "the Message event");
    failures += Check(VornaZx_HasNextMessage(left) == -1, "VornaZx_HasNextMessage");
    VornaZxChar* text = VornaZx_GetNextMessage(left);
    failures += Check(VornaZx_PutMessage(right, text) == -1, "VornaZx_PutMessage");
    VornaZx_FreeString(text);
    VornaZx_ProcessEvents();
    failures += Check(messages[1] == 1 && VornaZx_HasNextMessage(right) == -1, "the answer");
    if (argc > 1 && strcmp(argv[1], "--exit") == 0)
        exit(failures);

    VornaZx_Destroy(left);
    VornaZx_Destroy(right);
    VornaZx_Shutdown();
    return failures;
}
