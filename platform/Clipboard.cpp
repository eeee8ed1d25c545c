#include "platform/Clipboard.h"

#include <vector>

namespace {

constexpr UINT kFirstRegisteredFormat = 0xC000;

std::vector<CString>& Names() {
    static std::vector<CString> names;
    return names;
}

} // namespace

UINT RegisterClipboardFormat(const CString& name) {
    std::vector<CString>& names = Names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].CompareNoCase(name) == 0)
            return kFirstRegisteredFormat + static_cast<UINT>(i);
    }
    names.push_back(name);
    return kFirstRegisteredFormat + static_cast<UINT>(names.size() - 1);
}

QString ClipboardMimeType(UINT format) {
    const std::vector<CString>& names = Names();
    if (format < kFirstRegisteredFormat || format - kFirstRegisteredFormat >= names.size())
        return QString();
    const CString& name = names[format - kFirstRegisteredFormat];
    if (name.CompareNoCase(u"Rich Text Format") == 0)
        return QStringLiteral("text/rtf");
    return QStringLiteral("application/x-vornazx-") +
           name.ToQString().toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
}
