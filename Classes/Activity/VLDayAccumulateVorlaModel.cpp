/*
 * Turns the JSON reply into a plain value object through a table that pairs each JSON key with a
 * member. The caller gets its own copy and can keep it after the reply is gone.
 */
#include "VLDayAccumulateVorlaModel.h"

#include "Foundation/ModelMapping.h"

VLDayAccumulateVorlaModel VLDayAccumulateVorlaModel::fromReply(const QJsonObject& reply) {
  using M = VLDayAccumulateVorlaModel;
  // Built once, on the first call, and reused for later replies. The keys must match the server's
  // spelling; a new value needs both a member and a line here, or the member stays at its default
  // of 0.
  static const auto mapping = ModelMap<M>()
                                  .field("level", &M::level)
                                  .field("userCoin", &M::userCoin)
                                  .field("levelTopCoin", &M::levelTopCoin)
                                  .field("todayCoin", &M::todayCoin)
                                  .field("readArticleCoin", &M::readArticleCoin)
                                  .field("collectArticleCoin", &M::collectArticleCoin)
                                  .field("articleCommentCoin", &M::articleCommentCoin)
                                  .field("shareArticleCoin", &M::shareArticleCoin)
                                  .field("articlePraiseCoin", &M::articlePraiseCoin)
                                  .field("activityGongyipaoCoin", &M::activityGongyipaoCoin)
                                  .field("activityTopCoin", &M::activityTopCoin)
                                  .field("activityLaunchCardCoin", &M::activityLaunchCardCoin)
                                  .field("activityShareCoin", &M::activityShareCoin)
                                  .field("completeUserInfo", &M::completeUserInfo);
  return mapping.fromJson(reply);
}
