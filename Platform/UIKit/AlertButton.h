#pragma once
// A button of an alert or an action sheet: its title centred, blue, red when it destroys, bold when it cancels
// an alert. It tells its panel its index on touch up inside.

#include "UIControl.h"
#include "UIFont.h"

enum class AlertButtonKind { Default, Cancel, Destructive };

class AlertButton : public UIControl {
public:
  AlertButton(const QString& title, AlertButtonKind kind, qint64 index);

  QString title() const { return title_; }
  AlertButtonKind kind() const { return kind_; }
  qint64 index() const { return index_; }
  bool isBold() const { return bold_; }
  void setBold(bool bold);
  // Whether the title has room for all of its text between the margins.
  bool titleFits() const;

  // UIView:
  QString className() const override { return QStringLiteral("UIAlertButton"); }
  QString accessibilityText() const override { return title_; }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;

protected:
  // UIControl:
  void stateDidChange() override { setNeedsDisplay(); }

private:
  UIFont font() const;

  QString title_;
  AlertButtonKind kind_;
  qint64 index_;
  bool bold_ = false;
};
