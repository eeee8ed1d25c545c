/*
 * Decides whether an address that a peer names may be requested. A URL must first be http or https
 * with a host; it then passes if its origin was registered or its host is not local. The host is
 * tried as a fixed name, then as a literal address, and only then resolved; a name that cannot be
 * resolved counts as local. The resolver and the registered origins are static state, shared by
 * all calls and changed through the two setters.
 */
#include "platform/WebAddress.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace {

bool IsHttpScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Takes the address in host byte order, as Ipv4At and ntohl give it.
bool IsLocalIpv4(std::uint32_t address) {
    const auto in = [address](std::uint32_t network, int bits) {
        return (address >> (32 - bits)) == (network >> (32 - bits));
    };
    return in(0x00000000, 8) ||  // "this network": connects to this machine
           in(0x0A000000, 8) ||  // 10/8
           in(0x7F000000, 8) ||  // loopback
           in(0xA9FE0000, 16) || // link-local
           in(0xAC100000, 12) || // 172.16/12
           in(0xC0A80000, 16);   // 192.168/16
}

std::uint32_t Ipv4At(const unsigned char* bytes) {
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
           (std::uint32_t(bytes[2]) << 8) | std::uint32_t(bytes[3]);
}

bool IsLocalIpv6(const std::array<unsigned char, 16>& a) {
    const auto zeros = [&a](int from, int to) {
        return std::all_of(a.begin() + from, a.begin() + to, [](unsigned char b) { return !b; });
    };
    // IPv4 inside IPv6: mapped (::ffff:0:0/96), compatible (::/96) and NAT64 (64:ff9b::/96).
    static constexpr unsigned char kNat64[12] = {0, 0x64, 0xff, 0x9b};
    const bool mapped = zeros(0, 10) && a[10] == 0xff && a[11] == 0xff;
    if (mapped || zeros(0, 12) || std::memcmp(a.data(), kNat64, 12) == 0)
        return IsLocalIpv4(Ipv4At(a.data() + 12));
    return (a[0] & 0xfe) == 0xfc ||                   // unique-local fc00::/7
           (a[0] == 0xfe && (a[1] & 0xc0) == 0x80) || // link-local fe80::/10
           (a[0] == 0xfe && (a[1] & 0xc0) == 0xc0);   // site-local fec0::/10
}

// 1 for a local literal address, 0 for another literal one, -1 for a name.
int ClassifyLiteral(const QString& host) {
    const QByteArray text = host.toLatin1();
    std::array<unsigned char, 16> v6{};
    if (::inet_pton(AF_INET6, text.constData(), v6.data()) == 1)
        return IsLocalIpv6(v6) ? 1 : 0;
    // inet_aton reads IPv4 as browsers do: fewer parts, octal and hexadecimal parts.
    in_addr v4{};
    if (!host.isEmpty() && host.at(host.size() - 1).isDigit() &&
        ::inet_aton(text.constData(), &v4) != 0)
        return IsLocalIpv4(ntohl(v4.s_addr)) ? 1 : 0;
    return -1;
}

std::vector<QString> ResolveWithSystem(const QString& name) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Naming one socket type keeps the same address from being listed once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::vector<QString> addresses;
    // A failed lookup gives an empty list, which IsLocalNetworkHost takes as local.
    if (::getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found) != 0)
        return addresses;
    for (const addrinfo* at = found; at; at = at->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw = nullptr;
        if (at->ai_family == AF_INET)
            raw = &reinterpret_cast<const sockaddr_in*>(at->ai_addr)->sin_addr;
        else if (at->ai_family == AF_INET6)
            raw = &reinterpret_cast<const sockaddr_in6*>(at->ai_addr)->sin6_addr;
        if (raw && ::inet_ntop(at->ai_family, raw, text, sizeof text))
            addresses.push_back(QString::fromLatin1(text));
    }
    ::freeaddrinfo(found);
    return addresses;
}

WebHostResolver& Resolver() {
    static WebHostResolver resolver = ResolveWithSystem;
    return resolver;
}

std::vector<QUrl>& TrustedOrigins() {
    static std::vector<QUrl> origins;
    return origins;
}

// Fills in the scheme's default port, so an https origin given without a port matches the same one
// with :443.
int PortOf(const QUrl& url) {
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443
                                                                                           : 80);
}

bool IsTrustedOrigin(const QUrl& url) {
    return std::any_of(TrustedOrigins().begin(), TrustedOrigins().end(), [&](const QUrl& origin) {
        return origin.scheme().compare(url.scheme(), Qt::CaseInsensitive) == 0 &&
               origin.host().compare(url.host(), Qt::CaseInsensitive) == 0 &&
               PortOf(origin) == PortOf(url);
    });
}

} // namespace

// Judges the text alone; no name is looked up here.
BOOL IsPeerWebAddress(const CString& address) {
    const QUrl url(address.ToQString().trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return FALSE;
    return IsHttpScheme(url) ? TRUE : FALSE;
}

BOOL IsLocalNetworkHost(const QString& host) {
    QString name = host.toLower();
    // A full name may end in the root's dot: "localhost." is "localhost".
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    // inet_pton does not accept the brackets around an IPv6 host.
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    if (name.isEmpty() || name == QLatin1String("localhost") ||
        name.endsWith(QLatin1String(".localhost")))
        return TRUE;
    const int literal = ClassifyLiteral(name);
    if (literal >= 0)
        return literal == 1 ? TRUE : FALSE;
    const std::vector<QString> addresses = Resolver()(name);
    if (addresses.empty())
        return TRUE;
    // One address that is local, or that does not parse (-1), is enough to make the name local.
    return std::any_of(addresses.begin(), addresses.end(),
                       [](const QString& address) { return ClassifyLiteral(address) != 0; })
               ? TRUE
               : FALSE;
}

BOOL IsPeerReachable(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty() || !IsHttpScheme(url))
        return FALSE;
    // The origin list comes first, so a registered origin passes even on loopback and costs no
    // name lookup; for other names the call waits for the resolver.
    return IsTrustedOrigin(url) || !IsLocalNetworkHost(url.host()) ? TRUE : FALSE;
}

void TrustLocalWebOrigin(const QUrl& origin) {
    TrustedOrigins().push_back(origin);
}

void SetWebHostResolver(WebHostResolver resolver) {
    // An empty function restores the system's resolver, so the stored one can be called without a
    // check.
    Resolver() = resolver ? std::move(resolver) : WebHostResolver(ResolveWithSystem);
}
