#pragma once
// The banner header of the recommend channel and the points shop: one carousel in the home style (images only,
// centred dots with the current one in the accent colour, turning every 5 s), filled from article summaries.
// The owner given at creation receives the taps and maps the index to its own list.

#include "VLHomeAllData.h"

#include "Other/BnrCycleScrollView.h"
#include "UIKit/UIView.h"

#include <memory>

class VLHomeScrollerView : public UIView {
public:
  VLHomeScrollerView(const CGRect& frame, std::weak_ptr<BnrCycleScrollViewDelegate> andTableView);

  std::shared_ptr<BnrCycleScrollView> scrollerView() const { return scrollerView_; }

  // The carousel's pages become the articles' pictures, in list order; nothing accumulates between calls.
  void buildScrollerViewImagesWith(const VLHomeArticleList& articles);

  // UIView:
  QString className() const override { return QStringLiteral("VLHomeScrollerView"); }

private:
  std::shared_ptr<BnrCycleScrollView> scrollerView_;
};
