#pragma once
// A row of equal items that shows which page is current and marks pages with unread entries: titled items,
// pictured items (the picture shows on the current item only) or, in dot mode, filled circles. The current item
// takes selectedColor, the others unselectedColor; an item whose index is in indexesOfNotices shows a red dot,
// the current one included. A tap on an item makes it current and calls didSelectedAtIndexBlock; without that
// block a tap changes nothing. Setting the page or a colour reloads every item; setting the notice list does not.

#include "UIKit/UIView.h"

#include <functional>

class TaviPageNumberView;
class UIImage;
class UIImageView;

class TaviPageControlView : public UIView {
public:
  using DidSelectedAtIndexBlock = std::function<void(qint64 index)>;

  static constexpr int kDotItems = 0;
  static constexpr int kTitledItems = 1;

  explicit TaviPageControlView(const CGRect& frame);
  static std::shared_ptr<TaviPageControlView> initWithFrame(const CGRect& frame, const QStringList& itemTitles,
                                                            qint64 currentPage);
  static std::shared_ptr<TaviPageControlView> initWithFrame(const CGRect& frame,
                                                            const QList<std::shared_ptr<UIImage>>& itemImages,
                                                            qint64 currentPage);
  static std::shared_ptr<TaviPageControlView> initWithFrame(const CGRect& frame, qint64 totalPages,
                                                            qint64 currentPage);

  void setItemTitles(const QStringList& titles);
  void setItemImages(const QList<std::shared_ptr<UIImage>>& images);
  void resetPagesWithTotalPages(qint64 totalPages);
  // Only 0 <= page < the number of items is taken; then every item reloads.
  void setCurrentPage(qint64 page);
  void setSelectedColor(const QColor& color);
  void setUnselectedColor(const QColor& color);
  // The caller reloads.
  void setIndexesOfNotices(const QList<qint64>& indexes) { indexesOfNotices_ = indexes; }
  void setDidSelectedAtIndexBlock(DidSelectedAtIndexBlock block) { didSelectedAtIndexBlock_ = std::move(block); }
  void reloadPages();

  qint64 currentPage() const { return currentPage_; }
  qint64 totalPages() const { return totalPages_; }
  QColor selectedColor() const { return selectedColor_; }
  QColor unselectedColor() const { return unselectedColor_; }
  const QList<qint64>& indexesOfNotices() const { return indexesOfNotices_; }
  int pageControlItemType() const { return pageControlItemType_; }
  const QList<std::shared_ptr<TaviPageNumberView>>& pageNumArray() const { return pageNumArray_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviPageControlView"); }

private:
  // Gives item i the frame of an equal share of the width, making it when missing; drops items from n on.
  void layoutItems(qint64 n, const std::function<void(TaviPageNumberView& item, qint64 i)>& fill);
  void removeItemsFrom(qint64 n);
  std::shared_ptr<TaviPageNumberView> makeItem(const CGRect& frame);
  void selectItem(qint64 index);

  qint64 currentPage_ = 0;
  qint64 totalPages_ = 0;
  QColor selectedColor_;
  QColor unselectedColor_;
  QList<qint64> indexesOfNotices_;
  int pageControlItemType_ = kTitledItems;
  DidSelectedAtIndexBlock didSelectedAtIndexBlock_;
  QList<std::shared_ptr<TaviPageNumberView>> pageNumArray_;
  std::shared_ptr<UIImageView> backgroundImageView_;
};
