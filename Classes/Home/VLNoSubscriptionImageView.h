#pragma once
// The empty state of a category channel whose group the user subscribes nothing in: a picture and a short text
// pointing at the subscribe button in the top right corner. Built 160 x 200 for an item number 2 to 5; any other
// number gives an empty picture and label.

#include "UIKit/UIImageView.h"

#include <memory>

class UILabel;

class VLNoSubscriptionImageView : public UIImageView {
public:
  VLNoSubscriptionImageView(const CGRect& frame, qint64 withItemNumber);

  // The channel's text (also the picture's name); empty for other item numbers.
  static QString textForItemNumber(qint64 itemNumber);

  std::shared_ptr<UIImageView> noSubscriptionImageView() const { return noSubscriptionImageView_; }
  std::shared_ptr<UILabel> noSubscriptionLabel() const { return noSubscriptionLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLNoSubscriptionImageView"); }

private:
  std::shared_ptr<UIImageView> noSubscriptionImageView_;
  std::shared_ptr<UILabel> noSubscriptionLabel_;
};
