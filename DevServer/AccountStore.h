#pragma once
// The content server's phone accounts, in memory: the sample account from the start, then every number
// registered while the server runs, with each user's subscriptions and collections. Passwords are kept as given;
// this is sample data for the demo and tests. Safe from any thread.

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class CollectionStore;

class AccountStore {
public:
  struct Account {
    qint64 userId = 0;
    QString password;
    QString name;
    QString sex = QStringLiteral("男");
    QString school = QStringLiteral("北京大学");
    qint64 schoolYear = 2015;
  };

  // The sample members besides the sample account; each logs in with the sample password.
  struct SampleMember {
    QString phone;
    qint64 userId = 0;
    QString name;
    QString sex;
  };
  static const QList<SampleMember>& sampleMembers();

  AccountStore();

  // What an account keeps, as the screens give it: a nickname of 1 to 50 UTF-16 units (the nickname editor's
  // limit), a password of 6 to kMaxPasswordLength characters, a sex of "男" or "女" and a school of at most
  // kMaxSchoolLength characters (the school chooser's names are far shorter). A new nickname claiming an official
  // role (ReservedNames) is refused.
  static constexpr int kMaxNameLength = 50;
  static constexpr int kMinPasswordLength = 6;
  static constexpr int kMaxPasswordLength = 64;
  static constexpr int kMaxSchoolLength = 50;
  static bool acceptablePassword(const QString& password);

  std::optional<Account> account(const QString& phone) const;
  bool hasUser(qint64 userId) const;
  // The display name of a user of the account set; nothing for an unknown id.
  std::optional<QString> nameOfUser(qint64 userId) const;
  // The new user's id, or nothing when the number is taken, the texts are no phone number, password and school
  // kept, or the set holds kMaxAccounts (each keeps about a kilobyte until the server stops). The id is one no user
  // holds: of this set, or reserved as held elsewhere. The account starts with the school it registered with and
  // no collections.
  static constexpr int kMaxAccounts = 100000;
  std::optional<qint64> add(const QString& phone, const QString& password, const QString& school = {});
  // Ids that users outside the account set hold (a community member without an application account): no new
  // account is given one, lest it take over that user's records.
  void reserveUserIds(const QSet<qint64>& userIds);
  // Seconds, never going back: the server's clock (DevServer::setClock), the steady clock until one is given.
  using Clock = std::function<double()>;
  void setClock(Clock clock);

  // The reset flow: the SMS code was sent to the number. A reset of that number's password is then allowed once,
  // within kResetSeconds on the clock; at most kResetsWaiting numbers wait at a time (the oldest go).
  static constexpr int kResetSeconds = 10 * 60;
  static constexpr int kResetsWaiting = 1000;
  void codeSent(const QString& phone);
  // False for an unknown number, a password it does not keep, or a number with no code sent to it
  // within kResetSeconds since its last reset. A reset ends every token of the number's user.
  bool resetPassword(const QString& phone, const QString& password);
  // Nothing for an unknown user, a wrong old password or a new one it does not keep. A change ends every token of
  // the user and gives the device that made it, which presented `presented`, a new one.
  std::optional<QString> changePassword(qint64 userId, const QString& oldPassword, const QString& newPassword,
                                        const QString& presented);

  // What a password reset or change ended: the user's tokens, and for a change the token of the device that made
  // it with the one that device goes on with (what it opened goes on under the new token).
  struct TokenEnding {
    qint64 userId = 0;
    QStringList ended;
    QString handedOverFrom;
    QString handedOverTo;
  };
  using TokenEndingListener = std::function<void(const TokenEnding&)>;
  // Whatever was opened with a token (a community session, a contacts cookie, a hub connection, a push channel)
  // ends with it: its holder listens here. Listeners run on the thread that ended the tokens, outside the store's
  // lock. A login ends the account's earlier tokens too, but tells nobody: the hub closes the older connection
  // when the newer one authenticates.
  void onTokensEnded(TokenEndingListener listener);
  // The profile shown after the next login (nickname, sex, school, entrance year); an empty school keeps the one
  // stored (the first profile sends none). False for an unknown user or fields the account does not keep.
  bool setProfile(qint64 userId, const QString& name, const QString& sex, const QString& school, qint64 schoolYear);

