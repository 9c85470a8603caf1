/*
 * Holds the one session of the process and the ways it ends. A logout first outdates any login in
 * progress, then clears everything through endSession; a refused token calls endSession alone.
 * While an archived session still lacks its token, whenTokenKnown holds work back, until
 * takeArchivedToken takes the token or drops the login.
 */
#include "Kits/CommunitySession.h"

#include "Kits/CommunityCache.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunitySessionArchive.h"

#include "Device/Keychain.h"
#include "Foundation/SystemLog.h"

#include <limits>
#include <utility>

CommunitySession& CommunitySession::sharedSession() {
  static CommunitySession session;
  return session;
}

QString CommunitySession::uid() const { return user_ ? user_->uid : QString(); }

void CommunitySession::logout() {
  ++loginGeneration_;
  endSession();
}

void CommunitySession::endSession() {
  // The alias is unbound by uid, so this must happen before the user is forgotten.
  if (user_) CommunityKit::unbindPushAlias(user_->uid);
  user_.reset();
  account_.reset();
  pendingLoginError_ = {};
  draftFeed_.reset();
  unread_.clear();
  // Empty settings put every posting setting back to its default.
  takePostingSettings({});
  sessionToken_.clear();
  // With the flag down, a later takeArchivedToken returns at once and cannot revive the ended
  // session.
  tokenPending_ = false;
  CommunitySessionArchive::remove();
  CommunityCache::removeAll();
}

void CommunitySession::takePostingSettings(const QJsonObject& settings) {
  const QJsonValue maximum = settings.value(u"max_feed_length");
  const double length = maximum.toDouble(-1);
  // The range is checked before the cast, since converting a double that does not fit is
  // undefined. So 140.9 gives 140, while 0, 3000000000 or a string gives 300.
  maxFeedLength_ = maximum.isDouble() && length >= 1 && length <= std::numeric_limits<qint32>::max()
                       ? static_cast<qint32>(length)
                       : kDefaultMaxFeedLength;
  showTopicName_ = settings.value(u"show_topic_name").toBool(true);
  accountType_ = settings.value(u"account_type").toInt(0);
  mayPostAnnouncements_ = settings.value(u"bulletin_permission").toBool(false);
}

QJsonObject CommunitySession::postingSettings() const {
  return {{QStringLiteral("max_feed_length"), maxFeedLength_},
          {QStringLiteral("show_topic_name"), showTopicName_},
          {QStringLiteral("account_type"), accountType_},
          {QStringLiteral("bulletin_permission"), mayPostAnnouncements_}};
}

void CommunitySession::whenTokenKnown(std::function<void()> work) {
  if (tokenPending_) Keychain::whenReadable(std::move(work));
  else work();
}

void CommunitySession::takeArchivedToken() {
  // A login or logout since set-up decided the session already.
  if (!std::exchange(tokenPending_, false)) return;
  if (const auto token = CommunitySessionArchive::loadToken()) {
    sessionToken_ = *token;
    return;
  }
  NSLog(QStringLiteral("Community: the archived session cannot be read; logged out"));
  user_.reset();
  account_.reset();
  takePostingSettings({});
}
