#pragma once
// A row of rolling digit badges showing a non-negative number. Badge 0, the leftmost, shows the units digit and
// badge i the i-th digit counted from the units; a caller that wants the usual reading passes the number with
// its digits reversed. A new value rolls each changed digit upward: from the shown digit (animation type 1) or
// from 0 (type 0); other types change nothing.

#include "VLVorlaMyActivityScrollDigitView.h"

#include "Other/VLFontScale.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIView.h"

#include <QColor>
#include <memory>
#include <optional>
#include <vector>

class VorlaMyActivityScrollNumView : public UIView {
public:
  explicit VorlaMyActivityScrollNumView(const CGRect& frame = {});

  // Builds the badges; called once, after the properties are set.
  void didConfigFinish();
  void setNumber(qint32 number, qint32 animationType, double animationTime);

  static qint32 digitFromNum(qint32 number, qint32 index);
  qint32 digitIndex(qint32 index) const { return digitFromNum(numberValue_, index); }

  qint32 numberCount = 1;
  double spaceBetweenDigitWidth = 10.0;
  UIFont digitFont = UIFont::systemFontOfSize(VLFontScale::kMediumTitle);
  std::optional<QColor> digitColor;

  qint32 numberValue() const { return numberValue_; }
  const std::vector<std::shared_ptr<VLVorlaMyActivityScrollDigitView>>& numberViews() const { return numberViews_; }

  QString className() const override { return QStringLiteral("VorlaMyActivityScrollNumView"); }

private:
  qint32 numberValue_ = 0;
  std::vector<std::shared_ptr<VLVorlaMyActivityScrollDigitView>> numberViews_;
};
