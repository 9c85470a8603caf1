#pragma once
// The add tile at the end of the picked-image strip: a thin grey outline with a plus through its centre, on a
// clear background. Tapping it is the strip's business.

#include "UIKit/UIView.h"

class TaviActionPickerAddView : public UIView {
public:
  TaviActionPickerAddView();

  // UIView:
  QString className() const override { return QStringLiteral("TaviActionPickerAddView"); }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
};
