/* A stand-in for the control library in the installer's tests: its registration returns what
 * VZX_FAKE_REGISTER_RESULT says (0 when unset), and its control is created unless
 * VZX_FAKE_CREATE_FAILS is set. */
#include <stdint.h>
#include <stdlib.h>

#define FAKE_EXPORT __attribute__((visibility("default")))

static int g_control;

FAKE_EXPORT int32_t DllRegisterServer(void) {
    const char* result = getenv("VZX_FAKE_REGISTER_RESULT");
    return result ? (int32_t)strtoul(result, NULL, 0) : 0;
}

FAKE_EXPORT void* VornaZx_Create(void* parent) {
    (void)parent;
    return getenv("VZX_FAKE_CREATE_FAILS") ? NULL : &g_control;
}

FAKE_EXPORT void* VornaZx_Widget(void* control) {
    (void)control;
    return NULL;
}

FAKE_EXPORT void VornaZx_Destroy(void* control) {
    (void)control;
}
