#pragma once
// One activity as the server describes it: the hub's cards and banner, and the detail page, share this record.
// Missing keys and nulls leave a member empty or zero. `cellHeight` is never sent: the detail page keeps the
// measured height of its introduction row there.

#include "Foundation/ModelMapping.h"

#include <QJsonObject>
#include <QString>

class VLVorlaAddMainModel {
public:
  static const ModelMap<VLVorlaAddMainModel>& map();

  qint64 activityID = 0;
  QString activityTitleImage;
  QString activityTitle;
  qint64 joinNumber = 0;
  qint64 hasJoined = 0;
  QString activityBanner;
  QString date;
  QString address;
  QString activityDescription;
  qint64 cellHeight = 0;
  qint64 insistDays = 0;
};
