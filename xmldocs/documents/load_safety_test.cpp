// Loading outside documents: no network, no external entities, bounded
// entity expansion, local reads only, nothing reported on the side.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "documents/document_core.h"
#include "qv/error.h"
#include "testing/process.h"

namespace qvxmlmed {
namespace {

using testing_support::MakeTempDir;
using testing_support::WriteFile;

const char kSecret[] = "TOP-SECRET-7741";

// A loopback TCP listener that counts the connections made to it.
class Listener {
 public:
  Listener() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      ADD_FAILURE() << "cannot listen on loopback";
    port_ = ntohs(addr.sin_port);
  }
  ~Listener() { close(fd_); }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Accepted() {
    int n = 0;
    for (int c; (c = accept(fd_, nullptr, nullptr)) >= 0; ++n) close(c);
    return n;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
};

class LoadSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("xmlsafety");
    secret_ = dir_ + "/secret.txt";
    WriteFile(secret_, kSecret);
  }

  // Loads `text` from a file in the test directory and from text; checks
  // that whatever came of it, the secret shows nowhere.
  void ExpectNoLeak(const std::string& text, const std::string& what) {
    const std::string path = dir_ + "/doc.xml";
    WriteFile(path, text);
    DocumentCore from_file, from_text;
    const int32_t file_result = from_file.LoadFile(path);
    const int32_t text_result = from_text.LoadText(text);
    EXPECT_EQ(file_result, text_result) << what;
    for (DocumentCore* core : {&from_file, &from_text}) {
      EXPECT_EQ(core->Xml().find(kSecret), std::string::npos) << what;
      EXPECT_EQ(core->SelectSingleNodeTypedValue("/").find(kSecret), std::string::npos) << what;
      EXPECT_EQ(core->SelectSingleNodeTypedValue("//@*").find(kSecret), std::string::npos) << what;
    }
  }

  std::string dir_, secret_;
};

TEST_F(LoadSafetyTest, ExternalEntitiesNeverBringInAFile) {
  const std::string cases[] = {
      // A general entity naming the file, as a path and as a URL.
      "<!DOCTYPE r [<!ELEMENT r ANY><!ENTITY x SYSTEM \"" + secret_ + "\">]><r>a&x;b</r>",
      "<!DOCTYPE r [<!ELEMENT r ANY><!ENTITY x SYSTEM \"file://" + secret_ + "\">]><r>&x;</r>",
      "<!DOCTYPE r [<!ELEMENT r ANY><!ENTITY x SYSTEM \"secret.txt\">]><r>&x;</r>",
      // ... inside an attribute value (not allowed: external).
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"secret.txt\">]><r a=\"&x;\"/>",
      // A parameter entity that would read the file into the DTD.
      "<!DOCTYPE r [<!ENTITY % p SYSTEM \"secret.txt\">%p;<!ELEMENT r ANY>]><r/>",
      // The external subset itself is the file.
      "<!DOCTYPE r SYSTEM \"secret.txt\"><r/>",
  };
  for (const std::string& text : cases) ExpectNoLeak(text, text);
}

TEST_F(LoadSafetyTest, ALocalDtdCannotBeTurnedIntoAReader) {
  // A DTD already on the machine that uses a parameter entity; the document
  // redefines that entity so that, expanded inside the DTD, it would declare
  // an entity holding the secret.
  WriteFile(dir_ + "/local.dtd", "<!ENTITY % hook \"\">%hook;<!ELEMENT r ANY>");
  const std::string text =
      "<!DOCTYPE r SYSTEM \"local.dtd\" ["
      "<!ENTITY % hook '<!ENTITY &#x25; f SYSTEM \"file://" + secret_ + "\">"
      "<!ENTITY leak \"&#x25;f;\">'>"
      "]><r>&leak;</r>";
  ExpectNoLeak(text, "local DTD");
}

TEST_F(LoadSafetyTest, ExpansionBombsFail) {
  std::string laughs = "<!DOCTYPE r [<!ENTITY l0 \"lol\">";
  for (int i = 1; i <= 9; ++i) {
    laughs += "<!ENTITY l" + std::to_string(i) + " \"";
    for (int j = 0; j < 10; ++j) laughs += "&l" + std::to_string(i - 1) + ";";
    laughs += "\">";
  }
  laughs += "<!ELEMENT r (#PCDATA)>]><r>&l9;</r>";
  // One big entity referenced many times: 400 MB of text from 200 KB.
  std::string quadratic = "<!DOCTYPE r [<!ENTITY e \"" + std::string(200000, 'x') +
                          "\"><!ELEMENT r (#PCDATA)>]><r>";
  for (int i = 0; i < 2000; ++i) quadratic += "&e;";
  quadratic += "</r>";
  for (const std::string* text : {&laughs, &quadratic}) {
    DocumentCore core;
    EXPECT_EQ(core.LoadText(*text), -1);
    EXPECT_EQ(core.Xml(), "");
  }
}

