#pragma once
// One group of article summaries under one category in a channel list: keyed by third-level name or by
// second-level id, depending on the channel.

#include "VLColumnModel.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

class VLJudgeTwoSortIdModel {
public:
  VLJudgeTwoSortIdModel() = default;
  VLJudgeTwoSortIdModel(const VLJudgeTwoSortIdModel&) = delete;
  VLJudgeTwoSortIdModel& operator=(const VLJudgeTwoSortIdModel&) = delete;

  qint64 ID = 0;
  QList<std::shared_ptr<VLColumnModel>> subArticleArray;
  QVariantMap imageDic;
  QString thirdTypeName;
  QList<QString> sameThirdNameArray;
  bool whetherToTop = false;
  // The group's position in its list.
  qint64 thirdTypeId = 0;
};
