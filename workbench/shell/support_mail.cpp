#include "workbench/shell/support_mail.h"

#include "workbench/model/number_text.h"
#include "workbench/os/ini_file.h"
#include "workbench/os/log.h"
#include "workbench/shell/project_notes.h"
#include "workbench/shell/shell_state.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <curl/curl.h>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace vz::shell {

namespace {

// The mail goes out from a worker thread while the window may set another
// reporter. The mutex holds nothing of the run itself (it guards the state's
// reporter), and a mutex can be neither moved nor reset with the state
// object, so it stays here beside the member it guards.
std::mutex& reporterMutex() {
  static std::mutex m;
  return m;
}

void reportStatus(const std::string& text) {
  // Copied as a const hook: a std::function, or an assignment from a
  // non-const hook, would wrap an empty hook as a target of its own.
  os::Hook<void(const std::string&)> r;
  {
    std::lock_guard<std::mutex> lock(reporterMutex());
    const os::Hook<void(const std::string&)>& installed = shellState().SupportStatus_Reporter;
    r = installed;
  }
  if (r) r(text);
  vz::os::logLine(text);
}

std::string readFile(const std::filesystem::path& f, bool& exists) {
  std::ifstream in(f, std::ios::binary);
  exists = static_cast<bool>(in);
  return exists ? std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()) : std::string();
}

/// Quoted-printable with CR LF line ends and soft breaks before column 76.
std::string quotedPrintable(const std::string& text) {
  std::string out, line;
  auto flush = [&](bool soft) {
    out += line + (soft ? "=\r\n" : "\r\n");
    line.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(text[i]);
    if (ch == '\n') {
      if (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "=%02X", static_cast<unsigned char>(line.back()));
        line.pop_back();
        line += buf;
      }
      flush(false);
      continue;
    }
    if (ch == '\r') continue;
    std::string piece;
    if ((ch >= 33 && ch <= 126 && ch != '=') || ch == ' ' || ch == '\t') {
      piece = std::string(1, static_cast<char>(ch));
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "=%02X", ch);
      piece = buf;
    }
    if (line.size() + piece.size() > 75) flush(true);
    line += piece;
  }
  if (!line.empty()) out += line + "\r\n";
  return out;
}

std::string wrap76(const std::string& b64) {
  std::string out;
  for (std::size_t i = 0; i < b64.size(); i += 76) out += b64.substr(i, 76) + "\r\n";
  return out;
}

std::string mailDate() { return detail::mailDateText(std::time(nullptr)); }

std::string addressOf(const std::string& item) {
  const std::size_t lt = item.rfind('<');
  const std::size_t gt = item.rfind('>');
  if (lt != std::string::npos && gt != std::string::npos && gt > lt) return item.substr(lt + 1, gt - lt - 1);
  return vz::model::trimBlanks(item);
}

// ---- header values -------------------------------------------------------
// A name that reaches a header (the attachment's file name, the addresses of
// the settings) is outside input: a line break in it would end the header
// and start one of its own (a "Bcc:" or the body), so control characters
// never reach a header value, and anything beyond printable ASCII goes in
// the encodings mail headers define for it instead of raw 8-bit bytes.

/// The value without control characters (line breaks above all).
std::string headerSafe(const std::string& s) {
  std::string out;
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) out += c;
  return out;
}

/// True when the value can stand in a header as it is: printable ASCII and
/// nothing a reader would take for the start of an encoded word.
bool plainHeaderText(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) return false;
  return s.find("=?") == std::string::npos;
}

/// A quoted-string parameter value: quote and backslash escaped.
std::string quotedParameter(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

/// The value as encoded words ("=?UTF-8?B?...?="), each within the 75
/// characters a word may take and never splitting a UTF-8 sequence.
std::vector<std::string> encodedWords(const std::string& s) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t end = std::min(s.size(), i + 45);
    while (end < s.size() && end > i + 1 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    words.push_back("=?UTF-8?B?" + base64Encode(std::string_view(s).substr(i, end - i)) + "?=");
    i = end;
  }
  return words;
}

