#include "platform/WebAddress.h"

#include <QUrl>

BOOL IsPeerWebAddress(const CString& address) {
    const QUrl url(address.ToQString().trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return FALSE;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
