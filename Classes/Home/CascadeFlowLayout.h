#pragma once
// A cascade of fixed-width columns: each item goes to the column whose bottom is highest up, its height scaled
// to the column width. Sections may have full-width headers and footers. Rectangle queries first test the
// union rectangles of groups of consecutive elements, so they cost about the elements near the rectangle.

#include "CascadeFlowLayoutDelegate.h"

#include "UIKit/UICollectionViewLayout.h"

#include <QHash>
#include <QString>
#include <vector>

inline const QString CascadeSectionHeader = QStringLiteral("VLColumnScrollerView");
inline const QString CascadeSectionFooter = QStringLiteral("CascadeSectionFooter");

class CascadeFlowLayout : public UICollectionViewLayout {
public:
  static constexpr qint64 kUnionSize = 20;

  CascadeFlowLayout() = default;

  qint64 columnCount() const { return columnCount_; }
  void setColumnCount(qint64 columnCount);
  double minimumColumnSpacing() const { return minimumColumnSpacing_; }
  void setMinimumColumnSpacing(double spacing);
  double minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
  void setMinimumInteritemSpacing(double spacing);
  double headerHeight() const { return headerHeight_; }
  void setHeaderHeight(double height);
  double footerHeight() const { return footerHeight_; }
  void setFooterHeight(double height);
  UIEdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(const UIEdgeInsets& inset);

  double itemWidth() const { return itemWidth_; }
  const std::vector<double>& columnHeights() const { return columnHeights_; }
  const std::vector<Attributes>& allItemAttributes() const { return allItemAttributes_; }
  const std::vector<CGRect>& unionRects() const { return unionRects_; }
  qint64 shortestColumnIndex() const;
  qint64 longestColumnIndex() const;

  // UICollectionViewLayout:
  void prepareLayout() override;
  CGSize collectionViewContentSize() override;
  std::vector<Attributes> layoutAttributesForElementsInRect(const CGRect& rect) override;
  Attributes layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) override;
  Attributes layoutAttributesForSupplementaryViewOfKind(const QString& elementKind,
                                                        const NSIndexPath& atIndexPath) override;
  bool shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) override;

private:
  template <typename T>
  void setSetting(T& setting, const T& value);
  // Adds a full-width header or footer at `top` and answers its bottom; a height of 0 or less adds nothing.
  double addSupplementary(const QString& kind, qint64 section, double top, double height, double width);
  void layOutItems(UICollectionView& collectionView, qint64 section);
  void buildUnionRects();

  qint64 columnCount_ = 2;
  double minimumColumnSpacing_ = 10;
  double minimumInteritemSpacing_ = 10;
  double headerHeight_ = 0;
  double footerHeight_ = 0;
  UIEdgeInsets sectionInset_;
  std::weak_ptr<CascadeFlowLayoutDelegate> delegate_;

  double itemWidth_ = 0;
  std::vector<double> columnHeights_;
  std::vector<std::vector<Attributes>> sectionItemAttributes_;
  std::vector<Attributes> allItemAttributes_;
  QHash<qint64, Attributes> headersAttribute_;
  QHash<qint64, Attributes> footersAttrubite_;
  std::vector<CGRect> unionRects_;
};
