#pragma once
// The session files in the Documents directory and the secrets that go with them. "login.plist" and
// "thirdPart.plist" mean that the next launch logs in again automatically; the four archives hold the local
// (logged-out) user's and the logged-in user's session record and shared third-level node. The password of a
// phone login and the access token of an account login are kept in the keychain under the file's name, never in
// the property list; a file written before that (with "pass" or "token" in it) is read once and moved over.
// Used by the application delegate at launch, termination and each change the user makes to the session, and by
// the login and logout screens.
// A session file that is there but cannot be read (damaged, or crafted to exhaust the reader) is treated as
// absent: it is logged and kept aside for inspection under its name with ".corrupt" added, and the other files
// are read as usual.

#include "Foundation/ArchiveValue.h"
#include "Foundation/TestResetKey.h"
#include "Foundation/WorkHold.h"

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

class VLSessionFiles {
public:
  VLSessionFiles() = delete;

  static QString documentsPath(const QString& fileName);
  static QString loginPath();               // "login.plist"
  static QString thirdPartPath();           // "thirdPart.plist"
  static QString localLoginSinglePath();    // "LocalLoginSingle.data"
  static QString localThirdTypePath();      // "LocalThirdType.data"
  static QString loginedLoginSinglePath();  // "loginedLoginSingle.data"
  static QString loginedThirdTypePath();    // "loginedThirdType.data"
  static QString footerPath();              // "Footer.sqlite"
  static QString versionPath();             // "version.plist"
  // Whether "login.plist" or "thirdPart.plist" is there: a stored login, told without asking the keychain.
  static bool hasStoredLogin();

  // A phone login: {"name": phone number} in "login.plist", the password in the keychain.
  struct PhoneLogin {
    QString name;
    QString password;  // empty when the keychain has none
  };
  static bool savePhoneLogin(const QString& name, const QString& password);
  // Nothing when there is no readable "login.plist" (an unreadable one is set aside).
  static std::optional<PhoneLogin> phoneLogin();
  // Removes the file and its password.
  static void removePhoneLogin();

  // An account login: {"openid", "platform"} in "thirdPart.plist", the access token in the keychain.
  struct ThirdPartLogin {
    QString openid;
    QString token;
    QString platform;  // "qq", "wechat" or "sina"
  };
  static bool saveThirdPartLogin(const QString& openid, const QString& token, const QString& platform);
  static std::optional<ThirdPartLogin> thirdPartLogin();
  static void removeThirdPartLogin();

  // The current session record and the shared third-level node, archived whole (atomically) to the two paths.
  // The content server's token of the logged-in application user, kept in the keychain (the archived record's
  // "userToken" stays empty) and held in memory from its first read or save: the keychain is read once a run,
  // and only when the login files show a login (without one there is no token to read, so a logged-out launch
  // asks no keyring). Empty without a login.
  static bool saveUserToken(const QString& token);
  // The token as it stands, for what is not a request (the messaging connection, a login's own record). Its first
  // read in a run must not come where withUserToken would wait (a debug check).
  static QString userToken();
  // The stored token an automatic login presents to prove the device holds the account: it is the one that login
  // ends, so it is read even while withUserToken waits for the login.
  static QString tokenForAutomaticLogin();
  static void removeUserToken();
  // Runs `use` with the token: at once when no keychain read is needed or reads are allowed, otherwise when the
  // launch allows them after its first frame (Keychain::whenReadable). Main thread only.
  static void withUserToken(std::function<void(const QString& token)> use);
  // A launch with a stored login: its automatic login ends the stored token (every login ends the account's earlier
  // ones), so from here until releaseTokenHold the work handed to withUserToken waits, and then runs in the order it
  // came with the token there is then (the login's new one, or none after a failed login), instead of going out
  // with one the server is about to refuse. Main thread only.
  static void holdTokenForLogin();
  static void releaseTokenHold();
  // A new process: the token is read again from the keychain, and nothing is held.
  static void forgetUserTokenInMemory(TestResetKey);
  // Posted when the logged-in user has a new token that no "USER_RELOGIN_SUCCEED" announces (a password change ends
  // the old one; the login that follows a registration is announced only after the first profile): whatever
  // presents the token (the messaging connection, the push channel) takes the new one.
  static QString userTokenRenewedNotification() { return QStringLiteral("USER_TOKEN_RENEWED"); }

  static bool archiveSession(const QString& loginSinglePath, const QString& threeSortPath);
  // Posted by what changes the current record's lists as the user asked (subscriptions, their order and pins,
  // collections): the local user's session is archived then, not only as the program ends, so that a process
  // killed meanwhile (by a desktop's logout) loses none of it.
  static QString sessionChangedNotification() { return QStringLiteral("VLSessionChanged"); }
  static void postSessionChanged();
  // The local user's archives: "LocalLoginSingle.data" and "LocalThirdType.data".
  static bool hasLocalSession();
  // Decodes each archive that exists and makes the decoded object the current one; true when either was.
  // An archive that exists but does not decode is set aside.
  static bool restoreSession(const QString& loginSinglePath, const QString& threeSortPath);

  // The user id a session archive names; nothing when it names none or cannot be read. The current record stays.
  static std::optional<qint64> archivedUserId(const QString& loginSinglePath);

  static QString corruptPath(const QString& path);  // where an unreadable file is kept

private:
  static std::optional<QVariantMap> readLoginFile(const QString& path);
  static void setAside(const QString& path);
  // Decodes an archive that exists and gives its root to `adopt`; a root that is refused is set aside.
  static bool restoreArchive(const QString& path, const std::function<bool(const ArchiveValue&)>& adopt);
  static QString keychainService(const QString& fileName);
  // Nothing until the token was first read or saved in this run.
  static std::optional<QString>& tokenInMemory();
  static QString storedUserToken();
  static WorkHold& tokenHold();
};
