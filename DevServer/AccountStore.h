#pragma once
// The content server's accounts, in memory: the sample accounts from the start, then every number registered and
// every platform identity (a WeChat, QQ or Sina Weibo user) that logged in while the server runs, with each user's
// subscriptions and collections. Passwords are kept as given; this is sample data for the demo and tests. Safe from
// any thread.

#include "UserStoreBudget.h"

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
#include <set>
#include <unordered_map>

class CollectionStore;
class PointsLedger;

class AccountStore {
public:
  struct Account {
    qint64 userId = 0;
    QString password;  // empty for a platform identity's account, which has no phone login
    QString name;
    QString sex = QStringLiteral("男");
    QString school = QStringLiteral("北京大学");
    qint64 schoolYear = 2015;
    // The sample accounts come with their profiles; a registered one has only a placeholder name until the user
    // saves a profile.
    bool profileSaved = true;
    // Centimetres and kilograms as the user last gave them at an activity's sign-up; 0 until then.
    qint64 height = 0;
    qint64 weight = 0;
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
  ~AccountStore();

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

  // The account of a platform identity ("qq", "wechat" or "sina" and the user's id there, at most
  // kMaxPlatformIdLength characters), made at its first login; no other identity shares it. The sample platform
  // identity is the sample platform user's. Nothing for another platform, or an id empty or too long.
  static constexpr int kMaxPlatformIdLength = 128;
  std::optional<Account> platformAccount(const QString& platform, const QString& platformUserId);
  // The account of a platform identity whose user id there is `platformUserId`, when `token` is a live token of
  // that very account; nothing otherwise. Makes no account.
  std::optional<Account> platformAccountOfToken(const QString& platformUserId, const QString& token) const;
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
  // Seconds, never going back: the server's clock (DevServer::setClock), the steady clock until one is given. The
  // points' day runs on it too.
  using Clock = std::function<double()>;
  void setClock(Clock clock);

  // The reset flow: the SMS code was sent to the number. A reset of that number's password is then allowed once,
  // within kResetSeconds on the clock of its latest code. A number holds one code, which codes sent to other numbers
  // never push out: at most kResetsWaiting registered numbers wait at a time, and past that a new number's code is
  // refused (false) until a waiting one is used or its time is over. True for a number with no account: its code
  // is a registration's, which waits for nothing here.
  static constexpr int kResetSeconds = 10 * 60;
  static constexpr int kResetsWaiting = 10000;
  bool codeSent(const QString& phone);
  // False for an unknown number, a password it does not keep, or a number with no code sent to it
  // within kResetSeconds since its last reset. A reset ends every token of the number's user.
  bool resetPassword(const QString& phone, const QString& password);
  // Nothing for an unknown user, a wrong old password or a new one it does not keep. A change ends every token of
  // the user and gives the device that made it, which presented `presented`, a new one.
  std::optional<QString> changePassword(qint64 userId, const QString& oldPassword, const QString& newPassword,
                                        const QString& presented);

  // What a login, a password reset or a change ended: the user's tokens, and for a login or a change the token of
  // the device that made it (the one it presented, when the user's own) with the one that device goes on with
  // (what it opened goes on under the new token).
  struct TokenEnding {
    qint64 userId = 0;
    QStringList ended;
    QString handedOverFrom;
    QString handedOverTo;
  };
  using TokenEndingListener = std::function<void(const TokenEnding&)>;
  // Whatever was opened with a token (a community session, a contacts cookie, a hub connection, a push channel)
  // ends with it: its holder listens here. Listeners run on the thread that ended the tokens, outside the store's
  // lock. A login, a reset and a change tell them alike.
  void onTokensEnded(TokenEndingListener listener);
  // A user's name or portrait changed (what others see of the user on their cards): the messaging hub tells the
  // programs connected. Listeners run on the thread that made the change, outside the store's lock.
  using CardListener = std::function<void(qint64 userId)>;
  void onCardChanged(CardListener listener);
  // The profile shown after the next login (nickname, sex, school, entrance year); an empty school keeps the one
  // stored (the first profile sends none). False for an unknown user or fields the account does not keep.
  bool setProfile(qint64 userId, const QString& name, const QString& sex, const QString& school, qint64 schoolYear);

  // The body data an activity's sign-up asks for once: a height of kMinHeight to kMaxHeight centimetres and a
  // weight of kMinWeight to kMaxWeight kilograms, the sign-up form's bounds. Every later login answers it. False for
  // an unknown user or a value outside them, which keeps what was stored.
  static constexpr qint64 kMinHeight = 100;
  static constexpr qint64 kMaxHeight = 250;
  static constexpr qint64 kMinWeight = 30;
  static constexpr qint64 kMaxWeight = 150;
  bool setBody(qint64 userId, qint64 height, qint64 weight);

