/*
 * Holds the accounts in one table by user id, with phone numbers and platform identities as
 * indexes that lead to an id. Logins, resets and password changes go through the same token
 * helpers, which end the user's old tokens and describe what ended. The maps share one mutex:
 * public methods take it, while helpers such as accountOf, addToken and takeUserId expect the
 * caller to hold it already. Listeners are called after the mutex is released, so they may call
 * back into the store. Portrait bytes are charged to a budget that is shared with the collection
 * store.
 */
#include "AccountStore.h"

#include "AccountRoutes.h"
#include "CategoryTree.h"
#include "CollectionStore.h"
#include "PointsLedger.h"
#include "SamplePortraits.h"
#include "ReservedNames.h"
#include "UserStoreBudget.h"

#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>
#include <iterator>

// The budget is made before the collection store that is given it; members are initialised in the
// order the class declares them, so that order has to stay. New ids are counted from just above
// the platform sample user's.
AccountStore::AccountStore()
    : clock_([] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }),
      nextUserId_(AccountRoutes::kPlatformUserId + 1),
      budget_(std::make_shared<UserStoreBudget>()),
      collections_(std::make_shared<CollectionStore>(budget_)),
      points_(std::make_shared<PointsLedger>()) {
  // 小薇 is female, as her community profile and drawn portrait are.
  const Account sample{AccountRoutes::kSampleUserId, AccountRoutes::kSamplePassword, QStringLiteral("小薇"),
                       QStringLiteral("女")};
  accounts_.insert(sample.userId, sample);
  userOfPhone_.insert(AccountRoutes::kSamplePhone, sample.userId);
  for (const SampleMember& member : sampleMembers()) {
    accounts_.insert(member.userId, Account{member.userId, AccountRoutes::kSamplePassword, member.name, member.sex});
    userOfPhone_.insert(member.phone, member.userId);
  }
  // The empty password marks an account without a phone login, and no phone number is entered for
  // it; it is reached through the identity below.
  accounts_.insert(AccountRoutes::kPlatformUserId,
                   Account{AccountRoutes::kPlatformUserId, QString(), QStringLiteral("小拉"), QStringLiteral("男")});
  userOfIdentity_.insert(platformIdentity(AccountRoutes::kSamplePlatform, AccountRoutes::kSamplePlatformId),
                         AccountRoutes::kPlatformUserId);
  // The sample accounts log in with the categories their channels list.
  QList<QList<qint64>> samples;
  for (int group = 0; group < kFocusGroupCount; ++group) samples.append(CategoryTree::sampleIds(group));
  // Runs after all the inserts above, since it gives the groups to whatever accounts exist at this
  // point.
  for (const qint64 userId : accounts_.keys()) focus_.insert(userId, samples);
}

// The budget is shared through budget() and may outlive the store, so the portraits' charges are
// handed back here; otherwise their bytes would go on counting against the users.
AccountStore::~AccountStore() {
  for (auto& [userId, kept] : portraits_) budget_->giveBack(kept.charge);
}

// The pointer leads into accounts_ itself: use it only while the lock is held and before another
// account is inserted, which may move the entries.
AccountStore::Account* AccountStore::accountOf(qint64 userId) {
  const auto found = accounts_.find(userId);
  return found == accounts_.end() ? nullptr : &*found;
}

const AccountStore::Account* AccountStore::accountOf(qint64 userId) const {
  const auto found = accounts_.constFind(userId);
  return found == accounts_.cend() ? nullptr : &*found;
}

