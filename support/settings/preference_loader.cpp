#include "settings/preference_loader.h"

#include <unistd.h>

#include <climits>

#include "qv/dispatch.h"
#include "qv/text.h"
#include "registry/registry.h"

namespace qvhelper {

namespace {

constexpr const char* kSettingsKey = "Software\\Quorvel\\Default";
constexpr const char* kAppPathsKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\quorvel.exe";

// Blanks only, as the settings were written by a language whose Trim
// removes spaces and nothing else.
std::string Trim(const std::string& s) { return std::string(qv::text::Trim(s)); }

std::string TextOf(const qv::Variant& v) { return v.ToString(); }

bool IsBlank(const qv::Variant& v) { return Trim(TextOf(v)).empty(); }

// Without one trailing folder separator: "\" as written by the Windows
// application, "/" as written here.
std::string WithoutTrailingSeparator(std::string s) {
  if (!s.empty() && (s.back() == '\\' || s.back() == '/')) s.pop_back();
  return s;
}

std::string CurrentDirectory() {
  char buf[PATH_MAX];
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

}  // namespace

const qv::InterfaceInfo& _PreferenceLoader::Describe() {
  using P = _PreferenceLoader;
  static const qv::InterfaceInfo info =
      qv::InterfaceBuilder<P>("_PreferenceLoader")
          .Get<&P::get_AnonymousRespondentCount>("AnonymousRespondentCount")
          .Put<&P::put_AnonymousRespondentCount>("AnonymousRespondentCount", {"vlngCount"})
          .Get<&P::get_AppPath>("AppPath")
          .Get<&P::get_ConnectURL>("ConnectURL")
          .Get<&P::get_ErrorLogFileName>("ErrorLogFileName")
          .Get<&P::get_FTPPassiveMode>("FTPPassiveMode")
          .Put<&P::put_FTPPassiveMode>("FTPPassiveMode", {"vblnFTPPassiveMode"})
          .Get<&P::get_SocketTraceEnabled>("SocketTraceEnabled")
          .Put<&P::put_SocketTraceEnabled>("SocketTraceEnabled", {"vblnEnableTrace"})
          .Get<&P::get_PortNumber>("PortNumber")
          .Put<&P::put_PortNumber>("PortNumber", {"vlngPortNumber"})
          .Get<&P::get_Protocol>("Protocol")
          .Put<&P::put_Protocol>("Protocol", {"vstrProtocol"})
          .Get<&P::get_ProxyHostName>("ProxyHostName")
          .Get<&P::get_ProxyPort>("ProxyPort")
          .Get<&P::get_ProxyPassword>("ProxyPassword")
          .Get<&P::get_ProxyUser>("ProxyUser")
          .Get<&P::get_ProxyType>("ProxyType")
          .Get<&P::get_RespondentCategoryMasterListID>("RespondentCategoryMasterListID")
          .Get<&P::get_SecureSession>("SecureSession")
          .Put<&P::put_SecureSession>("SecureSession", {"vblnSecureSession"})
          .Get<&P::get_Timeout>("Timeout")
          .Put<&P::put_Timeout>("Timeout", {"vlngTimeout"})
          .Get<&P::get_WebSurveyResponseDownloadFolder>("WebSurveyResponseDownloadFolder")
          .Get<&P::get_LocalAppDataFolderPath>("LocalAppDataFolderPath")
          .Get<&P::get_AppName>("AppName")
          .Build();
  return info;
}

Registry& PreferenceLoader::At(int32_t root, const char* section, const std::string& name,
                               int32_t type) {
  registry_.put_ClassKey(root);
  registry_.put_SectionKey(section);
  registry_.put_ValueKey(name);
  registry_.put_ValueType(type);
  return registry_;
}

qv::Variant PreferenceLoader::Read(const std::string& name, int32_t type) {
  return At(HKEY_CURRENT_USER, kSettingsKey, name, type).get_Value();
}

void PreferenceLoader::Write(const std::string& name, const qv::Variant& value, int32_t type) {
  At(HKEY_CURRENT_USER, kSettingsKey, name, type).put_Value(value);
}

std::string PreferenceLoader::ByProtocol(const char* http, const char* ftp) {
  return get_Protocol() == "FTP" ? ftp : http;
}

bool PreferenceLoader::ReadFlag(const std::string& name) {
  return qv::text::AsciiUpper(Trim(TextOf(Read(name)))) == "T";
}

int32_t PreferenceLoader::ReadNumber(const std::string& name, int32_t fallback) {
  const qv::Variant v = Read(name);
  const int32_t n = IsBlank(v) ? 0 : v.ToLong();
  return n == 0 ? fallback : n;
}

int32_t PreferenceLoader::get_AnonymousRespondentCount() {
  const qv::Variant v = Read("AnonymousRespondentCount", REG_DWORD);
  return v.is_empty() ? 0 : v.ToLong();
}

void PreferenceLoader::put_AnonymousRespondentCount(int32_t vlngCount) {
  Write("AnonymousRespondentCount", qv::Variant(vlngCount), REG_DWORD);
}

std::string PreferenceLoader::get_AppPath() {
  const qv::Variant v = At(HKEY_LOCAL_MACHINE, kAppPathsKey, "Path", REG_SZ).get_Value();
  if (IsBlank(v)) return CurrentDirectory();
  return WithoutTrailingSeparator(TextOf(v));
}

std::string PreferenceLoader::get_ConnectURL() {
  // The protocol and the value, read as one.
  registry::ReadSeries series(registry::HKEY_CURRENT_USER);
  const bool ftp = get_Protocol() == "FTP";
  const qv::Variant v = Read(ftp ? "FTPWebResponseConnectURL" : "HTTPWebResponseConnectURL");
  if (IsBlank(v)) return ftp ? kDefaultFtpServer : kDefaultHttpServer;
  return TextOf(v);
}

std::string PreferenceLoader::get_ErrorLogFileName() {
  std::string name = TextOf(Read("ErrorLogFileName"));
  if (Trim(name).empty()) {
    name = "Error.log";
    Write("ErrorLogFileName", qv::Variant(name));
  }
  // A name stored by the Windows application may hold "\" folders.
  for (char& c : name)
    if (c == '\\') c = '/';
  return get_LocalAppDataFolderPath() + "/" + name;
}

qv::Bool PreferenceLoader::get_FTPPassiveMode() { return qv::ToBool(ReadFlag("FTPPassiveMode")); }

void PreferenceLoader::put_FTPPassiveMode(qv::Bool v) {
  Write("FTPPassiveMode", qv::Variant(qv::IsTrue(v) ? "T" : "F"));
}

qv::Bool PreferenceLoader::get_SocketTraceEnabled() {
  return qv::ToBool(ReadFlag("HTTPEnableTrace"));
}

void PreferenceLoader::put_SocketTraceEnabled(qv::Bool v) {
  Write("HTTPEnableTrace", qv::Variant(v == qv::True ? "T" : "F"));
}

int32_t PreferenceLoader::get_PortNumber() {
  // The protocol and the value, read as one.
  registry::ReadSeries series(registry::HKEY_CURRENT_USER);
  const bool ftp = get_Protocol() == "FTP";
  return ReadNumber(ftp ? "FTPWebResponsePortNumber" : "HTTPWebResponsePortNumber", ftp ? 21 : 80);
}

void PreferenceLoader::put_PortNumber(int32_t v) {
  Write(ByProtocol("HTTPWebResponsePortNumber", "FTPWebResponsePortNumber"),
        qv::Variant(std::to_string(v)));
}

std::string PreferenceLoader::get_Protocol() {
  const std::string stored = TextOf(Read("WebResponseProtocol"));
  const std::string trimmed = qv::text::AsciiUpper(Trim(stored));
  if (trimmed != "FTP" && trimmed != "HTTP") return "HTTP";
  return qv::text::AsciiUpper(stored);
}

void PreferenceLoader::put_Protocol(const std::string& v) {
  Write("WebResponseProtocol", qv::Variant(qv::text::AsciiUpper(Trim(v)) == "FTP" ? "FTP" : "HTTP"));
}

std::string PreferenceLoader::get_ProxyHostName() {
  const qv::Variant v = Read("WebResponseProxyHost");
  return IsBlank(v) ? std::string() : TextOf(v);
}

int32_t PreferenceLoader::get_ProxyPort() { return ReadNumber("WebResponseProxyPort", 80); }

std::string PreferenceLoader::get_ProxyPassword() {
  const qv::Variant v = Read("WebResponseProxyPassword");
  return IsBlank(v) ? std::string() : TextOf(v);
}

std::string PreferenceLoader::get_ProxyUser() {
  const qv::Variant v = Read("WebResponseProxyUser");
  return IsBlank(v) ? std::string() : TextOf(v);
}

std::string PreferenceLoader::get_ProxyType() {
  const qv::Variant v = Read("WebResponseProxyType");
  return IsBlank(v) ? std::string("Same as Internet Explorer") : TextOf(v);
}

qv::Bool PreferenceLoader::get_SecureSession() {
  // The protocol and the value, read as one.
  registry::ReadSeries series(registry::HKEY_CURRENT_USER);
  return qv::ToBool(ReadFlag(ByProtocol("HTTPSecure", "FTPSecure")));
}

void PreferenceLoader::put_SecureSession(qv::Bool v) {
  Write(ByProtocol("HTTPSecure", "FTPSecure"), qv::Variant(qv::IsTrue(v) ? "T" : "F"));
}

int32_t PreferenceLoader::get_Timeout() {
  // The protocol and the value, read as one.
  registry::ReadSeries series(registry::HKEY_CURRENT_USER);
  return ReadNumber(ByProtocol("HTTPWebResponseTimeout", "FTPWebResponseTimeout"), 60);
}

void PreferenceLoader::put_Timeout(int32_t v) {
  Write(ByProtocol("HTTPWebResponseTimeout", "FTPWebResponseTimeout"),
        qv::Variant(std::to_string(v)));
}

std::string PreferenceLoader::get_WebSurveyResponseDownloadFolder() {
  std::string folder = TextOf(Read("WebResponseFolder"));
  if (Trim(folder).empty() ||
      qv::text::AsciiLower(folder).find("\\program files\\") != std::string::npos) {
    folder = get_LocalAppDataFolderPath() + "/" + get_AppName() + "/WebSurveyResponses";
    Write("WebResponseFolder", qv::Variant(folder));
  }
  return WithoutTrailingSeparator(folder);
}

std::string PreferenceLoader::get_LocalAppDataFolderPath() {
  return registry_.GetLocalAppDataFolderPath();
}

}  // namespace qvhelper
