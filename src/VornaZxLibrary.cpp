// The shared library's own part: the module ends when the library is unloaded. (It starts
// when the host creates the first control.)
#include "control/VornaZxModule.h"

__attribute__((destructor)) static void VornaZxUnload() {
    if (TheVornaZxApp().IsInitialised())
        TheVornaZxApp().ExitInstance();
}
