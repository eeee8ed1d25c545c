// The addresses a peer may make this side's browser open or request.
#include "platform/WebAddress.h"

#include <gtest/gtest.h>

#include <QUrl>

#include <vector>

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

// Hosts on this machine or its local network, decided on the address without contacting it;
// names through a stub resolver, so that no name server is asked either.
TEST(WebAddress, APeerMayNotNameThisMachineOrItsLocalNetwork) {
    SetWebHostResolver([](const QString& name) -> std::vector<QString> {
        // One public and one private answer: a single local address among the results is enough to
        // refuse the name.
        if (name == QLatin1String("router.example"))
            return {QStringLiteral("2001:db8::1"), QStringLiteral("192.168.1.1")};
        // An address from the IPv6 unique local range fc00::/7, the counterpart of the private
        // IPv4 ranges.
        if (name == QLatin1String("six.example"))
            return {QStringLiteral("fd00::5")};
        // Both answers are public, so this is the one stubbed name that passes, and only over http
        // or https: the ftp row is refused despite its host.
        if (name == QLatin1String("public.example"))
            return {QStringLiteral("93.184.216.34"), QStringLiteral("2606:2800:220:1::1")};
        // Any other name resolves to nothing, and a name without an address is refused, as
        // unknown.example shows.
        return {};
    });
    const struct {
        const char* address;
        BOOL reachable;
    } cases[] = {
        {"http://127.0.0.1:8080/", FALSE},
        {"http://127.8.9.10/", FALSE},
        {"http://127.1/", FALSE},
        {"http://0x7f.0.0.1/", FALSE},
        {"http://2130706433/", FALSE},
        {"http://0.0.0.0:3000/", FALSE},
        {"http://10.1.2.3/", FALSE},
        {"http://172.16.0.1/", FALSE},
        {"http://172.31.255.255/", FALSE},
        {"http://192.168.0.1/admin", FALSE},
        {"http://169.254.169.254/latest/meta-data/", FALSE},
        {"http://[::1]/", FALSE},
        {"http://[::]/", FALSE},
        {"http://[fe80::1]/", FALSE},
        {"http://[fd12:3456::1]/", FALSE},
        {"http://[fec0::1]/", FALSE},
        {"http://[::ffff:192.168.1.1]/", FALSE},
        {"http://[::ffff:127.0.0.1]/", FALSE},
        {"http://[64:ff9b::a00:1]/", FALSE},
        {"http://localhost:8000/", FALSE},
        {"http://LocalHost./", FALSE},
        {"http://app.localhost/", FALSE},
        {"http://router.example/", FALSE},
        {"http://six.example/", FALSE},
        {"http://unknown.example/", FALSE},
        {"ftp://public.example/", FALSE},
        {"http://public.example/", TRUE},
        {"https://172.32.0.1/", TRUE},
        {"http://172.15.255.255/", TRUE},
        {"http://11.0.0.1/", TRUE},
        {"http://[2001:db8::1]/", TRUE},
        {"http://[::ffff:8.8.8.8]/", TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPeerReachable(QUrl(QString::fromLatin1(c.address))), c.reachable) << c.address;
    // The resolver outlives the test that sets it, so an empty one replaces the stub here;
    // otherwise later tests would get its answers.
    SetWebHostResolver({});
}

// The host application's own server is trusted by its origin exactly: another port, another
// scheme or another loopback address stays refused.
TEST(WebAddress, OnlyTheTrustedOriginItselfPasses) {
    // An origin is scheme, host and port. The path is not part of it, so a page below the trusted
    // address passes.
    TrustLocalWebOrigin(QUrl(QStringLiteral("http://127.0.0.1:47011")));
    EXPECT_TRUE(IsPeerReachable(QUrl(QStringLiteral("http://127.0.0.1:47011/page.html"))));
    EXPECT_FALSE(IsPeerReachable(QUrl(QStringLiteral("http://127.0.0.1:47012/page.html"))));
    EXPECT_FALSE(IsPeerReachable(QUrl(QStringLiteral("https://127.0.0.1:47011/"))));
    EXPECT_FALSE(IsPeerReachable(QUrl(QStringLiteral("http://127.0.0.2:47011/"))));
    EXPECT_FALSE(IsPeerReachable(QUrl(QStringLiteral("http://localhost:47011/"))));
}
