#include "transfer/ftp_servers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "testing/process.h"

namespace transfer_testing {

using testing_support::FixtureServer;
using testing_support::MakeTempDir;
using testing_support::WriteFile;

FtpFixture StartPyFtp(const std::vector<std::string>& extra_args) {
  FtpFixture f;
  f.root = MakeTempDir("ftp") + "/root";
  f.user = "collector";
  f.password = "secret";
  std::filesystem::create_directories(f.root);
  std::vector<std::string> args = {"--root", f.root, "--user", f.user, "--password", f.password,
                                   "--port-range", "20000-32767"};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  f.server = FixtureServer::StartPython("ftp_server.py", args);
  return f;
}

FtpFixture StartVsftpd() {
  FtpFixture f;
  const std::string dir = MakeTempDir("vsftpd");
  f.root = dir + "/anon";
  f.user = "anonymous";
  f.password = "collector@";
  // vsftpd refuses an anonymous root the anonymous user may write to; the
  // writable folder is one below it.
  std::filesystem::create_directories(f.root + "/in");
  std::filesystem::create_directories(dir + "/empty");
  chmod(f.root.c_str(), 0755);
  chmod((dir + "/empty").c_str(), 0755);
  chmod((f.root + "/in").c_str(), 0777);
  FixtureServer::Options o;
  o.port = testing_support::FreePort();
  WriteFile(dir + "/vsftpd.conf",
            "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=" +
                std::to_string(o.port) +
                "\nbackground=NO\nanonymous_enable=YES\nlocal_enable=NO\nno_anon_password=YES\n"
                "anon_root=" + f.root +
                "\nwrite_enable=YES\nanon_upload_enable=YES\nanon_other_write_enable=YES\n"
                "anon_umask=022\nconnect_from_port_20=NO\nsecure_chroot_dir=" + dir +
                "/empty\nseccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
                "xferlog_enable=NO\npasv_enable=YES\nport_enable=YES\n"
                // LIST shows names that start with a dot, like ".wsr".
                "force_dot_files=YES\n");
  o.argv = {"/usr/sbin/vsftpd", dir + "/vsftpd.conf"};
  o.log_file = dir + "/stdout.log";
  f.server = FixtureServer::Start(std::move(o));
  return f;
}

}  // namespace transfer_testing
