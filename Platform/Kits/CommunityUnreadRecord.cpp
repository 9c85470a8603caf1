/*
 * Copies the notice, mention, comment and like counts of an answer into the record, raising
 * negative ones to zero: -3 becomes 0.
 */
#include "Kits/CommunityUnreadRecord.h"

#include "Foundation/JSON.h"

#include <algorithm>

namespace {

int unreadCount(const QJsonObject& counts, QStringView key) { return std::max(0, jsonInt(counts, key)); }

}  // namespace

void CommunityUnreadRecord::take(const QJsonObject& counts) {
  notices = unreadCount(counts, u"notice");
  mentions = unreadCount(counts, u"mention");
  comments = unreadCount(counts, u"comment");
  likes = unreadCount(counts, u"like");
}
