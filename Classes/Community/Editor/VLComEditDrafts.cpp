/*
 * Keeps unsent editor drafts in one process-wide store, keyed by topic and tied to one user. keep
 * and take first compare the stored owner with the session's user and empty the store if they
 * differ, so a draft of user A is gone once B keeps or takes.
 */
#include "VLComEditDrafts.h"

#include "Foundation/NotificationCenter.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunitySession.h"

#include <QHash>

namespace {

struct Drafts {
  QString owner;
  QHash<QString, VLComEditDrafts::Draft> byTopic;
  Subscription logout;
};

Drafts& drafts() {
  static Drafts kept;
  return kept;
}

// Drafts of another user (or of nobody logged in) go before any use.
void forgetOtherUsers() {
  auto& kept = drafts();
  const QString uid = CommunitySession::sharedSession().uid();
  if (kept.owner == uid) return;
  kept.byTopic.clear();
  kept.owner = uid;
}

void watchLogout() {
  auto& kept = drafts();
  // One observer is enough for the store's lifetime; after clear drops it, the next keep registers
  // again.
  if (kept.logout.isActive()) return;
  kept.logout = NotificationCenter::defaultCenter().addObserverForName(
      CommunityKit::userLogoutSucceedNotification, nullptr, [](const Notification&) { drafts().byTopic.clear(); });
}

}  // namespace

void VLComEditDrafts::keep(const QString& topicId, const Draft& draft) {
  forgetOtherUsers();
  // An empty owner means nobody is logged in, and the draft is dropped.
  if (drafts().owner.isEmpty()) return;
  watchLogout();
  drafts().byTopic.insert(topicId, draft);
}

std::optional<VLComEditDrafts::Draft> VLComEditDrafts::take(const QString& topicId) {
  forgetOtherUsers();
  auto& kept = drafts().byTopic;
  const auto found = kept.find(topicId);
  if (found == kept.end()) return std::nullopt;
  // Copied before the erase, which invalidates the iterator.
  Draft draft = *found;
  kept.erase(found);
  return draft;
}

void VLComEditDrafts::clear() {
  drafts().byTopic.clear();
  drafts().owner.clear();
  drafts().logout.reset();
}
