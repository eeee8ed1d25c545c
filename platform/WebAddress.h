// The addresses a peer may make this side's browser open: http and https only. Anything else
// (local files, scripts, inline data, other schemes) would let the peer reach this machine's
// files or run code in a page's context. Nor may a peer reach this machine or its local
// network through the browser (a router's page, a developer's server, with this side's network
// position): hosts on loopback, link-local and private addresses are refused, also when a name
// resolves to them, unless the host application trusts the origin itself.
#pragma once

#include "platform/String.h"
#include "platform/Types.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <vector>

// TRUE for a well-formed absolute http or https address with a host.
BOOL IsPeerWebAddress(const CString& address);

// A host on this machine or its local network: a literal address in the loopback, link-local,
// private (10/8, 172.16/12, 192.168/16, IPv6 unique-local and site-local), unspecified or
// "this network" (0/8) ranges, IPv4 inside IPv6 alike; a name "localhost" or under
// ".localhost"; or a name whose resolved addresses include such an address. A name that
// resolves to nothing counts as local: it cannot be checked. IPv4 is read as browsers read it
// (127.1, 0x7f.0.0.1 and 2130706433 are all 127.0.0.1).
BOOL IsLocalNetworkHost(const QString& host);

// Whether a peer may make this side's browser request the address: an http or https address
// whose host is not on the local network, or one of the origins the host application trusts.
BOOL IsPeerReachable(const QUrl& url);

// The host application's own server on this machine, which a peer may then name: its scheme,
// host and port exactly (the twin host's test server on 127.0.0.1).
void TrustLocalWebOrigin(const QUrl& origin);

// The textual addresses of a host name. The system's resolver by default; tests give a stub,
// so that they never ask a name server.
using WebHostResolver = std::function<std::vector<QString>(const QString& name)>;
void SetWebHostResolver(WebHostResolver resolver);
