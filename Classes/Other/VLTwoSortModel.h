#pragma once
// A second-level category: one row of the built-in category tree, or, in a subscription list, the copy that
// collects the subscribed third-level nodes of that category.

#include "Foundation/NSCoding.h"

#include <QList>
#include <QString>
#include <memory>

class VLThreeSortModel;

class VLTwoSortModel : public NSCoding {
public:
  VLTwoSortModel() = default;
  VLTwoSortModel(const VLTwoSortModel&) = delete;
  VLTwoSortModel& operator=(const VLTwoSortModel&) = delete;

  QList<std::shared_ptr<VLThreeSortModel>> subArray;
  QString name;
  qint64 TypeTowID = 0;
  qint64 typeOneInteger = 0;
  // Six hex digits without "#"; empty for the news group.
  QString typeTwoColorStr;
  QString typeThreeColorStr;

  // NSCoding:
  QString archiveClassName() const override { return QStringLiteral("VLTwoSortModel"); }
  void encodeWithCoder(KeyedArchiver& coder) const override;
  void initWithCoder(KeyedUnarchiver& coder) override;
};