/// The value as RFC 2231 pieces: UTF-8 bytes outside the attribute
/// characters percent-encoded, at most about 60 characters a piece.
std::vector<std::string> extendedPieces(const std::string& s) {
  static constexpr std::string_view kAttrChars = "!#$&+-.^_`|~";
  std::vector<std::string> pieces(1);
  for (char c : s) {
    const unsigned char u = static_cast<unsigned char>(c);
    std::string piece;
    if (u < 0x80 && (std::isalnum(u) || kAttrChars.find(c) != std::string_view::npos)) {
      piece = std::string(1, c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", u);
      piece = buf;
    }
    if (pieces.back().size() + piece.size() > 60) pieces.emplace_back();
    pieces.back() += piece;
  }
  return pieces;
}

/// The attachment's three header lines for its file name.
std::string attachmentHeaders(const std::string& rawName) {
  const std::string name = headerSafe(rawName);
  std::string h;
  if (plainHeaderText(name)) {
    h += "Content-Type: application/octet-stream; name=" + quotedParameter(name) + "\r\n";
    h += "Content-Disposition: attachment; filename=" + quotedParameter(name) + "\r\n";
    h += "Content-Description: Attached file: " + name + "\r\n";
    return h;
  }
  const std::vector<std::string> words = encodedWords(name);
  std::string joined;
  for (const auto& w : words) joined += (joined.empty() ? "" : " ") + w;
  h += "Content-Type: application/octet-stream;\r\n name=\"" + joined + "\"\r\n";
  const std::vector<std::string> pieces = extendedPieces(name);
  h += "Content-Disposition: attachment";
  if (pieces.size() == 1) {
    h += ";\r\n filename*=UTF-8''" + pieces[0];
  } else {
    for (std::size_t i = 0; i < pieces.size(); ++i)
      h += ";\r\n filename*" + std::to_string(i) + "*=" + (i == 0 ? "UTF-8''" : "") + pieces[i];
  }
  h += "\r\n";
  h += "Content-Description: Attached file:";
  for (const auto& w : words) h += "\r\n " + w;
  return h + "\r\n";
}

struct UploadSource {
  const std::string* data;
  std::size_t pos = 0;
};

std::size_t readUpload(char* buf, std::size_t size, std::size_t n, void* user) {
  auto* src = static_cast<UploadSource*>(user);
  const std::size_t left = src->data->size() - src->pos;
  const std::size_t k = std::min(left, size * n);
  std::memcpy(buf, src->data->data() + src->pos, k);
  src->pos += k;
  return k;
}

/// The entry points of libcurl the mail uses, bound by name; the types
/// and constants are those of libcurl's header.
struct LibCurl {
  void* handle = nullptr;
  std::string file;  ///< the file that was opened
  CURLcode (*global_init)(long flags) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL* curl, CURLoption option, ...) = nullptr;
  CURLcode (*easy_perform)(CURL* curl) = nullptr;
  void (*easy_cleanup)(CURL* curl) = nullptr;
  const char* (*easy_strerror)(CURLcode code) = nullptr;
  curl_slist* (*slist_append)(curl_slist* list, const char* text) = nullptr;
  void (*slist_free_all)(curl_slist* list) = nullptr;
};

