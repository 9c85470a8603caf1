#pragma once
// The banner header of the category channel pages: a carousel with a category overlay on every banner (title and
// category name), dots at the right in the accent colour, turning every 5 s. Its owner receives the taps.

#include "VLColumnAllData.h"

#include "Other/BnrCycleScrollView.h"
#include "UIKit/UIView.h"

#include <memory>

class VLColumnScrollerView : public UIView {
public:
  // `andTableView` is the page that owns the header and is told of banner taps.
  VLColumnScrollerView(const CGRect& frame, std::weak_ptr<BnrCycleScrollViewDelegate> andTableView);

  std::shared_ptr<BnrCycleScrollView> scrollerView() const { return scrollerView_; }
  void setScrollerView(std::shared_ptr<BnrCycleScrollView> scrollerView) { scrollerView_ = std::move(scrollerView); }
  std::shared_ptr<qint64> style() const { return style_; }
  void setStyle(std::shared_ptr<qint64> style) { style_ = std::move(style); }

  // Shows the articles as banners: their images, titles and category names, in list order.
  void buildScrollerViewImagesWith(const VLColumnItemList& articles);

  // UIView:
  QString className() const override { return QStringLiteral("VLColumnScrollerView"); }

private:
  std::shared_ptr<BnrCycleScrollView> scrollerView_;
  std::shared_ptr<qint64> style_;
};
