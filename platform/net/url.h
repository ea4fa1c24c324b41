// Pieces of URLs built from outside input.
#pragma once

#include <string>
#include <string_view>

#include "qv/text.h"

namespace net {

// True for a host name or address that may stand in a URL: letters, digits
// and ".-_:%" only (an IPv6 address may come in brackets), so that no input
// can add a path, a user or another host.
bool ValidHost(std::string_view host);

// The host as it goes into a URL: an IPv6 address in brackets.
std::string HostForUrl(const std::string& host);

using qv::text::PercentEncode;

}  // namespace net
