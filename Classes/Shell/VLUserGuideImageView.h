#pragma once
// One page of the first-use picture guide: a full-screen picture. Pages 1 to 3 carry a tap area in their lower
// middle that asks the delegate to turn to the next page; the last page has none. The picture is read when the
// guide first brings the page near the screen (`loadPicture`): four decoded screens would double the first
// launch's memory.

#include "Shell/VLUserGuideViewImageViewDelegate.h"
#include "UIKit/UIImageView.h"

#include <memory>

class VLUserGuideImageView : public UIImageView {
public:
  // The page with tag `tag` (1 to 4) that shows the named bundle picture once loaded.
  VLUserGuideImageView(const CGRect& frame, qint64 tag, const QString& imageString);

  // Reads the picture into the page; later calls keep it.
  void loadPicture();

  std::weak_ptr<VLUserGuideViewImageViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLUserGuideViewImageViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<UIView> downTapView() const { return downTapView_; }

  // The tap on the lower middle: the delegate turns the page.
  void pageTurn();

  // UIView:
  QString className() const override { return QStringLiteral("VLUserGuideImageView"); }

private:
  static constexpr qint64 kLastPage = 4;

  QString imageString_;
  std::weak_ptr<VLUserGuideViewImageViewDelegate> delegate_;
  std::shared_ptr<UIView> downTapView_;
};