bool bindLibCurl(const std::vector<std::string>& files, LibCurl& lib, std::string& error) {
  lib = LibCurl{};
  std::string reasons;
  for (const std::string& f : files) {
    // A local binding: libcurl's own dependencies (TLS, Kerberos, LDAP...)
    // stay out of the program's symbol space.
    void* h = ::dlopen(f.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* why = ::dlerror();
      reasons += (reasons.empty() ? "" : "; ") + (why ? std::string(why) : f);
      continue;
    }
    bool all = true;
    auto bind = [&](auto& slot, const char* name) {
      void* p = ::dlsym(h, name);
      all = all && p;
      std::memcpy(&slot, &p, sizeof p);
    };
    bind(lib.global_init, "curl_global_init");
    bind(lib.easy_init, "curl_easy_init");
    bind(lib.easy_setopt, "curl_easy_setopt");
    bind(lib.easy_perform, "curl_easy_perform");
    bind(lib.easy_cleanup, "curl_easy_cleanup");
    bind(lib.easy_strerror, "curl_easy_strerror");
    bind(lib.slist_append, "curl_slist_append");
    bind(lib.slist_free_all, "curl_slist_free_all");
    if (all) {
      lib.handle = h;
      lib.file = f;
      return true;
    }
    reasons += (reasons.empty() ? "" : "; ") + f + ": нет нужных функций";
    lib = LibCurl{};
    ::dlclose(h);
  }
  std::string names;
  for (const std::string& f : files) names += (names.empty() ? "" : ", ") + f;
  error = "Письмо в техподдержку не отправлено: не удалось загрузить библиотеку почты libcurl (" + names +
          "). Установите пакет libcurl4. Причина: " + reasons;
  return false;
}

// The process-wide binding, made when the first mail goes out: a loaded
// library, not state of the run, so no reset may drop it while a worker
// may still use it. It stays loaded until the process ends, as libcurl's
// global set-up asks (it is not made to be unloaded and loaded again).
const LibCurl* processLibCurl(std::string& error) {
  static std::mutex m;
  std::lock_guard<std::mutex> lock(m);
  static LibCurl lib;
  static bool tried = false;
  static std::string failure;
  if (!tried) {
    tried = true;
    if (bindLibCurl(LIBCURL_FILES, lib, failure)) lib.global_init(CURL_GLOBAL_DEFAULT);
  }
  error = failure;
  return lib.handle ? &lib : nullptr;
}

}  // namespace

namespace detail {

bool probeLibCurl(const std::vector<std::string>& files, std::string& opened, std::string& error) {
  LibCurl lib;
  if (!bindLibCurl(files, lib, error)) return false;
  opened = lib.file;
  ::dlclose(lib.handle);
  return true;
}

}  // namespace detail

std::filesystem::path supportSettingsFile(const std::filesystem::path& configDir) {
  return configDir / SUPPORT_SETTINGS_FILE;
}

bool Load_Support_Mail_Settings(const std::filesystem::path& file, TSupportMailSettings& settings, std::string& error) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "Не найден файл настроек почты техподдержки: " + file.string();
    return false;
  }
  if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0 || st.st_uid != ::getuid()) {
    error = "Файл настроек почты техподдержки должен быть доступен только владельцу (chmod 600): " + file.string();
    return false;
  }
  const vz::os::IniFile ini(file);
  settings.SUPPORT_SMTP_HOST = ini.readString(SUPPORT_SETTINGS_SECTION, "SUPPORT_SMTP_HOST");
  settings.SUPPORT_SMTP_PORT =
      static_cast<int>(ini.readInteger(SUPPORT_SETTINGS_SECTION, "SUPPORT_SMTP_PORT", SUPPORT_DEFAULT_PORT));
  settings.SUPPORT_MAILBOX = ini.readString(SUPPORT_SETTINGS_SECTION, "SUPPORT_MAILBOX");
  settings.SUPPORT_SMTP_LOGIN = ini.readString(SUPPORT_SETTINGS_SECTION, "SUPPORT_SMTP_LOGIN");
  settings.SUPPORT_SMTP_PASSWORD = ini.readString(SUPPORT_SETTINGS_SECTION, "SUPPORT_SMTP_PASSWORD");
  settings.SUPPORT_SMTP_CAFILE = ini.readString(SUPPORT_SETTINGS_SECTION, "SUPPORT_SMTP_CAFILE");
  if (settings.SUPPORT_SMTP_HOST.empty() || settings.SUPPORT_MAILBOX.empty()) {
    error = "В файле настроек почты техподдержки не указаны сервер или адрес: " + file.string();
    return false;
  }
  if (settings.SUPPORT_SMTP_PORT <= 0 || settings.SUPPORT_SMTP_PORT > 65535) {
    error = "В файле настроек почты техподдержки неверный порт: " + file.string();
    return false;
  }
  return true;
}

