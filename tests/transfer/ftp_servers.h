// Real FTP servers on loopback for the FTP transfer tests: pyftpdlib (MLSD
// listings) and vsftpd (LIST listings only).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "testing/fixture_server.h"

namespace transfer_testing {

struct FtpFixture {
  std::string root;  // what the server serves
  std::string user, password;
  std::unique_ptr<testing_support::FixtureServer> server;
  int port() const { return server->port(); }
};

// pyftpdlib serving a fresh folder to collector/secret; `extra_args` go to
// tests/fixtures/ftp_server.py (e.g. "--hostile").
FtpFixture StartPyFtp(const std::vector<std::string>& extra_args = {});

// vsftpd serving a fresh folder anonymously (user "anonymous", any
// password), with upload and delete allowed in root/in.
FtpFixture StartVsftpd();

}  // namespace transfer_testing
