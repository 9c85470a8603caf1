#pragma once
// A recommend page section header showing one break image, sized by the slot's ratio. Headers of 16:9 slots show
// the article's title over the picture and report a tap to the delegate with that slot's article (entry tag - 1
// of the break list); the page configures the same header again at every reload, and it keeps one recognizer.

#include "VLHomeAllData.h"
#include "VLHomeHeadViewDelegate.h"

#include "UIKit/UIView.h"

#include <memory>

class UIImageView;
class UILabel;
class UIGestureRecognizer;
class UITapGestureRecognizer;

class VLHomeHeadView : public UIView {
public:
  explicit VLHomeHeadView(const CGRect& frame);

  std::shared_ptr<UIImageView> sectionHeadImage() const { return sectionHeadImage_; }
  std::shared_ptr<UILabel> sectionHeadLabel() const { return sectionHeadLabel_; }
  const VLHomeArticleList& sectionHeadArray() const { return sectionHeadArray_; }
  std::weak_ptr<VLHomeHeadViewDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLHomeHeadViewDelegate> delegate) { delegate_ = std::move(delegate); }

  // Lays out and fills the header for `section` (1 to 7) from `model`; returns the header's new height.
  CGFloat setSectionImageWith(const VLHomeArticleModel& model, qint64 andSection,
                              const VLHomeArticleList& withBreakArray, UIView& withVLHomeHeadView);
  void headViewTapDo(const UIGestureRecognizer& recognizer);

  // UIView:
  QString className() const override { return QStringLiteral("VLHomeHeadView"); }

private:
  static CGFloat sideInset(qint64 section);

  std::shared_ptr<UIImageView> sectionHeadImage_;
  std::shared_ptr<UILabel> sectionHeadLabel_;
  VLHomeArticleList sectionHeadArray_;
  std::weak_ptr<VLHomeHeadViewDelegate> delegate_;
  std::shared_ptr<UITapGestureRecognizer> tap_;
};
