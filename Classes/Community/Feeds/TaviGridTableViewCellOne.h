#pragma once
// The base of a grid row of the user pages: it keeps the object it shows and has no size or layout of its own;
// subclasses give both.

#include "UIKit/UIView.h"

#include <any>

class TaviGridTableViewCellOne : public UIView {
public:
  using UIView::UIView;

  static CGSize staticSize() { return CGSizeZero; }
  void setWithData(std::any data);
  const std::any& data() const { return data_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviGridTableViewCellOne"); }

private:
  std::any data_;
};