const QList<AccountStore::SampleMember>& AccountStore::sampleMembers() {
  // Phones and ids run together: 13800138001 is 1101, 13800138025 is 1125. The first six post in the community.
  static const QList<SampleMember> members = {
      {AccountRoutes::kSecondPhone, AccountRoutes::kSecondUserId, QStringLiteral("阿杰"), QStringLiteral("男")},
      {QStringLiteral("13800138002"), 1102, QStringLiteral("林小夕"), QStringLiteral("女")},
      {QStringLiteral("13800138003"), 1103, QStringLiteral("跑步的猫"), QStringLiteral("女")},
      {QStringLiteral("13800138004"), 1104, QStringLiteral("图书馆常客"), QStringLiteral("男")},
      {QStringLiteral("13800138005"), 1105, QStringLiteral("吉他少年"), QStringLiteral("男")},
      {QStringLiteral("13800138006"), 1106, QStringLiteral("社团管理员"), QStringLiteral("女")},
      {QStringLiteral("13800138007"), 1107, QStringLiteral("陈思远"), QStringLiteral("男")},
      {QStringLiteral("13800138008"), 1108, QStringLiteral("王雨桐"), QStringLiteral("女")},
      {QStringLiteral("13800138009"), 1109, QStringLiteral("张一鸣"), QStringLiteral("男")},
      {QStringLiteral("13800138010"), 1110, QStringLiteral("刘佳怡"), QStringLiteral("女")},
      {QStringLiteral("13800138011"), 1111, QStringLiteral("Kevin"), QStringLiteral("男")},
      {QStringLiteral("13800138012"), 1112, QStringLiteral("赵子涵"), QStringLiteral("女")},
      {QStringLiteral("13800138013"), 1113, QStringLiteral("周博文"), QStringLiteral("男")},
      {QStringLiteral("13800138014"), 1114, QStringLiteral("Lily"), QStringLiteral("女")},
      {QStringLiteral("13800138015"), 1115, QStringLiteral("孙浩然"), QStringLiteral("男")},
      {QStringLiteral("13800138016"), 1116, QStringLiteral("吴梦琪"), QStringLiteral("女")},
      {QStringLiteral("13800138017"), 1117, QStringLiteral("7号楼的胖虎"), QStringLiteral("男")},
      {QStringLiteral("13800138018"), 1118, QStringLiteral("郑晓峰"), QStringLiteral("男")},
      {QStringLiteral("13800138019"), 1119, QStringLiteral("何雨萱"), QStringLiteral("女")},
      {QStringLiteral("13800138020"), 1120, QStringLiteral("Momo"), QStringLiteral("女")},
      {QStringLiteral("13800138021"), 1121, QStringLiteral("黄俊杰"), QStringLiteral("男")},
      {QStringLiteral("13800138022"), 1122, QStringLiteral("许诺"), QStringLiteral("女")},
      {QStringLiteral("13800138023"), 1123, QStringLiteral("马天宇"), QStringLiteral("男")},
      {QStringLiteral("13800138024"), 1124, QStringLiteral("苏小暖"), QStringLiteral("女")},
      {QStringLiteral("13800138025"), 1125, QStringLiteral("唐骁"), QStringLiteral("男")},
  };
  return members;
}

