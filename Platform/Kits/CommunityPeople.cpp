/*
 * Sends the follow, report and share actions as POSTs, all through one local helper. The helper
 * checks the login and the target, then either has the service deliver a refusal or posts the
 * body. Both ways carry the same wrapped completion, which stores a successful answer's records
 * before the caller hears of it. No state is kept here between calls.
 */
#include "Kits/CommunityPeople.h"

#include "Foundation/JSON.h"
#include "Kits/CommunityError.h"
#include "Kits/CommunityIdentityMap.h"
#include "Kits/CommunityService.h"
#include "Kits/CommunitySession.h"

namespace {

using Answer = CommunityService::Answer;

// The answer's records go to the identity map before the caller hears it.
Answer storing(CommunityPeople::ErrorCompletion completion) {
  return [completion = std::move(completion)](const QJsonValue& data, const NSError& error) {
    if (error.isNull()) {
      const QJsonObject answer = jsonObject(data);
      // A key the answer lacks reads as an undefined value, so one wrapper serves all four routes.
      CommunityIdentityMap::user(answer.value(u"user"));
      CommunityIdentityMap::user(answer.value(u"me"));
      CommunityIdentityMap::topic(answer.value(u"topic"));
    }
    if (completion) completion(error);
  };
}

void send(bool hasTarget, const QString& route, const QJsonObject& body, CommunityPeople::ErrorCompletion completion) {
  NSError refusal;
  // The login is checked first: a logged-out caller with an empty target hears NotLoggedIn, not
  // BadRequest.
  if (!CommunitySession::sharedSession().isLoggedIn()) refusal = CommunityError::make(CommunityErrorCode::NotLoggedIn);
  else if (!hasTarget) refusal = CommunityError::make(CommunityErrorCode::BadRequest);
  if (!refusal.isNull()) return CommunityService::refuse(refusal, storing(std::move(completion)));
  CommunityService::post(route, body, storing(std::move(completion)));
}

}  // namespace

void CommunityPeople::followUser(const CommunityUserRef& user, bool follow, ErrorCompletion completion) {
  // The body is built before send can refuse, so a null user must still yield a uid. The empty
  // string is never posted, because hasTarget is then false.
  send(user && !user->uid.isEmpty(), QStringLiteral("/user/follow"),
       {{QStringLiteral("uid"), user ? user->uid : QString()}, {QStringLiteral("follow"), follow}},
       std::move(completion));
}

void CommunityPeople::spamUser(const CommunityUserRef& user, ErrorCompletion completion) {
  send(user && !user->uid.isEmpty(), QStringLiteral("/user/spam"),
       {{QStringLiteral("uid"), user ? user->uid : QString()}}, std::move(completion));
}

void CommunityPeople::followTopic(const CommunityTopicRef& topic, bool follow, ErrorCompletion completion) {
  send(topic && !topic->topicId.isEmpty(), QStringLiteral("/topic/follow"),
       {{QStringLiteral("topic_id"), topic ? topic->topicId : QString()}, {QStringLiteral("follow"), follow}},
       std::move(completion));
}

void CommunityPeople::shareStatistics(const QString& platform, const CommunityFeedRef& feed,
                                      ErrorCompletion completion) {
  // An empty platform counts as a missing target and is refused as BadRequest.
  send(feed && !feed->feedId.isEmpty() && !platform.isEmpty(), QStringLiteral("/feed/share"),
       {{QStringLiteral("feed_id"), feed ? feed->feedId : QString()}, {QStringLiteral("platform"), platform}},
       std::move(completion));
}