std::string Support_Request_Text(const std::string& address, const std::string& notes) {
  if (vz::model::trimBlanks(address + notes).empty()) return {};
  return address + "\n" + notes;
}

std::filesystem::path Support_Request_File(const std::string& projectFile) {
  return projectFile + SUPPORT_REQUEST_SUFFIX;
}

std::vector<std::string> Split_Mail_Addresses(const std::string& text) {
  std::vector<std::string> out;
  std::string item;
  bool quoted = false;
  auto take = [&] {
    const std::string a = addressOf(item);
    if (!a.empty()) out.push_back(a);
    item.clear();
  };
  for (char ch : text) {
    if (ch == '"') quoted = !quoted;
    if (ch == ',' && !quoted) {
      take();
      continue;
    }
    item += ch;
  }
  take();
  return out;
}

std::string Compose_Support_Mail(const std::string& subject, const std::string& mailTo, const std::string& mailFrom,
                                 const std::string& textBody, const std::string& htmlBody,
                                 const std::filesystem::path& attachment) {
  const std::string boundary = "--=_VORTENA_" + std::to_string(std::time(nullptr)) + "_part";
  std::string m;
  m += "From: " + headerSafe(mailFrom) + "\r\n";
  m += "To: " + headerSafe(mailTo) + "\r\n";
  m += "Subject: " + headerSafe(subject) + "\r\n";
  m += "Date: " + mailDate() + "\r\n";
  m += "MIME-Version: 1.0\r\n";
  m += "X-mailer: VORTENA-Z\r\n";
  m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  m += "This is a multi-part message in MIME format.\r\n\r\n";
  m += "--" + boundary + "\r\n";
  if (!textBody.empty()) {
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Disposition: inline\r\n";
    m += "Content-Description: Message text\r\n";
    m += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    m += quotedPrintable(textBody);
  } else {
    m += "Content-Type: text/html; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    m += quotedPrintable(htmlBody);
  }
  if (!attachment.empty()) {
    bool exists = false;
    const std::string bytes = readFile(attachment, exists);
    m += "\r\n--" + boundary + "\r\n";
    m += attachmentHeaders(attachment.filename().string());
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    m += wrap76(base64Encode(bytes));
  }
  m += "\r\n--" + boundary + "--\r\n";
  return m;
}

bool Send_Mail_With_Attachment(const TSupportMailSettings& settings, const std::string& subject,
                               const std::string& mailTo, const std::string& mailFrom, const std::string& textBody,
                               const std::string& htmlBody, const std::filesystem::path& attachment) {
  std::string loadError;
  const LibCurl* lib = processLibCurl(loadError);
  if (!lib) {
    reportStatus(loadError);
    return false;
  }
  const std::vector<std::string> recipients = Split_Mail_Addresses(mailTo);
  const std::vector<std::string> senders = Split_Mail_Addresses(mailFrom);
  if (recipients.empty() || senders.empty()) return false;
  const std::string message = Compose_Support_Mail(subject, mailTo, mailFrom, textBody, htmlBody, attachment);

  std::unique_ptr<CURL, void (*)(CURL*)> curl(lib->easy_init(), lib->easy_cleanup);
  if (!curl) return false;
  CURL* c = curl.get();
  const std::string url =
      "smtps://" + vz::model::trimBlanks(settings.SUPPORT_SMTP_HOST) + ":" + std::to_string(settings.SUPPORT_SMTP_PORT);
  lib->easy_setopt(c, CURLOPT_URL, url.c_str());
  lib->easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  lib->easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  lib->easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.SUPPORT_SMTP_CAFILE.empty()) lib->easy_setopt(c, CURLOPT_CAINFO, settings.SUPPORT_SMTP_CAFILE.c_str());
  if (!settings.SUPPORT_SMTP_LOGIN.empty()) {
    lib->easy_setopt(c, CURLOPT_USERNAME, settings.SUPPORT_SMTP_LOGIN.c_str());
    lib->easy_setopt(c, CURLOPT_PASSWORD, settings.SUPPORT_SMTP_PASSWORD.c_str());
  }
  const std::string from = "<" + senders.front() + ">";
  lib->easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
  curl_slist* rcpt = nullptr;
  for (const auto& r : recipients) rcpt = lib->slist_append(rcpt, ("<" + r + ">").c_str());
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> rcptGuard(rcpt, lib->slist_free_all);
  lib->easy_setopt(c, CURLOPT_MAIL_RCPT, rcpt);
  UploadSource src{&message};
  lib->easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
  lib->easy_setopt(c, CURLOPT_READDATA, &src);
  lib->easy_setopt(c, CURLOPT_UPLOAD, 1L);
  lib->easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(message.size()));
  lib->easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
  lib->easy_setopt(c, CURLOPT_TIMEOUT, 300L);
  lib->easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  const CURLcode rc = lib->easy_perform(c);
  if (rc != CURLE_OK) vz::os::logWarning(std::string("Письмо в техподдержку не отправлено: ") + lib->easy_strerror(rc));
  return rc == CURLE_OK;
}

