// qvFTP without a server: the initialisation warning, refusals before a
// connection, and argument errors. Transfers against real servers are
// tested in tests/transfer/.
#include "ftp/qvftp.h"

#include <gtest/gtest.h>

#include "net/http.h"
#include "qv/dispatch.h"
#include "qv/warning.h"

namespace qvsocket {
namespace {

TEST(QvFtpTest, InitialisationFailureWarnsAndStillCreates) {
  std::vector<std::string> shown;
  qv::WarningHandler old = qv::SetWarningHandler(
      [&](const std::string& title, const std::string& text) { shown.push_back(title + ": " + text); });
  net::testing::SetInitializeFails(true);
  { QvFtp ftp; EXPECT_EQ(ftp.GetFiles(""), -1); }
  net::testing::SetInitializeFails(false);
  { QvFtp ok; }
  qv::SetWarningHandler(old);
  EXPECT_EQ(shown, (std::vector<std::string>{"qvsocket: qvFTP library initialization failed"}));
}

TEST(QvFtpTest, RefusesWorkWithoutAConnection) {
  QvFtp ftp;
  EXPECT_EQ(ftp.GetFiles(""), -1);
  EXPECT_EQ(ftp.GetFiles("in"), -1);
  EXPECT_EQ(ftp.PutFile("/etc/hostname", "x", 12345), -1);
  ftp.Disconnect(12345);  // an unknown handle is refused quietly
  try {
    ftp.GetWSRFile("/tmp", 1);  // the list is empty
    ADD_FAILURE() << "no error";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.number(), qv::err::kSubscriptOutOfRange);
  }
  EXPECT_EQ(ftp.get_Secure(), qv::False);
  ftp.put_Secure(qv::True);
  EXPECT_EQ(ftp.get_Secure(), qv::True);
}

TEST(QvFtpTest, EnableTraceNeedsText) {
  QvFtp ftp;
  std::vector<qv::Variant> args = {qv::Variant::Null()};
  try {
    qv::Invoke(ftp, "EnableTrace", qv::kMethod, args);
    ADD_FAILURE() << "no error";
  } catch (const qv::Error& e) {
    EXPECT_EQ(e.number(), qv::err::kInvalidUseOfNull);
  }
}

TEST(QvFtpTest, ListedNamesMustStayInTheFolder) {
  for (const char* name : {"a.wsr", ".wsr", "x..WSR", "A B.WSR"}) EXPECT_TRUE(QvFtp::SafeListedName(name)) << name;
  for (const char* name : {"", ".", "..", "../x.WSR", "a/b.WSR", "..\\x.WSR", "/etc/x.WSR"})
    EXPECT_FALSE(QvFtp::SafeListedName(name)) << name;
}

TEST(QvFtpTest, DescribesMembersInDocumentedOrder) {
  std::vector<std::string> names;
  for (const auto& m : _qvFTP::Describe().members()) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Connect", "Disconnect", "GetFiles", "GetWSRFile",
                                             "GetFile", "PutFile", "Secure", "Secure",
                                             "EnableTrace", "DisableTrace"}));
}

}  // namespace
}  // namespace qvsocket
