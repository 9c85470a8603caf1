#pragma once
// The reply of GET "/activity/myActivity/<user>": the money donated in the user's name, the points earned in
// all activities and the activities joined, in the server's order. Absent values read as 0 or empty.

#include "Foundation/ModelMapping.h"

#include <QList>
#include <QString>

class VLVorlaAddMyActivityModel {
public:
  qint64 activityId = 0;
  QString activityName;
  // Shown as it comes.
  QString insistDays;
  qint64 hasLaunched = 0;
};

class VLVorlaAddMyActivityAllData {
public:
  static VLVorlaAddMyActivityAllData fromReply(const QJsonObject& reply);

  double moneyCount = 0;
  qint64 coin = 0;
  QList<VLVorlaAddMyActivityModel> activities;
};