// 32 random bytes, drawn as eight 32-bit words from the system's generator, become a token of 64
// hex digits. The user's other tokens are left alone; a caller that wants them ended calls
// revokeTokens first.
QString AccountStore::addToken(qint64 userId) const {
  QByteArray random(32, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
  const QString token = QString::fromLatin1(random.toHex());
  // Both maps change together: tokens_ answers whose a token is, and tokensOfUser_ lets
  // revokeTokens find a user's tokens without a search through everyone's.
  tokens_.insert(token, userId);
  tokensOfUser_[userId].append(token);
  return token;
}

QStringList AccountStore::revokeTokens(qint64 userId) const {
  // take() also removes the user's entry, so a second call finds nothing and returns an empty
  // list.
  const QStringList ended = tokensOfUser_.take(userId);
  for (const QString& token : ended) tokens_.remove(token);
  return ended;
}

void AccountStore::onTokensEnded(TokenEndingListener listener) {
  std::lock_guard lock(mutex_);
  listeners_.append(std::move(listener));
}

void AccountStore::onCardChanged(CardListener listener) {
  std::lock_guard lock(mutex_);
  cardListeners_.append(std::move(listener));
}

void AccountStore::tellCardChanged(qint64 userId) const {
  QList<CardListener> listeners;
  {
    // The list is copied under the lock and called without it: the mutex is not recursive, so a
    // listener that asked the store for a name or portrait would otherwise deadlock.
    std::lock_guard lock(mutex_);
    listeners = cardListeners_;
  }
  for (const auto& listener : listeners) listener(userId);
}

void AccountStore::tell(const TokenEnding& ending) const {
  QList<TokenEndingListener> listeners;
  {
    std::lock_guard lock(mutex_);
    listeners = listeners_;
  }
  for (const auto& listener : listeners) listener(ending);
}

AccountStore::TokenEnding AccountStore::replaceTokens(qint64 userId, const QString& presented) const {
  TokenEnding ending{userId, {}, {}, {}};
  // Has to be asked before revokeTokens, which removes the presented token along with the rest. A
  // token of another user, or one already ended, hands nothing over.
  const bool presentedOwn = !presented.isEmpty() && tokens_.value(presented) == userId;
  ending.ended = revokeTokens(userId);
  ending.handedOverTo = addToken(userId);
  if (presentedOwn) ending.handedOverFrom = presented;
  return ending;
}

QString AccountStore::logIn(qint64 userId, const QString& presented) const {
  TokenEnding ending;
  {
    std::lock_guard lock(mutex_);
    ending = replaceTokens(userId, presented);
  }
  // A first login ends no tokens, so there is nothing for the listeners to close.
  if (!ending.ended.isEmpty()) tell(ending);
  return ending.handedOverTo;
}

QString AccountStore::issueToken(qint64 userId) const {
  std::lock_guard lock(mutex_);
  return addToken(userId);
}

std::optional<qint64> AccountStore::userForToken(const QString& token) const {
  if (token.isEmpty()) return std::nullopt;
  std::lock_guard lock(mutex_);
  const auto found = tokens_.constFind(token);
  return found == tokens_.cend() ? std::nullopt : std::optional(*found);
}

bool AccountStore::acceptablePassword(const QString& password) {
  return password.length() >= kMinPasswordLength && password.length() <= kMaxPasswordLength;
}

// Returns a copy, so the caller can read it without the lock; later changes to the account do not
// show in it.
std::optional<AccountStore::Account> AccountStore::account(const QString& phone) const {
  std::lock_guard lock(mutex_);
  const auto userId = userOfPhone_.constFind(phone);
  const Account* found = userId == userOfPhone_.cend() ? nullptr : accountOf(*userId);
  return found ? std::optional(*found) : std::nullopt;
}

std::optional<AccountStore::Account> AccountStore::platformAccount(const QString& platform,
                                                                   const QString& platformUserId) {
  const bool known = std::find(std::begin(kPlatforms), std::end(kPlatforms), platform) != std::end(kPlatforms);
  if (!known || platformUserId.isEmpty() || platformUserId.size() > kMaxPlatformIdLength) return std::nullopt;
  const QString identity = platformIdentity(platform, platformUserId);
  std::lock_guard lock(mutex_);
  // Looked up before the account limit is checked, so known identities can still log in when the
  // set is full. The dereference relies on accounts never being removed: an identity is only
  // entered along with its account.
  if (const auto userId = userOfIdentity_.constFind(identity); userId != userOfIdentity_.cend())
    return *accountOf(*userId);
  if (accounts_.size() >= kMaxAccounts) return std::nullopt;
  const qint64 userId = takeUserId();
  const Account account{userId, QString(), QStringLiteral("新同学")};
  accounts_.insert(userId, account);
  userOfIdentity_.insert(identity, userId);
  collections_->startEmpty(userId);
  return account;
}

std::optional<AccountStore::Account> AccountStore::platformAccountOfToken(const QString& platformUserId,
                                                                          const QString& token) const {
  if (token.isEmpty() || platformUserId.isEmpty()) return std::nullopt;
  std::lock_guard lock(mutex_);
  const auto tokenUser = tokens_.constFind(token);
  if (tokenUser == tokens_.cend()) return std::nullopt;
  // The path names no platform: the token's account must be one whose identity has that id on its platform.
  for (const QString& platform : kPlatforms) {
    // The default of -1 stands for an identity nobody has; the usual default of 0 could be
    // mistaken for an id.
    if (userOfIdentity_.value(platformIdentity(platform, platformUserId), -1) == *tokenUser)
      return *accountOf(*tokenUser);
  }
  return std::nullopt;
}

QString AccountStore::platformIdentity(const QString& platform, const QString& platformUserId) {
  // None of the known platform names contains a newline, so the first one always ends the platform
  // part. The user "42" of "qq" and the user "42" of "wechat" get different keys.
  return platform + u'\n' + platformUserId;
}

qint64 AccountStore::takeUserId() {
  while (accounts_.contains(nextUserId_) || reservedUserIds_.contains(nextUserId_)) ++nextUserId_;
  // The counter moves past the id it returns, so none is handed out twice. With the counter at
  // 5000 and 5000 reserved, the new user gets 5001 and the counter stands at 5002.
  return nextUserId_++;
}

bool AccountStore::hasUser(qint64 userId) const {
  std::lock_guard lock(mutex_);
  return accountOf(userId);
}

std::optional<QString> AccountStore::nameOfUser(qint64 userId) const {
  std::lock_guard lock(mutex_);
  const Account* account = accountOf(userId);
  return account ? std::optional(account->name) : std::nullopt;
}

std::optional<qint64> AccountStore::add(const QString& phone, const QString& password, const QString& school) {
  static const QRegularExpression digits(QStringLiteral("^\\d{11}$"));
  if (!digits.match(phone).hasMatch() || !acceptablePassword(password) || school.size() > kMaxSchoolLength)
    return std::nullopt;
  std::lock_guard lock(mutex_);
  // Checked under the same lock as the inserts below, so two registrations of one number at the
  // same moment cannot both succeed.
  if (userOfPhone_.contains(phone) || accounts_.size() >= kMaxAccounts) return std::nullopt;
  const qint64 userId = takeUserId();
  Account account{userId, password, QStringLiteral("新同学")};
  // Replaces the default school even when empty; profileComplete then stays false until a school
  // is saved.
  account.school = school;
  account.profileSaved = false;
  accounts_.insert(userId, account);
  userOfPhone_.insert(phone, userId);
  collections_->startEmpty(userId);
  return userId;
}

void AccountStore::reserveUserIds(const QSet<qint64>& userIds) {
  std::lock_guard lock(mutex_);
  // Affects only ids handed out from now on, so reserve them before accounts are made: an id
  // already given to an account stays with it.
  reservedUserIds_.unite(userIds);
}

void AccountStore::setClock(Clock clock) {
  // The points get their copy first, because the clock is moved from below.
  points_->setClock(clock);
  std::lock_guard lock(mutex_);
  clock_ = std::move(clock);
}

void AccountStore::forgetExpiredCodes() {
  const double now = clock_();
  // The set is ordered by time, so the loop can stop at the first code still valid. A code sent at
  // 100 s is still kept at 700 s and goes once the clock is past that.
  while (!codeOrder_.empty() && now - codeOrder_.begin()->first > kResetSeconds) {
    codesSent_.remove(codeOrder_.begin()->second);
    codeOrder_.erase(codeOrder_.begin());
  }
}

bool AccountStore::codeSent(const QString& phone) {
  std::lock_guard lock(mutex_);
  if (!userOfPhone_.contains(phone)) return true;
  // Lapsed codes go first, so they do not take up places in the limit checked below.
  forgetExpiredCodes();
  const auto waiting = codesSent_.constFind(phone);
  // A resend must drop the old pair from codeOrder_. Left there, a pair from 100 s would lapse
  // after 700 s and remove the number's code from codesSent_, even if that was sent again at 500 s
  // and is good until 1100 s.
  if (waiting != codesSent_.cend()) codeOrder_.erase({*waiting, phone});
  else if (codesSent_.size() >= kResetsWaiting) return false;
  const double now = clock_();
  codesSent_.insert(phone, now);
  codeOrder_.insert({now, phone});
  return true;
}

bool AccountStore::resetPassword(const QString& phone, const QString& password) {
  // Checked before the code is used up, so after an unacceptable password the user can try again
  // with the same code.
  if (!acceptablePassword(password)) return false;
  TokenEnding ending;
  {
    std::lock_guard lock(mutex_);
    forgetExpiredCodes();
    const auto sent = codesSent_.constFind(phone);
    if (sent == codesSent_.cend()) return false;
    // Each code is taken once.
    codeOrder_.erase({*sent, phone});
    // Comes after the erase from codeOrder_, which still needs the time this entry holds.
    codesSent_.erase(sent);
    Account* found = accountOf(userOfPhone_.value(phone));
    if (!found) return false;
    found->password = password;
    ending.userId = found->userId;
    // No new token is made and handedOverTo stays empty: after a reset every device has to log in
    // again.
    ending.ended = revokeTokens(found->userId);
  }
  tell(ending);
  return true;
}

std::optional<QString> AccountStore::changePassword(qint64 userId, const QString& oldPassword,
                                                    const QString& newPassword, const QString& presented) {
  if (!acceptablePassword(newPassword)) return std::nullopt;
  TokenEnding ending;
  {
    std::lock_guard lock(mutex_);
    Account* account = accountOf(userId);
    // A platform identity's account has no password to change.
    if (!account || account->password.isEmpty() || account->password != oldPassword) return std::nullopt;
    account->password = newPassword;
    // A wrong old password has returned by now, so a failed attempt leaves the user's tokens as
    // they were.
    ending = replaceTokens(userId, presented);
  }
  tell(ending);
  return ending.handedOverTo;
}

bool AccountStore::setProfile(qint64 userId, const QString& name, const QString& sex, const QString& school,
                              qint64 schoolYear) {
  const bool kept = !name.isEmpty() && name.size() <= kMaxNameLength && (sex == u"男" || sex == u"女") &&
                    school.size() <= kMaxSchoolLength;
  if (!kept) return false;
  bool renamed = false;
  {
    std::lock_guard lock(mutex_);
    Account* account = accountOf(userId);
    if (!account) return false;
    renamed = name != account->name;
    // Only a changed name is tested, so an account that already holds such a name can still save
    // its other fields. The refusal comes before the first assignment, so nothing is half saved.
    if (renamed && ReservedNames::refuses(name)) return false;
    account->name = name;
    account->sex = sex;
    if (!school.isEmpty()) account->school = school;
    account->schoolYear = schoolYear;
    account->profileSaved = true;
  }
  if (renamed) tellCardChanged(userId);
  return true;
}

bool AccountStore::setPortrait(qint64 userId, const QByteArray& png) {
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    if (!accountOf(userId)) return false;
    // A save sends the picture shown again: the same one keeps its address, which others hold.
    const auto [found, added] = portraits_.try_emplace(userId);
    KeptPortrait& kept = found->second;
    changed = kept.portrait.png != png;
    if (changed && !budget_->replace(kept.charge, budgetKey(userId), png.size())) {
      if (added) portraits_.erase(found);
      return false;
    }
    // The counter is shared by all users and moves only once the budget has accepted the picture;
    // the first number is 1.
    if (changed) kept.portrait = Portrait{png, ++portraitsSet_};
    else if (added) portraits_.erase(found);
  }
  if (changed) tellCardChanged(userId);
  return true;
}