void Set_Support_Status_Reporter(TSupportStatusReporter reporter) {
  std::lock_guard<std::mutex> lock(reporterMutex());
  shellState().SupportStatus_Reporter = std::move(reporter);
}

namespace detail {

std::string mailDateText(std::time_t t) {
  // The mail's date names its day and month in English whatever the user's
  // locale (the window sets it, and strftime's %a %b would follow it).
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d +0000", kDays[tm.tm_wday % 7], tm.tm_mday,
                kMonths[tm.tm_mon % 12], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

std::int32_t TrySendVorSupportMail(const std::filesystem::path& requestFile, const std::string& attachment,
                                   const TSupportMailSettings& settings) {
  std::int32_t result = SUPPORT_NOT_SENT;
  bool exists = false;
  std::string body = readFile(requestFile, exists);
  std::error_code ec;
  const bool hasAttachment =
      attachment != SUPPORT_NO_ATTACHMENT && !attachment.empty() && std::filesystem::is_regular_file(attachment, ec);
  if (body.empty() && !hasAttachment) return SUPPORT_NOTHING;
  if (Send_Mail_With_Attachment(settings, SUPPORT_SUBJECT, settings.SUPPORT_MAILBOX, settings.SUPPORT_MAILBOX, body, "",
                                hasAttachment ? std::filesystem::path(attachment) : std::filesystem::path())) {
    std::filesystem::remove(requestFile, ec);
    result = SUPPORT_SENT;
  }
  reportStatus(std::string("_TrySendVorSupportMail: ") + (result == SUPPORT_SENT ? "sendOK   " : "sendBAD  "));
  return result;
}

}  // namespace detail

namespace {

struct MailJob {
  std::filesystem::path requestFile;
  std::string attachment;
  TSupportMailSettings settings;
  std::function<void(std::int32_t)> done;
};

void* mailWorker(void* arg) {
  std::unique_ptr<MailJob> job(static_cast<MailJob*>(arg));
  const std::int32_t r = detail::TrySendVorSupportMail(job->requestFile, job->attachment, job->settings);
  if (job->done) job->done(r);
  return nullptr;
}

}  // namespace

bool Start_Support_Mail_Request(const std::filesystem::path& requestFile, const std::string& attachment,
                                const TSupportMailSettings& settings, std::function<void(std::int32_t)> done) {
  auto* job = new MailJob{requestFile, attachment, settings, std::move(done)};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, 4194304);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  pthread_t thread;
  const int rc = pthread_create(&thread, &attr, mailWorker, job);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    // No worker: send in this thread rather than lose the request.
    mailWorker(job);
  }
  return true;
}

}  // namespace vz::shell
