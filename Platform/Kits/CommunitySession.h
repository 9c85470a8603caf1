#pragma once
// The community kit's session: who is logged in (uid and user), with which account, and what a login in progress
// keeps. One per process. The session survives a restart: the kit archives it with its posting settings in the
// sandbox, its token in the keychain.

#include "Foundation/NSError.h"
#include "Kits/CommunityAccount.h"
#include "Kits/CommunityFeed.h"
#include "Kits/CommunityFeedEntity.h"
#include "Kits/CommunityUnreadRecord.h"
#include "Kits/CommunityUser.h"

#include <QJsonObject>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

class UIViewController;

class CommunitySession {
public:
  static CommunitySession& sharedSession();

  CommunitySession(const CommunitySession&) = delete;
  CommunitySession& operator=(const CommunitySession&) = delete;

  // Empty without a community login.
  QString uid() const;
  bool isLoggedIn() const { return !uid().isEmpty(); }
  CommunityUserRef loggedInUser() const { return user_; }
  const std::optional<CommunityAccount>& currentAccount() const { return account_; }
  void setCurrentAccount(const std::optional<CommunityAccount>& account) { account_ = account; }
  const NSError& pendingLoginError() const { return pendingLoginError_; }
  void setPendingLoginError(const NSError& error) { pendingLoginError_ = error; }
  // The post that last failed to go out, offered to the next post editor; emptied by a logout or another login.
  CommunityFeedEntityRef draftFeed() const { return draftFeed_; }
  void setDraftFeed(const CommunityFeedEntityRef& feed) { draftFeed_ = feed; }
  // What the service told at login about posting (docs/CommunityService.md): the longest text a post may have,
  // whether a post shows its topics' names in its text, the user's account type and whether that user may post
  // announcements.
  qint32 maxFeedLength() const { return maxFeedLength_; }
  bool showTopicName() const { return showTopicName_; }
  int accountType() const { return accountType_; }
  bool mayPostAnnouncements() const { return mayPostAnnouncements_; }
  std::shared_ptr<UIViewController> beforeLoginController() const { return beforeLoginController_.lock(); }
  void setBeforeLoginController(const std::shared_ptr<UIViewController>& controller) {
    beforeLoginController_ = controller;
  }
  QString appKey() const { return appKey_; }
  // The unread counts of the signed-in user (all zero while nobody is): one record for the process, so a screen
  // may keep a reference to it.
  CommunityUnreadRecord& unreadRecord() { return unread_; }

  // Removes the uid's "TV_COMMUNITY" alias (through the message manager's hook), forgets the login, empties the
  // unread record and deletes the kit's stored data. A login still waiting for its answer is outdated by it.
  void logout();

private:
  friend class CommunityActions;
  friend class CommunityKit;
  friend class CommunityService;
  CommunitySession() = default;
  // What logout forgets, without outdating a login waiting for its answer: the service refused a session token that
  // such a login replaces.
  void endSession();

  CommunityUserRef user_;
  std::optional<CommunityAccount> account_;
  NSError pendingLoginError_;
  static constexpr qint32 kDefaultMaxFeedLength = 300;

  // Takes the posting settings of a login answer or of the archive; missing or malformed values leave the defaults.
  void takePostingSettings(const QJsonObject& settings);
  // The settings held, in the keys of a login answer, for the archive.
  QJsonObject postingSettings() const;

  CommunityFeedEntityRef draftFeed_;
  qint32 maxFeedLength_ = kDefaultMaxFeedLength;
  bool showTopicName_ = true;
  int accountType_ = 0;
  bool mayPostAnnouncements_ = false;
  std::weak_ptr<UIViewController> beforeLoginController_;
  QString appKey_;
  CommunityUnreadRecord unread_;
  QString sessionToken_;  // issued by the service at login; kept in the keychain
  // An archived session is taken at set-up from its file, and its token once the keychain may be read
  // (Keychain::whenReadable): until then work that sends the token waits for it.
  bool tokenPending_ = false;
  void whenTokenKnown(std::function<void()> work);
  // The archived token, or, when the keychain has none, no session.
  void takeArchivedToken();
  // Counts logins and logouts: an answer to a login that a later login or logout outdated keeps nothing.
  quint64 loginGeneration_ = 0;

  // The configuration request in flight (CommunityActions::fetchConfigData), the token it was asked with and
  // everyone waiting for it.
  struct ConfigRequest {
    QString token;
    QList<std::function<void(const QJsonObject& data, const NSError& error)>> waiters;
  };
  std::shared_ptr<ConfigRequest> configRequest_;
};