bool AccountStore::hasRoomForPortrait(qint64 userId, qint64 bytes) const {
  std::lock_guard lock(mutex_);
  const auto found = portraits_.find(userId);
  const qint64 kept = found == portraits_.end() ? 0 : budget_->bytesOf(found->second.charge);
  // Only the growth needs room: with 300 bytes kept, a portrait of 500 asks for 200 more. The
  // answer may be out of date once the lock is released, so setPortrait asks the budget again.
  return budget_->hasRoom(budgetKey(userId), bytes - kept);
}

bool AccountStore::profileComplete(qint64 userId) const {
  {
    std::lock_guard lock(mutex_);
    const Account* account = accountOf(userId);
    if (!account || !account->profileSaved || account->name.isEmpty() || account->sex.isEmpty() ||
        account->school.isEmpty() || account->schoolYear <= 0)
      return false;
    if (portraits_.count(userId)) return true;
  }
  // The sample users' portraits are read from disk: outside the lock.
  return SamplePortraits::all().contains(userId);
}

std::optional<AccountStore::Portrait> AccountStore::portrait(qint64 userId) const {
  std::lock_guard lock(mutex_);
  const auto found = portraits_.find(userId);
  return found == portraits_.end() ? std::nullopt : std::optional(found->second.portrait);
}

