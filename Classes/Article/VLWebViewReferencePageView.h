/*
 * Holds the three views of a row and hands them out for filling; it keeps no article data and
 * reports no taps.
 */
#pragma once
// One related-article row under an article (95 high): the picture, a two-line title and the date.

#include "UIKit/UIView.h"

#include <memory>

class UIImageView;
class UILabel;
class UITopLable;

class VLWebViewReferencePageView : public UIView {
public:
  // The picture's top margin of 10, its height of 75 and 10 below it. The constructor doesn't
  // apply this height, so the caller's frame must.
  static constexpr CGFloat kHeight = 95;

  explicit VLWebViewReferencePageView(const CGRect& frame);

  std::shared_ptr<UIImageView> referencePageImageView() const { return referencePageImageView_; }
  std::shared_ptr<UITopLable> referencePageLabel() const { return referencePageLabel_; }
  std::shared_ptr<UILabel> referencePageTimeLabel() const { return referencePageTimeLabel_; }

  QString className() const override { return QStringLiteral("VLWebViewReferencePageView"); }

private:
  std::shared_ptr<UIImageView> referencePageImageView_;
  std::shared_ptr<UITopLable> referencePageLabel_;
  std::shared_ptr<UILabel> referencePageTimeLabel_;
};
