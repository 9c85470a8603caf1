#pragma once
// The plain row of the community layer's simple lists: no selection highlight, white, with a thin grey line
// along its bottom edge.

#include "UIKit/UITableViewCell.h"

class TaviTableViewCell : public UITableViewCell {
public:
  explicit TaviTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                             const QString& reuseIdentifier = {});

  // UIView:
  void drawRect(QPainter& painter, const CGRect& rect) override;
  bool drawsContent() const override { return true; }
  QString className() const override { return QStringLiteral("TaviTableViewCell"); }
};
