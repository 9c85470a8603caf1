#pragma once
// The reply of GET "/user/accumulate/<user>": the user's level and points (counted in 步), today's points and
// today's count of each task. Absent values read 0.

#include <QJsonObject>

class VLDayAccumulateVorlaModel {
public:
  static VLDayAccumulateVorlaModel fromReply(const QJsonObject& reply);

  qint64 level = 0;
  qint64 userCoin = 0;
  qint64 levelTopCoin = 0;
  qint64 todayCoin = 0;
  qint64 readArticleCoin = 0;
  qint64 collectArticleCoin = 0;
  qint64 articleCommentCoin = 0;
  qint64 shareArticleCoin = 0;
  qint64 articlePraiseCoin = 0;
  qint64 activityGongyipaoCoin = 0;
  qint64 activityTopCoin = 0;
  qint64 activityLaunchCardCoin = 0;
  qint64 activityShareCoin = 0;
  qint64 completeUserInfo = 0;
};
