/*
 * Delivers notifications synchronously to registered blocks, with registering, removing and
 * posting expected on the main thread. Each registration gets its own token, which the returned
 * Subscription uses to remove exactly that one. Posting first collects the matches, then calls
 * them in the order they were added.
 */
#include "NotificationCenter.h"

#include "DebugCheck.h"

#include <QVarLengthArray>
#include <algorithm>

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

Subscription NotificationCenter::addObserverForName(const QString& name, const void* object, Block block) {
  return addObserver(nullptr, name, object, std::move(block));
}

Subscription NotificationCenter::addObserver(const void* observer, const QString& name, const void* object,
                                             Block block) {
  VL_DCHECK_MAIN_THREAD();
  const Token token = nextToken_++;
  // The block is shared so that a post in progress keeps it alive even if it removes its own
  // registration while running.
  registrations_.push_back({token, observer, name, object, std::make_shared<Block>(std::move(block))});
  // The center is held weakly, so a Subscription that outlives it does nothing.
  return Subscription([center = weakFactory_.weakPtr(), token] {
    if (center) center->removeRegistration(token);
  });
}

void NotificationCenter::removeRegistration(Token token) {
  VL_DCHECK_MAIN_THREAD();
  std::erase_if(registrations_, [token](const Registration& r) { return r.token == token; });
}

void NotificationCenter::removeObserver(const void* observer) {
  VL_DCHECK_MAIN_THREAD();
  // Registrations made through addObserverForName carry a null observer, so going on with null
  // would remove all of those at once.
  if (!observer) return;
  std::erase_if(registrations_, [observer](const Registration& r) { return r.observer == observer; });
}

void NotificationCenter::removeObserver(const void* observer, const QString& name, const void* object) {
  VL_DCHECK_MAIN_THREAD();
  std::erase_if(registrations_, [&](const Registration& r) {
    // An empty name or a null object matches anything, as it does when posting.
    return r.observer == observer && (name.isEmpty() || r.name == name) && (!object || r.object == object);
  });
}

void NotificationCenter::postNotification(const Notification& notification) {
  VL_DCHECK_MAIN_THREAD();
  // Observers may add or remove registrations while being told; a removed one is not told afterwards. A few
  // observers are the rule: their list stays off the heap.
  QVarLengthArray<std::pair<Token, std::shared_ptr<Block>>, 8> matching;
  for (const auto& r : registrations_) {
    const bool nameMatches = r.name.isEmpty() || r.name == notification.name;
    const bool objectMatches = !r.object || r.object == notification.object;
    if (nameMatches && objectMatches) matching.emplace_back(r.token, r.block);
  }
  for (const auto& [token, block] : matching) {
    // Looked up afresh before each call, since an earlier block may have removed this one.
    // Registrations added during the post are not in the collected list and first hear the next
    // one.
    const bool stillRegistered = std::any_of(registrations_.begin(), registrations_.end(),
                                             [t = token](const Registration& r) { return r.token == t; });
    if (stillRegistered) (*block)(notification);
  }
}

void NotificationCenter::postNotificationName(const QString& name, const void* object, const QVariantMap& userInfo) {
  postNotification({name, object, userInfo});
}

// Counts exact name matches, so observers registered with an empty name, who hear every name, are
// not included in the count for a particular one.
int NotificationCenter::observerCount(const QString& name) const {
  return int(std::count_if(registrations_.begin(), registrations_.end(),
                           [&](const Registration& r) { return r.name == name; }));
}

void NotificationCenter::removeAllObservers() { registrations_.clear(); }
