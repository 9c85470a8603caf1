#pragma once
// The closing footer of the recommend page: a view as wide as the frame given and 40 high, holding the text
// centred in at most two lines in the middle three fifths of the width.

#include "UIKit/UIView.h"

#include <memory>

class UILabel;

class VLHomeFooterView : public UIView {
public:
  static constexpr CGFloat kHeight = 40;

  VLHomeFooterView(const CGRect& frame, const QString& withText);

  std::shared_ptr<UILabel> loadMoreText() const { return loadMoreText_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLHomeFooterView"); }

private:
  std::shared_ptr<UILabel> loadMoreText_;
};
