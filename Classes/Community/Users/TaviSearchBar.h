#pragma once
// A framed search field: no background of its own, the community picture "search_frame" drawn over its bounds
// under the field. hidenKeyBoard gives up the keyboard.

#include "UIKit/UISearchBar.h"

class TaviSearchBar : public UISearchBar {
public:
  explicit TaviSearchBar(const CGRect& frame = {});

  void hidenKeyBoard();

  // UIView:
  QString className() const override { return QStringLiteral("TaviSearchBar"); }
  void drawRect(QPainter& painter, const CGRect& rect) override;
};
