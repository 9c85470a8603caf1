#pragma once
// A row of the location picker: a place's name above its address, or, for the first row, "不显示位置" in blue,
// centred, without an address line.

#include "Community/Feeds/TaviTableViewCell.h"

#include "Kits/CommunityLocation.h"

class UILabel;

class TaviLocationTableViewCell : public TaviTableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("LocationTableViewCell");
  static constexpr double kRowHeight = 60;
  static inline const QString kNoLocationText = QStringLiteral("不显示位置");

  explicit TaviLocationTableViewCell(const QString& reuseIdentifier = kReuseIdentifier);

  void reloadFromLocationModel(const CommunityLocation& place);
  void showNoLocation();
  std::shared_ptr<UILabel> locationName() const { return locationName_; }
  std::shared_ptr<UILabel> locationDetail() const { return locationDetail_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviLocationTableViewCell"); }

private:
  std::shared_ptr<UILabel> locationName_;
  std::shared_ptr<UILabel> locationDetail_;
};
