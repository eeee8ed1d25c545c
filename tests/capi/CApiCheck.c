/* Two controls through the shared library's C interface: granting the right on one side
 * queues a handshake, the other side accepts it and answers; with --web the peer then opens a
 * web page. Exits non-zero on a failure.
 * With --exit the host ends by exit() with its controls alive and without VornaZx_Shutdown,
 * as a host that forgets them does; that must not crash either. */
#include "control/VornaZxApi.h"
#include "tests/capi/PeerWebPage.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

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

/* The peer opens a web page here: the browser engine starts inside the application the library
 * made, and the page's load report goes back. */
static int OpenPeerWebPage(VornaZxControl* follower) {
    const char* site = vzxcheck_serve_page();
    if (!site)
        return Check(0, "serving the page");
    while (VornaZx_HasNextMessage(follower) == -1)
        VornaZx_FreeString(VornaZx_GetNextMessage(follower));
    const int before = messages[1];
    VornaZxChar* open = vzxcheck_open_page_message(site);
    int failures = Check(VornaZx_PutMessage(follower, open) == -1, "the peer's web page command");
    VornaZx_FreeString(open);
    const time_t start = time(0);
    while (messages[1] == before && time(0) - start < 30)
        VornaZx_ProcessEvents();
    failures += Check(messages[1] > before && VornaZx_HasNextMessage(follower) == -1,
                      "the web page's load report");
    return failures;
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
    if (argc > 1 && strcmp(argv[1], "--web") == 0)
        failures += OpenPeerWebPage(right);

    VornaZx_Destroy(left);
    VornaZx_Destroy(right);
    VornaZx_Shutdown();
    return failures;
}
