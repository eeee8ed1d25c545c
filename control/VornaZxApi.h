/* The plain C interface of the VornaZx library: create and destroy a control, call its
 * automation methods and hear its three events. Text crosses the boundary as zero-terminated
 * UTF-16; strings the library returns belong to the caller, who frees them with
 * VornaZx_FreeString. Every call must come from the thread that runs the Qt application. */
#ifndef VORNAZX_API_H
#define VORNAZX_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define VORNAZX_EXPORT __attribute__((visibility("default")))

typedef uint16_t VornaZxChar;
typedef struct VornaZxControl VornaZxControl;
typedef void (*VornaZxEvent)(VornaZxControl* control, void* context);

/* Makes sure a Qt application object exists (creating one when the host has none) and
 * starts the module. Non-zero on success. */
VORNAZX_EXPORT int VornaZx_Initialize(void);
/* Deletes the Qt application that VornaZx_Initialize created, after the controls have been
 * destroyed; nothing when the host brought its own application. A host that exits without
 * it (or by exit()) leaves that application to the end of the process. */
VORNAZX_EXPORT void VornaZx_Shutdown(void);
/* Handles the events that wait, for a host that runs no Qt event loop of its own (received
 * commands execute here). */
VORNAZX_EXPORT void VornaZx_ProcessEvents(void);
/* Creates a control with its first page; parent is a QWidget* or null for a window of its
 * own. Null on failure. */
VORNAZX_EXPORT VornaZxControl* VornaZx_Create(void* parent);
/* Destroys the control (later, when it is inside one of its own waits). */
VORNAZX_EXPORT void VornaZx_Destroy(VornaZxControl* control);
/* The control's QWidget*, for placing and sizing it. */
VORNAZX_EXPORT void* VornaZx_Widget(VornaZxControl* control);
VORNAZX_EXPORT void VornaZx_FreeString(VornaZxChar* text);
/* The Message, Disabled and PackageEvent events; any callback may be null. */
VORNAZX_EXPORT void VornaZx_SetEventCallbacks(VornaZxControl* control, VornaZxEvent message,
                                              VornaZxEvent disabled, VornaZxEvent package,
                                              void* context);

/* The automation methods; yes/no results are -1 and 0. */
VORNAZX_EXPORT int VornaZx_SetEnable(VornaZxControl* control, long enable);
VORNAZX_EXPORT short VornaZx_IsEnableMode(VornaZxControl* control);
VORNAZX_EXPORT short VornaZx_HasNextMessage(VornaZxControl* control);
VORNAZX_EXPORT VornaZxChar* VornaZx_GetNextMessage(VornaZxControl* control);
VORNAZX_EXPORT short VornaZx_PutMessage(VornaZxControl* control, const VornaZxChar* message);
VORNAZX_EXPORT short VornaZx_SetPackageSize(VornaZxControl* control, long size);
VORNAZX_EXPORT VornaZxChar* VornaZx_GetPackageLength(VornaZxControl* control);
VORNAZX_EXPORT VornaZxChar* VornaZx_GetNextPackage(VornaZxControl* control);
VORNAZX_EXPORT void VornaZx_PutPackageLength(VornaZxControl* control, const VornaZxChar* text);
VORNAZX_EXPORT short VornaZx_PutPackage(VornaZxControl* control, const VornaZxChar* text);
VORNAZX_EXPORT void VornaZx_PackageFinish(VornaZxControl* control);
VORNAZX_EXPORT void VornaZx_AccelEditCut(VornaZxControl* control);
VORNAZX_EXPORT void VornaZx_AccelEditCopy(VornaZxControl* control);
VORNAZX_EXPORT void VornaZx_AccelEditPaste(VornaZxControl* control);
VORNAZX_EXPORT void VornaZx_AccelEditUndo(VornaZxControl* control);
VORNAZX_EXPORT void VornaZx_AccelEditRedo(VornaZxControl* control);
VORNAZX_EXPORT void VornaZx_AccelEditSelectAll(VornaZxControl* control);
VORNAZX_EXPORT void VornaZx_AccelCharBold(VornaZxControl* control);
VORNAZX_EXPORT void VornaZx_AccelCharItalic(VornaZxControl* control);
VORNAZX_EXPORT void VornaZx_AccelCharUnderline(VornaZxControl* control);
VORNAZX_EXPORT void VornaZx_AccelCharLeft(VornaZxControl* control);
VORNAZX_EXPORT void VornaZx_AccelCharCenter(VornaZxControl* control);
VORNAZX_EXPORT void VornaZx_AccelCharRight(VornaZxControl* control);
VORNAZX_EXPORT VornaZxChar* VornaZx_GetVersion(VornaZxControl* control);

#ifdef __cplusplus
}
#endif

#endif
