#pragma once
// One group of article summaries under one category in a channel list: keyed by third-level name or by
// second-level id, depending on the channel. Keyed-archivable; its articles are archived as the dictionaries
// they were read from, so that a group read back holds the same articles.

#include "VLColumnModel.h"

#include "Foundation/NSCoding.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>

class VLJudgeTwoSortIdModel : public NSCoding {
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

  // NSCoding:
  QString archiveClassName() const override { return QStringLiteral("VLJudgeTwoSortIdModel"); }
  void encodeWithCoder(KeyedArchiver& coder) const override;
  void initWithCoder(KeyedUnarchiver& coder) override;
};
