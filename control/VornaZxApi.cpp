/*
 * Puts a flat C interface over CVornaZxCtrl. The opaque handle is the control's own pointer under
 * another type, and most functions convert it and any text, then forward to the method of the same
 * name. Returned text is a malloc copy that goes back through VornaZx_FreeString. VornaZx_Create
 * starts the module, and the Qt application if there is none; VornaZx_Shutdown deletes only an
 * application created here and belongs after the controls are destroyed.
 */
#include "control/VornaZxApi.h"

#include "control/VornaZxCtrl.h"
#include "control/VornaZxModule.h"

#include <QApplication>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

// Nothing is checked: the handle must come from VornaZx_Create and must not have been destroyed.
CVornaZxCtrl* Ctrl(VornaZxControl* control) {
    return reinterpret_cast<CVornaZxCtrl*>(control);
}

// A null text counts as an empty one.
CString FromC(const VornaZxChar* text) {
    return text ? CString(reinterpret_cast<const char16_t*>(text)) : CString();
}

VornaZxChar* ToC(const CString& text) {
    // The extra unit is the terminator, so "ab" takes 6 bytes. The result is null when the memory
    // cannot be had.
    const size_t bytes = (static_cast<size_t>(text.GetLength()) + 1) * sizeof(char16_t);
    auto* copy = static_cast<VornaZxChar*>(std::malloc(bytes));
    if (copy)
        std::memcpy(copy, text.GetString(), bytes);
    return copy;
}

// The application the library created because the host had none. Only VornaZx_Shutdown
// deletes it: a host that exits without the call leaves it to the end of the process, as a
// static destructor would run after Qt's own statics are gone.
QApplication* g_ownApplication = nullptr;

} // namespace