  // The user's portrait as the latest "/user/updateInfo" sent it (a PNG, UploadedPortrait), in place of the one
  // before; each has a number of its own, so that its address changes with it. Everybody's are at most
  // kPortraitBytesHeld: past it a new one is refused, as one of an unknown user is (false).
  static constexpr qint64 kPortraitBytesHeld = 64 * 1024 * 1024;
  struct Portrait {
    QByteArray png;
    qint64 number = 0;
  };
  bool setPortrait(qint64 userId, const QByteArray& png);
  // Whether a portrait of `bytes` in place of the user's would be kept.
  bool hasRoomForPortrait(qint64 userId, qint64 bytes) const;
  std::optional<Portrait> portrait(qint64 userId) const;

  // Subscription groups: subject, ability, planning, interest.
  static constexpr int kFocusGroupCount = 4;

  // The user's subscribed category ids, one list per group, as the last "/subscri/changeUserFocus" set them.
  void setFocus(qint64 userId, const QList<QList<qint64>>& groups);
  // One category subscribed or unsubscribed on its own page; `group` 0 ... kFocusGroupCount - 1. False for a group
  // outside them.
  bool changeFocus(qint64 userId, qint64 group, qint64 thirdTypeId, bool subscribe);
  // The login reply's "userFocusId": per group a list of {"thirdTypeId", "isToped"}; empty before any change.
  QJsonArray focusList(qint64 userId) const;
  // The category ids the user subscribed in one group; nothing before the user's first change.
  std::optional<QList<qint64>> focusGroup(qint64 userId, int group) const;

  // The users' collections, which the login reply lists as "userCollect".
  const std::shared_ptr<CollectionStore>& collections() const { return collections_; }

  // A new random token for a login of the user. The user's earlier tokens stop acting: the device that logged in
  // last is the user's, and one that logged in before can act for them no longer.
  QString logIn(qint64 userId) const;
  // A further random token of the user, beside the others (a second client of one user in the tests and benches).
  QString issueToken(qint64 userId) const;
  // The user a token was issued to; nothing for an unknown or empty token. The community service and the
  // messaging hub take who is asking from this.
  std::optional<qint64> userForToken(const QString& token) const;

  // What the SMS carries for a number: its last four digits.
  static QString confirmCode(const QString& phone);

private:
  // Under the lock: a new token of the user, and the end of all the user's tokens.
  QString addToken(qint64 userId) const;
  // The user's tokens, ended.
  QStringList revokeTokens(qint64 userId) const;
  void tell(const TokenEnding& ending) const;
  bool portraitFits(qint64 userId, qint64 bytes) const;
  // The account of a user id, under the lock; null when there is none.
  Account* accountOf(qint64 userId);
  const Account* accountOf(qint64 userId) const;

  mutable std::mutex mutex_;
  QHash<QString, Account> accounts_;
  QHash<qint64, QString> phones_;  // of each account's user id: the hub asks of every message
  Clock clock_;
  QList<std::pair<QString, double>> codesSent_;  // when, on the clock; oldest first
  QHash<qint64, QList<QList<qint64>>> focus_;
  QHash<qint64, Portrait> portraits_;
  qint64 portraitsSet_ = 0;
  qint64 portraitBytes_ = 0;
  mutable QHash<QString, qint64> tokens_;
  mutable QHash<qint64, QStringList> tokensOfUser_;
  QList<TokenEndingListener> listeners_;
  qint64 nextUserId_;
  QSet<qint64> reservedUserIds_;
  std::shared_ptr<CollectionStore> collections_;
};
