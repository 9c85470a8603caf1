#pragma once
// A section header of the "我" tab: the section's name ("资讯", "积累", "我的"; none for section 0) in light grey
// and a 1-point line along the bottom, laid out for the screen height.

#include "UIKit/UIView.h"

#include <memory>

class UILabel;

class VLZMyHeadView : public UIView {
public:
  VLZMyHeadView(const CGRect& frame, qint64 section);

  // The header text of a section, "" outside 1 to 3.
  static QString titleForSection(qint64 section);

  std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("VLZMyHeadView"); }

private:
  std::shared_ptr<UILabel> titleLabel_;
};
