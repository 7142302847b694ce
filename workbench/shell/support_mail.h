#pragma once
// The request to the product's support: the request file beside the project,
// the MIME message (the request text as a quoted-printable text part, or an
// empty HTML part, and the project file as a Base64 attachment), and its
// submission over SMTP with TLS from the first byte. The server, the
// mailbox and the account come from the user's own settings file, which must
// be readable by the user alone; nothing secret ships with the program, and
// the password is never logged or shown. The server's certificate chain and
// host name are verified (the system's certificate store, or a CA file named
// in the settings); a server that fails the check gets nothing.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vz::shell {

inline constexpr const char* SUPPORT_SETTINGS_FILE = "VORTENA-Z-support.cfg";
inline constexpr const char* SUPPORT_SETTINGS_SECTION = "SUPPORT";
inline constexpr const char* SUPPORT_REQUEST_SUFFIX = "userREQUEST";
inline constexpr const char* SUPPORT_NO_ATTACHMENT = "NUL";
inline constexpr const char* SUPPORT_SUBJECT = "UserSupport";
inline constexpr int SUPPORT_DEFAULT_PORT = 465;

inline constexpr std::int32_t SUPPORT_SENT = 0;
inline constexpr std::int32_t SUPPORT_NOT_SENT = 1;
inline constexpr std::int32_t SUPPORT_NOTHING = 2;

struct TSupportMailSettings {
  std::string SUPPORT_SMTP_HOST;
  int SUPPORT_SMTP_PORT = SUPPORT_DEFAULT_PORT;
  std::string SUPPORT_MAILBOX;
  std::string SUPPORT_SMTP_LOGIN;
  std::string SUPPORT_SMTP_PASSWORD;
  /// A CA file to verify the server against instead of the system store (empty: the store).
  std::string SUPPORT_SMTP_CAFILE;
};

/// The settings file in the user's configuration folder.
std::filesystem::path supportSettingsFile(const std::filesystem::path& configDir);
/// Reads the settings; false with a Russian reason when the file is missing,
/// readable by others than its owner, or lacks the server or the mailbox.
bool Load_Support_Mail_Settings(const std::filesystem::path& file, TSupportMailSettings& settings, std::string& error);

/// The request text: the address, a line feed and the notes; empty when both are blank.
std::string Support_Request_Text(const std::string& address, const std::string& notes);
std::filesystem::path Support_Request_File(const std::string& projectFile);

/// The comma-separated addresses of a recipient text (quotes protect commas,
/// the address in angle brackets is taken out of a display name).
std::vector<std::string> Split_Mail_Addresses(const std::string& text);
/// The whole message, lines ended by CR LF.
std::string Compose_Support_Mail(const std::string& subject, const std::string& mailTo, const std::string& mailFrom,
                                 const std::string& textBody, const std::string& htmlBody,
                                 const std::filesystem::path& attachment);
/// Submits the message; false when the connection, the certificate check,
/// the login or any command failed.
bool Send_Mail_With_Attachment(const TSupportMailSettings& settings, const std::string& subject,
                               const std::string& mailTo, const std::string& mailFrom, const std::string& textBody,
                               const std::string& htmlBody, const std::filesystem::path& attachment);

/// How the worker reports: the GUI shows the text and returns when it is closed.
using TSupportStatusReporter = std::function<void(const std::string& text)>;
void Set_Support_Status_Reporter(TSupportStatusReporter reporter);

/// The mail library's files, tried in this order when the first mail is
/// sent. The program does not link libcurl (nor the score of libraries it
/// brings along), so a start that sends no mail never loads it.
inline const std::vector<std::string> LIBCURL_FILES = {"libcurl.so.4", "libcurl-gnutls.so.4"};

namespace detail {
/// Whether the first of `files` that opens has every entry point the mail
/// uses: true with that file in `opened`, else false with the Russian
/// reason the user is shown (the files tried and the loader's words).
bool probeLibCurl(const std::vector<std::string>& files, std::string& opened, std::string& error);

/// The Date header's value for a moment: English day and month names in any
/// locale, universal time.
std::string mailDateText(std::time_t t);
/// Composes and submits the request of the request file: 0 sent (the file
/// is deleted), 1 not sent (reported "sendBAD"), 2 nothing to send.
std::int32_t TrySendVorSupportMail(const std::filesystem::path& requestFile, const std::string& attachment,
                                   const TSupportMailSettings& settings);
}  // namespace detail

/// Starts the worker for one request and returns true; `done` (may be empty)
/// gets the result in the worker when it ends.
bool Start_Support_Mail_Request(const std::filesystem::path& requestFile, const std::string& attachment,
                                const TSupportMailSettings& settings, std::function<void(std::int32_t)> done = nullptr);

}  // namespace vz::shell
