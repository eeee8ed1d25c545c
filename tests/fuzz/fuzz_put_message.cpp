// Feeds arbitrary text to a control as the host would: the first byte picks a single message
// (PutMessage) or a package, whose first line is the length announcement and whose further
// lines are the chunks. Each text must be accepted or refused, never crash.
#include "FuzzSupport.h"

#include "control/VornaZxCtrl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    vzxfuzz::EnsureApplication();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1),
                                           static_cast<qsizetype>(size - 1));
    CVornaZxCtrl ctrl;
    if (data[0] % 2 == 0) {
        ctrl.PutMessage(CString::FromQString(text));
        return 0;
    }
    const QStringList lines = text.split(u'\n');
    ctrl.PutPackageLength(CString::FromQString(lines.front()));
    for (qsizetype i = 1; i < lines.size(); ++i)
        ctrl.PutPackage(CString::FromQString(lines[i]));
    return 0;
}