extern "C" {

int VornaZx_Initialize(void) {
    // With a host's application present, g_ownApplication stays null and VornaZx_Shutdown leaves
    // that application alone.
    if (!QCoreApplication::instance()) {
        // Static because QApplication keeps referring to argc and argv for as long as it lives.
        static int argc = 1;
        static char name[] = "VornaZx";
        static char* argv[] = {name, nullptr};
        // The browser engine of the web pages shares its drawing contexts with the
        // application's, which must be asked for before the application exists; as root the
        // engine cannot use its process sandbox.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        if (::geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        g_ownApplication = new QApplication(argc, argv);
    }
    // Reached on every call, including the one VornaZx_Create makes for each control.
    return TheVornaZxApp().InitInstance();
}

void VornaZx_Shutdown(void) {
    if (!g_ownApplication)
        return;
    // Destroyed controls are deleted on their next turn of the event loop: give it to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete g_ownApplication;
    // Cleared so that a second shutdown does nothing and a later VornaZx_Initialize does not leave
    // a stale pointer here.
    g_ownApplication = nullptr;
}

void VornaZx_ProcessEvents(void) {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

VornaZxControl* VornaZx_Create(void* parent) {
    if (!VornaZx_Initialize())
        return nullptr;
    // The void pointer is taken as exactly a QWidget*, so a host with a derived class must convert
    // it to QWidget* first.
    auto* ctrl = new CVornaZxCtrl(static_cast<QWidget*>(parent));
    // A control that fails here is deleted at once, and the host never sees its handle.
    if (ctrl->OnCreate() != 0) {
        delete ctrl;
        return nullptr;
    }
    ctrl->show();
    return reinterpret_cast<VornaZxControl*>(ctrl);
}

void VornaZx_Destroy(VornaZxControl* control) {
    if (control)
        Ctrl(control)->Destroy();
}

void* VornaZx_Widget(VornaZxControl* control) {
    // Converted through the real class, so that the host gets the address of the QWidget base; the
    // handle itself should not be cast to a widget.
    return static_cast<QWidget*>(Ctrl(control));
}

void VornaZx_FreeString(VornaZxChar* text) {
    std::free(text);
}

void VornaZx_SetEventCallbacks(VornaZxControl* control, VornaZxEvent message, VornaZxEvent disabled,
                               VornaZxEvent package, void* context) {
    CVornaZxCtrl* ctrl = Ctrl(control);
    // Dropping the earlier connections makes a second call replace the callbacks instead of adding
    // to them; passing null for all three silences the events. The null receiver removes every
    // connection of the signal, whoever made it.
    QObject::disconnect(ctrl, &CVornaZxCtrl::Message, nullptr, nullptr);
    QObject::disconnect(ctrl, &CVornaZxCtrl::Disabled, nullptr, nullptr);
    QObject::disconnect(ctrl, &CVornaZxCtrl::PackageEvent, nullptr, nullptr);
    // The handle and context are copied into each connection, so what context points to must stay
    // valid until the callbacks are replaced or the control is gone. On the control's thread a
    // callback runs inside the emit, possibly in the middle of a control operation.
    const auto hook = [control, context](VornaZxEvent callback) {
        return [control, context, callback] { callback(control, context); };
    };
    if (message)
        QObject::connect(ctrl, &CVornaZxCtrl::Message, ctrl, hook(message));
    if (disabled)
        QObject::connect(ctrl, &CVornaZxCtrl::Disabled, ctrl, hook(disabled));
    if (package)
        QObject::connect(ctrl, &CVornaZxCtrl::PackageEvent, ctrl, hook(package));
}

int VornaZx_SetEnable(VornaZxControl* c, long enable) {
    return Ctrl(c)->SetEnable(enable);
}
short VornaZx_IsEnableMode(VornaZxControl* c) {
    return Ctrl(c)->IsEnableMode();
}
short VornaZx_HasNextMessage(VornaZxControl* c) {
    return Ctrl(c)->HasNextMessage();
}
VornaZxChar* VornaZx_GetNextMessage(VornaZxControl* c) {
    // The caller owns the copy and frees it, as with the other functions that return text.
    return ToC(Ctrl(c)->GetNextMessage());
}
short VornaZx_PutMessage(VornaZxControl* c, const VornaZxChar* message) {
    return Ctrl(c)->PutMessage(FromC(message));
}
short VornaZx_SetPackageSize(VornaZxControl* c, long size) {
    return Ctrl(c)->SetPackageSize(size);
}
VornaZxChar* VornaZx_GetPackageLength(VornaZxControl* c) {
    return ToC(Ctrl(c)->GetPackageLength());
}
VornaZxChar* VornaZx_GetNextPackage(VornaZxControl* c) {
    return ToC(Ctrl(c)->GetNextPackage());
}
void VornaZx_PutPackageLength(VornaZxControl* c, const VornaZxChar* text) {
    Ctrl(c)->PutPackageLength(FromC(text));
}
short VornaZx_PutPackage(VornaZxControl* c, const VornaZxChar* text) {
    return Ctrl(c)->PutPackage(FromC(text));
}
void VornaZx_PackageFinish(VornaZxControl* c) {
    Ctrl(c)->PackageFinish();
}
void VornaZx_AccelEditCut(VornaZxControl* c) {
    Ctrl(c)->AccelEditCut();
}
void VornaZx_AccelEditCopy(VornaZxControl* c) {
    Ctrl(c)->AccelEditCopy();
}
void VornaZx_AccelEditPaste(VornaZxControl* c) {
    Ctrl(c)->AccelEditPaste();
}
void VornaZx_AccelEditUndo(VornaZxControl* c) {
    Ctrl(c)->AccelEditUndo();
}
void VornaZx_AccelEditRedo(VornaZxControl* c) {
    Ctrl(c)->AccelEditRedo();
}
void VornaZx_AccelEditSelectAll(VornaZxControl* c) {
    Ctrl(c)->AccelEditSelectAll();
}
void VornaZx_AccelCharBold(VornaZxControl* c) {
    Ctrl(c)->AccelCharBold();
}
void VornaZx_AccelCharItalic(VornaZxControl* c) {
    Ctrl(c)->AccelCharItalic();
}
void VornaZx_AccelCharUnderline(VornaZxControl* c) {
    Ctrl(c)->AccelCharUnderline();
}
void VornaZx_AccelCharLeft(VornaZxControl* c) {
    Ctrl(c)->AccelCharLeft();
}
void VornaZx_AccelCharCenter(VornaZxControl* c) {
    Ctrl(c)->AccelCharCenter();
}
void VornaZx_AccelCharRight(VornaZxControl* c) {
    Ctrl(c)->AccelCharRight();
}
VornaZxChar* VornaZx_GetVersion(VornaZxControl* c) {
    return ToC(Ctrl(c)->GetVersion());
}
}