TEST_F(LoadSafetyTest, NothingReachesTheNetwork) {
  Listener server;
  const std::string dtd = server.Url("/x.dtd");
  const std::string cases[] = {
      "<!DOCTYPE r SYSTEM \"" + dtd + "\"><r/>",
      "<!DOCTYPE r PUBLIC \"-//X//Y//EN\" \"" + dtd + "\"><r/>",
      "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + dtd + "\">%p;<!ELEMENT r ANY>]><r/>",
      "<!DOCTYPE r [<!ELEMENT r ANY><!ENTITY x SYSTEM \"" + dtd + "\">]><r>&x;</r>",
      "<r xmlns:xi=\"http://www.w3.org/2001/XInclude\"><xi:include href=\"" + dtd + "\"/></r>",
  };
  for (const std::string& text : cases) {
    DocumentCore core;
    const int32_t result = core.LoadText(text);
    // A DTD that cannot be read cannot be validated against.
    if (text.find("DOCTYPE r SYSTEM") != std::string::npos ||
        text.find("PUBLIC") != std::string::npos) {
      EXPECT_EQ(result, -1) << text;
    }
    EXPECT_EQ(server.Accepted(), 0) << text;
  }
  // A file name is never taken as a URL.
  DocumentCore core;
  EXPECT_EQ(core.LoadFile(server.Url("/doc.xml")), -1);
  EXPECT_EQ(server.Accepted(), 0);
}

TEST_F(LoadSafetyTest, OnlyRegularFilesAreRead) {
  const std::string fifo = dir_ + "/pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  WriteFile(dir_ + "/ok.xml", "<ok/>");
  for (const std::string& path : {fifo, std::string("/dev/zero"), dir_, dir_ + "/missing.xml",
                                  std::string(), dir_ + "/ok.xml" + std::string(1, '\0') + "x"}) {
    DocumentCore core;
    EXPECT_EQ(core.LoadFile(path), -1) << path;  // and returns at once
  }
  // Nor is a DTD that is not a regular file.
  DocumentCore core;
  EXPECT_EQ(core.LoadText("<!DOCTYPE r SYSTEM \"/dev/zero\"><r/>"), -1);
  EXPECT_EQ(core.LoadText("<!DOCTYPE r SYSTEM \"" + fifo + "\"><r/>"), -1);
}

TEST_F(LoadSafetyTest, ValidatesAgainstALocalDtdBesideTheDocument) {
  const std::string sub = dir_ + "/with space";
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  WriteFile(sub + "/survey.dtd", "<!ELEMENT survey (name)><!ELEMENT name (#PCDATA)>");
  struct Case {
    const char* text;
    int32_t result;
  };
  const Case cases[] = {
      {"<!DOCTYPE survey SYSTEM \"survey.dtd\"><survey>\n  <name>S</name>\n</survey>", 1},
      {"<!DOCTYPE survey SYSTEM \"survey.dtd\"><survey><other/></survey>", -1},
      {"<!DOCTYPE survey SYSTEM \"missing.dtd\"><survey><name>S</name></survey>", -1},
  };
  for (const Case& c : cases) {
    WriteFile(sub + "/doc.xml", c.text);
    DocumentCore core;
    EXPECT_EQ(core.LoadFile(sub + "/doc.xml"), c.result) << c.text;
  }
  DocumentCore core;
  ASSERT_EQ(core.LoadFile(sub + "/doc.xml"), -1);
  WriteFile(sub + "/doc.xml", cases[0].text);
  ASSERT_EQ(core.LoadFile(sub + "/doc.xml"), 1);
  EXPECT_EQ(core.SelectSingleNodeTypedValue("/survey"), "S");
}

// Errors of our loads reach no handler another part of the process set.
int g_reported = 0;
void CountGeneric(void*, const char*, ...) { ++g_reported; }
void CountStructured(void*, xmlErrorPtr) { ++g_reported; }

TEST_F(LoadSafetyTest, ReportsNothingOnTheSide) {
  xmlSetGenericErrorFunc(nullptr, CountGeneric);
  xmlSetStructuredErrorFunc(nullptr, CountStructured);
  DocumentCore core;
  EXPECT_EQ(core.LoadText("<a><b></a>"), -1);
  EXPECT_EQ(core.LoadText("<!DOCTYPE r [<!ELEMENT r (x)>]><r/>"), -1);
  EXPECT_EQ(core.LoadText("<!DOCTYPE r SYSTEM \"" + secret_ + "\"><r/>"), -1);
  EXPECT_THROW(core.SelectSingleNodeTypedValue("//["), qv::Error);
  // Bytes that are not UTF-8 (an overlong NUL) in an expression.
  EXPECT_THROW(core.SelectSingleNodeTypedValue("//a\xC0\x80"), qv::Error);
  // An unknown function, found while evaluating, on a document and on none.
  EXPECT_THROW(core.SelectSingleNodeTypedValue("no-such-fn(1)"), qv::Error);
  ASSERT_EQ(core.LoadText("<a/>"), 1);
  EXPECT_THROW(core.SelectSingleNodeTypedValue("no-such-fn(1)"), qv::Error);
  EXPECT_EQ(g_reported, 0);
  // The handlers are the caller's again afterwards.
  xmlDocPtr doc = xmlReadMemory("<a>", 3, nullptr, nullptr, 0);
  EXPECT_EQ(doc, nullptr);
  EXPECT_GT(g_reported, 0);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  xmlSetGenericErrorFunc(nullptr, nullptr);
}

}  // namespace
}  // namespace qvxmlmed
