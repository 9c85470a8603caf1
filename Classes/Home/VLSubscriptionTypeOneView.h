#pragma once
// One group tab of the subscription screen: the group's name and two decoration pictures that the screen shows
// for the selected group only (both start transparent). Tags 1 to 4 are subject, ability, planning and interest;
// other tags get the colour alone. A tap tells the delegate the tag.

#include "VLSubscriptionTypeOneDelegate.h"

#include "UIKit/UIView.h"

#include <QColor>
#include <memory>

class UIImageView;
class UILabel;

class VLSubscriptionTypeOneView : public UIView {
public:
  explicit VLSubscriptionTypeOneView(const CGRect& frame);

  void setImageViewWithTag(qint64 tag, const QColor& andColor);

  std::weak_ptr<VLSubscriptionTypeOneDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<VLSubscriptionTypeOneDelegate> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<UILabel> typeOneNameLabel() const { return typeOneNameLabel_; }
  std::shared_ptr<UIImageView> topImageView() const { return topImageView_; }
  std::shared_ptr<UIImageView> bottomImageView() const { return bottomImageView_; }

  // The tap's action.
  void changeScrollViewOffset();

  // UIView:
  QString className() const override { return QStringLiteral("VLSubscriptionTypeOneView"); }

private:
  std::weak_ptr<VLSubscriptionTypeOneDelegate> delegate_;
  std::shared_ptr<UILabel> typeOneNameLabel_;
  std::shared_ptr<UIImageView> topImageView_;
  std::shared_ptr<UIImageView> bottomImageView_;
};
