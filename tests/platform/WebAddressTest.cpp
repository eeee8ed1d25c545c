// The addresses a peer may make this side's browser open.
#include "platform/WebAddress.h"

#include <gtest/gtest.h>

TEST(WebAddress, OnlyHttpAndHttpsAddressesWithAHostArePeerAddresses) {
    const struct {
        const char16_t* address;
        BOOL allowed;
    } cases[] = {
        {u"http://example.com/", TRUE},
        {u"https://example.com/a?b=c#d", TRUE},
        {u"HTTP://Example.COM", TRUE},
        {u"http://127.0.0.1:8080/page.html", TRUE},
        {u"file:///etc/passwd", FALSE},
        {u"file://host/share/x", FALSE},
        {u"javascript:alert(1)", FALSE},
        {u"data:text/html,<script>alert(1)</script>", FALSE},
        {u"ftp://example.com/", FALSE},
        {u"about:blank", FALSE},
        {u"chrome://settings", FALSE},
        {u"view-source:http://example.com/", FALSE},
        {u"blob:http://example.com/uuid", FALSE},
        {u"qrc:/page.html", FALSE},
        {u"http:///path-only", FALSE},
        {u"//example.com/", FALSE},
        {u"example.com", FALSE},
        {u"", FALSE},
        {u"http://exa mple.com/", FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPeerWebAddress(CString(c.address)), c.allowed)
            << QString::fromUtf16(c.address).toStdString();
}