  // The user's portrait as the latest "/user/updateInfo" sent it (a PNG, UploadedPortrait), in place of the one
  // before; each new picture has a number of its own, so that its address changes with it (the same picture sent
  // again keeps its number). Its bytes count in the user's budget: past it a new one is refused, as one of an
  // unknown user is (false).
  struct Portrait {
    QByteArray png;
    qint64 number = 0;
  };
  bool setPortrait(qint64 userId, const QByteArray& png);
  // Whether a portrait of `bytes` in place of the user's would be kept.
  bool hasRoomForPortrait(qint64 userId, qint64 bytes) const;
  std::optional<Portrait> portrait(qint64 userId) const;
  // The user saved a nickname, sex, school and entrance year and has a portrait (an uploaded one, or the sample
  // users' drawn ones).
  bool profileComplete(qint64 userId) const;

  // Subscription groups: subject, ability, planning, interest.
  static constexpr int kFocusGroupCount = 4;

  // The user's subscribed category ids, one list per group, as the last "/subscri/changeUserFocus" set them.
  void setFocus(qint64 userId, const QList<QList<qint64>>& groups);
  // One category subscribed or unsubscribed on its own page; `group` 0 ... kFocusGroupCount - 1. False for a group
  // outside them.
  bool changeFocus(qint64 userId, qint64 group, qint64 thirdTypeId, bool subscribe);
  // The login reply's "userFocusId": per group a list of {"thirdTypeId", "isToped"}. The sample accounts start
  // with their channels' four sample categories a group (CategoryTree::sampleIds); another account's is empty
  // before its first change.
  QJsonArray focusList(qint64 userId) const;
  // The category ids the user subscribed in one group; nothing before the user's first change.
  std::optional<QList<qint64>> focusGroup(qint64 userId, int group) const;
  // Whether the user subscribed the category, in any group.
  bool subscribes(qint64 userId, qint64 thirdTypeId) const;

  // The users' collections, which the login reply lists as "userCollect".
  const std::shared_ptr<CollectionStore>& collections() const { return collections_; }
  // The users' points, on the store's clock.
  const std::shared_ptr<PointsLedger>& points() const { return points_; }
  // What each user keeps in every store of the server, the account set's users and the community's alike.
  const std::shared_ptr<UserStoreBudget>& budget() const { return budget_; }
  // The user's key in the budget.
  static QString budgetKey(qint64 userId) { return QString::number(userId); }

  // A new random token for a login of the user. The user's earlier tokens end, and with them what was opened with
  // them: the device that logged in last is the user's. Only the device that presents one of those tokens with
  // its login (`presented`, the login's own device) keeps what it opened, under the new token.
  QString logIn(qint64 userId, const QString& presented = {}) const;
  // A further random token of the user, beside the others (a second client of one user in the tests and benches).
  QString issueToken(qint64 userId) const;
  // The user a token was issued to; nothing for an unknown or empty token. The community service and the
  // messaging hub take who is asking from this.
  std::optional<qint64> userForToken(const QString& token) const;

  // What the SMS carries for a number: its last four digits.
  static QString confirmCode(const QString& phone);

private:
  static inline const QString kPlatforms[] = {QStringLiteral("qq"), QStringLiteral("wechat"), QStringLiteral("sina")};
  static QString platformIdentity(const QString& platform, const QString& platformUserId);
  // Under the lock: a new token of the user, and the end of all the user's tokens.
  QString addToken(qint64 userId) const;
  // The user's tokens, ended.
  QStringList revokeTokens(qint64 userId) const;
  // Under the lock: every token of the user ended for a new one, which the presenting device goes on with.
  TokenEnding replaceTokens(qint64 userId, const QString& presented) const;
  void tell(const TokenEnding& ending) const;
  void tellCardChanged(qint64 userId) const;
  // The account of a user id, under the lock; null when there is none.
  Account* accountOf(qint64 userId);
  const Account* accountOf(qint64 userId) const;

  // Under the lock: a new account's user id, one no user holds.
  qint64 takeUserId();

  mutable std::mutex mutex_;
  QHash<qint64, Account> accounts_;  // by user id: the hub asks of every message
  QHash<QString, qint64> userOfPhone_;
  QHash<QString, qint64> userOfIdentity_;  // platform + '\n' + the user's id there
  Clock clock_;
  // Under the lock: the codes whose time is over, forgotten.
  void forgetExpiredCodes();
  QHash<QString, double> codesSent_;                // of each waiting number: when its code went, on the clock
  std::set<std::pair<double, QString>> codeOrder_;  // the same, oldest first
  QHash<qint64, QList<QList<qint64>>> focus_;
  // A portrait kept, with what it counts in its user's budget.
  struct KeptPortrait {
    Portrait portrait;
    UserStoreBudget::Charge charge;
  };
  std::unordered_map<qint64, KeptPortrait> portraits_;
  qint64 portraitsSet_ = 0;
  mutable QHash<QString, qint64> tokens_;
  mutable QHash<qint64, QStringList> tokensOfUser_;
  QList<TokenEndingListener> listeners_;
  QList<CardListener> cardListeners_;
  qint64 nextUserId_;
  QSet<qint64> reservedUserIds_;
  std::shared_ptr<UserStoreBudget> budget_;  // before the stores that count in it
  std::shared_ptr<CollectionStore> collections_;
  std::shared_ptr<PointsLedger> points_;
};
