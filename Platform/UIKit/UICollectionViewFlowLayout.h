#pragma once
// The grid and strip layout: items flow in lines (rows when scrolling vertically, columns when horizontally),
// each line as full as the width allows with at least the inter-item spacing between items, lines the line
// spacing apart, within each section's inset, with an optional full-width header and footer per section. Sizes
// and spacings may come per item or section from a UICollectionViewDelegateFlowLayout.

#include "UICollectionViewLayout.h"

#include <map>

enum class UICollectionViewScrollDirection { Vertical, Horizontal };

class UICollectionViewFlowLayout : public UICollectionViewLayout {
public:
  UICollectionViewFlowLayout() = default;

  CGSize itemSize() const { return itemSize_; }
  void setItemSize(const CGSize& size);
  CGFloat minimumLineSpacing() const { return minimumLineSpacing_; }
  void setMinimumLineSpacing(CGFloat spacing);
  CGFloat minimumInteritemSpacing() const { return minimumInteritemSpacing_; }
  void setMinimumInteritemSpacing(CGFloat spacing);
  UIEdgeInsets sectionInset() const { return sectionInset_; }
  void setSectionInset(const UIEdgeInsets& inset);
  CGSize headerReferenceSize() const { return headerReferenceSize_; }
  void setHeaderReferenceSize(const CGSize& size);
  CGSize footerReferenceSize() const { return footerReferenceSize_; }
  void setFooterReferenceSize(const CGSize& size);
  UICollectionViewScrollDirection scrollDirection() const { return scrollDirection_; }
  void setScrollDirection(UICollectionViewScrollDirection direction);

  // UICollectionViewLayout:
  void prepareLayout() override;
  CGSize collectionViewContentSize() override { return contentSize_; }
  std::vector<Attributes> layoutAttributesForElementsInRect(const CGRect& rect) override;
  Attributes layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) override;
  Attributes layoutAttributesForSupplementaryViewOfKind(const QString& elementKind,
                                                        const NSIndexPath& atIndexPath) override;
  bool shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) override;

private:
  struct SectionMetrics {
    UIEdgeInsets inset;
    CGFloat lineSpacing;
    CGFloat interitemSpacing;
    CGSize header;
    CGSize footer;
  };
  SectionMetrics metricsForSection(qint64 section);
  CGSize sizeForItem(const NSIndexPath& indexPath);
  // Lays out one section starting at `origin` along the scrolling axis; returns where the next one starts.
  CGFloat layoutSection(qint64 section, CGFloat origin);

  CGSize itemSize_{50, 50};
  CGFloat minimumLineSpacing_ = 10;
  CGFloat minimumInteritemSpacing_ = 10;
  UIEdgeInsets sectionInset_;
  CGSize headerReferenceSize_;
  CGSize footerReferenceSize_;
  UICollectionViewScrollDirection scrollDirection_ = UICollectionViewScrollDirection::Vertical;

  CGSize contentSize_;
  CGSize preparedFor_;
  std::vector<std::vector<Attributes>> items_;
  std::map<qint64, Attributes> headers_;
  std::map<qint64, Attributes> footers_;
  // Every attribute, in the order made.
  std::vector<Attributes> all_;
};
