// Real servers on loopback for the HTTP transfer tests: the fixture HTTP
// server (plain or TLS with a certificate of a test CA) and Tinyproxy.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testing/fixture_server.h"

namespace transfer_testing {

// A certificate authority and a server certificate for 127.0.0.1 and
// localhost, made with openssl in `dir`.
struct TestCertificates {
  std::string ca, cert, key;
};
TestCertificates MakeCertificates(const std::string& dir);

// The fixture HTTP server over `root`, logging to root/../requests.log.
struct HttpFixture {
  std::string dir, root, uploads, log;
  std::unique_ptr<testing_support::FixtureServer> server;
  int port() const { return server->port(); }
  // The requests the server has seen, one JSON text each.
  std::vector<std::string> Requests() const;
};
HttpFixture StartHttpFixture(const std::vector<std::string>& extra_args = {});

// Tinyproxy on a free port; with credentials it demands them (basic).
struct Proxy {
  std::string log;
  std::unique_ptr<testing_support::FixtureServer> server;
  int port() const { return server->port(); }
  // True once the proxy's log holds `text` (waits up to two seconds).
  bool LogHas(const std::string& text) const;
};
Proxy StartProxy(const std::string& user = "", const std::string& password = "");

}  // namespace transfer_testing
