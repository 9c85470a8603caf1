#pragma once
// The seven days of the check-in week in one row, each an eighth of the list's width; it is its own data source.
// Made through `make`, which wires it to itself.

#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewDataSource.h"

#include <QList>
#include <memory>

class VLVorlaMyActivityMiddleCollectionView : public UICollectionView, public UICollectionViewDataSource {
public:
  static constexpr qint64 kDayCount = 7;

  static std::shared_ptr<VLVorlaMyActivityMiddleCollectionView> make(const CGRect& frame);
  explicit VLVorlaMyActivityMiddleCollectionView(const CGRect& frame);

  const QList<double>& weekDaysArray() const { return weekDaysArray_; }
  // The screen sends reloadData afterwards.
  void setWeekDaysArray(const QList<double>& weeks) { weekDaysArray_ = weeks; }

  // UICollectionViewDataSource:
  qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) override { return kDayCount; }
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaMyActivityMiddleCollectionView"); }

private:
  QList<double> weekDaysArray_;
};