bool AccountStore::setBody(qint64 userId, qint64 height, qint64 weight) {
  // The bounds themselves are accepted, and both values are checked before either is stored.
  if (height < kMinHeight || height > kMaxHeight || weight < kMinWeight || weight > kMaxWeight) return false;
  std::lock_guard lock(mutex_);
  Account* account = accountOf(userId);
  if (!account) return false;
  account->height = height;
  account->weight = weight;
  return true;
}

void AccountStore::setFocus(qint64 userId, const QList<QList<qint64>>& groups) {
  std::lock_guard lock(mutex_);
  focus_.insert(userId, groups);
}

bool AccountStore::changeFocus(qint64 userId, qint64 group, qint64 thirdTypeId, bool subscribe) {
  if (group < 0 || group >= kFocusGroupCount) return false;
  std::lock_guard lock(mutex_);
  // Makes an entry for a user without one, so even an unsubscription counts as the first change
  // and focusGroup returns a list from then on.
  auto& groups = focus_[userId];
  while (groups.size() < kFocusGroupCount) groups.append(QList<qint64>());
  auto& ids = groups[group];
  // Removed first in either case, so an id appears at most once in its group and subscribing again
  // moves it to the end: 5 subscribed in 5, 7, 9 gives 7, 9, 5.
  ids.removeAll(thirdTypeId);
  if (subscribe) ids.append(thirdTypeId);
  return true;
}

QJsonArray AccountStore::focusList(qint64 userId) const {
  std::lock_guard lock(mutex_);
  QJsonArray list;
  // A user without an entry gives an empty array, not four empty groups.
  for (const auto& group : focus_.value(userId)) {
    QJsonArray entries;
    for (qint64 id : group) entries.append(QJsonObject{{"thirdTypeId", id}, {"isToped", 0}});
    list.append(entries);
  }
  return list;
}

std::optional<QList<qint64>> AccountStore::focusGroup(qint64 userId, int group) const {
  std::lock_guard lock(mutex_);
  const auto found = focus_.constFind(userId);
  if (found == focus_.cend()) return std::nullopt;
  // value() gives an empty list for an index the stored groups do not reach, as setFocus keeps
  // whatever number of groups it is given.
  return found->value(group);
}

bool AccountStore::subscribes(qint64 userId, qint64 thirdTypeId) const {
  std::lock_guard lock(mutex_);
  for (const auto& group : focus_.value(userId))
    if (group.contains(thirdTypeId)) return true;
  return false;
}

// 13800138025 gives 8025; a text shorter than four characters comes back whole.
QString AccountStore::confirmCode(const QString& phone) { return phone.right(4); }
