#include "workbench/shell/support_mail.h"

#include "workbench/cad/tests/hostile_names.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <future>
#include <iterator>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vz::shell {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeText(const fs::path& f, const std::string& s) { std::ofstream(f, std::ios::binary) << s; }

int run(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }

/// A test CA, a server certificate it signed for 127.0.0.1, and a
/// self-signed one it did not; a local TLS SMTP server for either.
class SupportMail : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = fs::temp_directory_path() / ("vz_mail_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string d = dir.string();
    writeText(dir / "san.ext", "subjectAltName=IP:127.0.0.1\n");
    ok =
        run("cd '" + d +
            "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj /CN=VZ-Test-CA") ==
            0 &&
        run("cd '" + d + "' && openssl req -newkey rsa:2048 -nodes -keyout srv.key -out srv.csr -subj /CN=127.0.0.1") ==
            0 &&
        run("cd '" + d +
            "' && openssl x509 -req -in srv.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out srv.pem -days 2 -extfile "
            "san.ext") == 0 &&
        run("cd '" + d +
            "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout bad.key -out bad.pem -days 2 -subj /CN=127.0.0.1 "
            "-addext subjectAltName=IP:127.0.0.1") == 0;
  }
  static void TearDownTestSuite() { fs::remove_all(dir); }

  void TearDown() override {
    if (serverPid > 0) {
      ::kill(serverPid, SIGTERM);
      ::waitpid(serverPid, nullptr, 0);
    }
    Set_Support_Status_Reporter(nullptr);
  }

  /// Starts the server with the given certificate; returns its port.
  int startServer(const std::string& cert, const fs::path& out) {
    fs::create_directories(out);
    const fs::path portFile = out / "port";
    const pid_t pid = ::fork();
    if (pid == 0) {
      const std::string script = std::string(VZ_TEST_DATA_DIR) + "/smtps_server.py";
      const std::string c = (dir / (cert + ".pem")).string(), k = (dir / (cert + ".key")).string();
      // The interpreter's full path as its own name: with a bare "python3"
      // it looks itself up on PATH and may take another installation's
      // standard library (a pyenv on PATH made its ssl module fail).
      ::execl("/usr/bin/python3", "/usr/bin/python3", script.c_str(), c.c_str(), k.c_str(), portFile.c_str(),
              out.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    serverPid = pid;
    // The server renames its port file into place once it listens; a loaded
    // machine may take its time to start the interpreter.
    for (int i = 0; i < 1200 && !fs::exists(portFile); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return std::atoi(slurp(portFile).c_str());
  }

  TSupportMailSettings settings(int port) const {
    TSupportMailSettings s;
    s.SUPPORT_SMTP_HOST = "127.0.0.1";
    s.SUPPORT_SMTP_PORT = port;
    s.SUPPORT_MAILBOX = "support@example.test";
    s.SUPPORT_SMTP_LOGIN = "user";
    s.SUPPORT_SMTP_PASSWORD = "not-a-real-secret";
    s.SUPPORT_SMTP_CAFILE = (dir / "ca.pem").string();
    return s;
  }

  static inline fs::path dir;
  static inline bool ok = false;
  pid_t serverPid = -1;
};

TEST_F(SupportMail, ReplyAddressOnlyGivesOneTextPartAndDeletesTheRequest) {
  ASSERT_TRUE(ok) << "openssl could not make the test certificates";
  const fs::path out = dir / "ok";
  const int port = startServer("srv", out);
  ASSERT_GT(port, 0);
  const std::string project = (dir / "part.VORz").string();
  const fs::path request = Support_Request_File(project);
  writeText(request, Support_Request_Text("me@example.test", ""));
  std::vector<std::string> statuses;
  Set_Support_Status_Reporter([&](const std::string& t) { statuses.push_back(t); });
  EXPECT_EQ(detail::TrySendVorSupportMail(request, SUPPORT_NO_ATTACHMENT, settings(port)), SUPPORT_SENT);
  EXPECT_FALSE(fs::exists(request));
  ASSERT_EQ(statuses, (std::vector<std::string>{"_TrySendVorSupportMail: sendOK   "}));
  const std::string mail = slurp(out / "mail-1.eml");
  EXPECT_NE(mail.find("Subject: UserSupport"), std::string::npos);
  EXPECT_NE(mail.find("Content-Type: multipart/mixed"), std::string::npos);
  EXPECT_NE(mail.find("Content-Type: text/plain"), std::string::npos);
  EXPECT_NE(mail.find("\r\n\r\nme@example.test\r\n"), std::string::npos) << "the address is the first line";
  EXPECT_EQ(mail.find("Content-Disposition: attachment"), std::string::npos);
  const std::string env = slurp(out / "mail-1.env");
  EXPECT_NE(env.find("RCPT TO:<support@example.test>"), std::string::npos);
  EXPECT_EQ(mail.find("not-a-real-secret"), std::string::npos);
}

TEST_F(SupportMail, ServerTheCaDidNotSignGetsNothing) {
  ASSERT_TRUE(ok);
  const fs::path out = dir / "bad";
  const int port = startServer("bad", out);
  ASSERT_GT(port, 0);
  const fs::path request = dir / "badREQUEST";
  writeText(request, Support_Request_Text("me@example.test", "текст"));
  std::vector<std::string> statuses;
  Set_Support_Status_Reporter([&](const std::string& t) { statuses.push_back(t); });
  EXPECT_EQ(detail::TrySendVorSupportMail(request, SUPPORT_NO_ATTACHMENT, settings(port)), SUPPORT_NOT_SENT);
  EXPECT_EQ(statuses, (std::vector<std::string>{"_TrySendVorSupportMail: sendBAD  "}));
  EXPECT_TRUE(fs::exists(request)) << "a failed request stays";
  EXPECT_FALSE(fs::exists(out / "mail-1.eml"));
}

TEST_F(SupportMail, AttachmentNothingToSendAndTheWorker) {
  ASSERT_TRUE(ok);
  const fs::path out = dir / "att";
  const int port = startServer("srv", out);
  const fs::path project = dir / "p.VORz";
  writeText(project, "[COMMONDATA]\nCODEPAGE=UTF8\n");
  const fs::path request = Support_Request_File(project.string());
  writeText(request, Support_Request_Text("  ", " \n"));
  EXPECT_EQ(detail::TrySendVorSupportMail(request, SUPPORT_NO_ATTACHMENT, settings(port)), SUPPORT_NOTHING);
  EXPECT_EQ(detail::TrySendVorSupportMail(request, (dir / "none.VORz").string(), settings(port)), SUPPORT_NOTHING);

  std::promise<std::int32_t> done;
  auto result = done.get_future();
  ASSERT_TRUE(Start_Support_Mail_Request(request, project.string(), settings(port),
                                         [&](std::int32_t r) { done.set_value(r); }));
  ASSERT_EQ(result.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(result.get(), SUPPORT_SENT);
  const std::string mail = slurp(out / "mail-1.eml");
  EXPECT_NE(mail.find("Content-Type: text/html"), std::string::npos) << "an empty request gives an empty HTML part";
  EXPECT_NE(mail.find("Content-Disposition: attachment; filename=\"p.VORz\""), std::string::npos);
  EXPECT_NE(mail.find("Content-Description: Attached file: p.VORz"), std::string::npos);
}

/// Whether a library whose file name holds `name` is mapped into this process.
bool mapped(const std::string& name) { return slurp("/proc/self/maps").find(name) != std::string::npos; }

// Taken before any test runs: what the program loads only by being linked.
const bool kCurlMappedAtStart = mapped("libcurl");

// The mail library is bound when a mail goes out, not linked: a program
// that sends none never loads it (nor TLS, Kerberos, LDAP... it brings);
// a missing file gives the user a reason in Russian that names it.
TEST(SupportMailLibrary, BoundWhenAMailIsSentNotAtStart) {
  EXPECT_FALSE(kCurlMappedAtStart);
  std::string opened, error;
  EXPECT_FALSE(detail::probeLibCurl({"libcurl-missing.so.9"}, opened, error));
  EXPECT_NE(error.find("не удалось загрузить библиотеку почты libcurl (libcurl-missing.so.9)"), std::string::npos)
      << error;
  EXPECT_NE(error.find("Установите пакет libcurl4"), std::string::npos);
  error.clear();
  ASSERT_TRUE(detail::probeLibCurl({"libcurl-missing.so.9", LIBCURL_FILES.front()}, opened, error)) << error;
  EXPECT_EQ(opened, LIBCURL_FILES.front());
}

TEST(SupportMailSettings, FileMustBeTheUsersOwnAndAddressesSplit) {
  const fs::path f = fs::temp_directory_path() / ("vz_support_" + std::to_string(::getpid()) + ".cfg");
  writeText(f,
            "[SUPPORT]\nSUPPORT_SMTP_HOST=smtp.example.test\nSUPPORT_MAILBOX=s@example.test\n"
            "SUPPORT_SMTP_PASSWORD=pw\n");
  TSupportMailSettings s;
  std::string error;
  ::chmod(f.c_str(), 0644);
  EXPECT_FALSE(Load_Support_Mail_Settings(f, s, error));
  EXPECT_NE(error.find("только владельцу"), std::string::npos);
  ::chmod(f.c_str(), 0600);
  EXPECT_TRUE(Load_Support_Mail_Settings(f, s, error)) << error;
  EXPECT_EQ(s.SUPPORT_SMTP_PORT, 465);
  EXPECT_EQ(s.SUPPORT_SMTP_PASSWORD, "pw");
  fs::remove(f);
  EXPECT_FALSE(Load_Support_Mail_Settings(f, s, error));

  EXPECT_EQ(Split_Mail_Addresses("\"Doe, John\" <j@x.test>, k@y.test"),
            (std::vector<std::string>{"j@x.test", "k@y.test"}));
  EXPECT_EQ(Support_Request_Text(" ", "\n"), "");
  EXPECT_EQ(Support_Request_Text("a@b", "text"), "a@b\ntext");
}

// An attachment's file name is outside input: whatever it holds, the
// message python's own parser reads has no header of the name's making, the
// attachment's name and description decode to the name (its line breaks
// gone), and no raw 8-bit byte reaches a header.
TEST(SupportMailHeaders, HostileAttachmentNamesStayInsideTheirHeaders) {
  const fs::path dir = fs::temp_directory_path() / ("vz_mail_names_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string judge = std::string(VZ_TEST_DATA_DIR) + "/mail_judge.py";
  const std::string bytes = std::string("[COMMONDATA]\nCODEPAGE=UTF8\n\x01\xff", 30);
  writeText(dir / "bytes", bytes);
  for (const auto& [label, name] : vz::testing::hostileNames()) {
    SCOPED_TRACE(label);
    const fs::path file = dir / (name + ".VORz");
    writeText(file, bytes);
    const std::string mail = Compose_Support_Mail(SUPPORT_SUBJECT, "support@example.test", "support@example.test",
                                                  "Текст обращения\n", "", file);
    writeText(dir / "mail.eml", mail);
    writeText(dir / "want", vz::testing::withoutLineBreaks(name + ".VORz"));
    const std::string cmd = "/usr/bin/python3 '" + judge + "' '" + (dir / "mail.eml").string() + "' '" +
                            (dir / "want").string() + "' '" + (dir / "bytes").string() + "' >'" +
                            (dir / "verdict").string() + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << slurp(dir / "verdict") << "\n" << mail.substr(0, 2000);
    // No line of the message starts a header the name made up.
    EXPECT_EQ(mail.find("\r\nBcc:"), std::string::npos);
    EXPECT_EQ(mail.find("\r\nBODY"), std::string::npos);
    fs::remove(file);
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vz::shell

// The Date header is read by mail programs in English names: a user locale
// (Russian, set by the window) must not reach it. The moments are checked
// against the calendar by hand: 1970-01-01 was a Thursday, 2026-02-16 a
// Monday, 2024-02-29 a Thursday.
TEST(SupportMailHeaders, DateNamesItsDayAndMonthInEnglishWhateverTheLocale) {
  struct Case {
    std::time_t t;
    const char* text;
  };
  const Case cases[] = {{0, "Thu, 01 Jan 1970 00:00:00 +0000"},
                        {1771243505, "Mon, 16 Feb 2026 12:05:05 +0000"},
                        {1709251199, "Thu, 29 Feb 2024 23:59:59 +0000"}};
  const char* previous = std::setlocale(LC_TIME, nullptr);
  const std::string saved = previous ? previous : "C";
  for (const char* locale : {"C", "ru_RU.UTF-8", ""}) {
    std::setlocale(LC_TIME, locale);
    for (const Case& c : cases) EXPECT_EQ(vz::shell::detail::mailDateText(c.t), c.text) << locale;
  }
  std::setlocale(LC_TIME, saved.c_str());
}
