#pragma once
// The view a table shows for a section header or footer given as a title, and the base for reusable custom
// header views (registerClassForHeaderFooterView). Plain tables draw the title on a light grey band, grouped
// tables in small grey text above or below the section.

#include "UIView.h"

#include <QString>

class UITableViewHeaderFooterView : public UIView {
public:
  explicit UITableViewHeaderFooterView(const QString& reuseIdentifier = {});

  QString reuseIdentifier() const { return reuseIdentifier_; }
  QString title() const { return title_; }
  void setTitle(const QString& title);
  void setGroupedStyle(bool grouped);
  virtual void prepareForReuse() {}

  // UIView:
  void drawRect(QPainter& painter, const CGRect& rect) override;
  bool drawsContent() const override { return true; }
  QString accessibilityText() const override { return title_; }
  QString className() const override { return QStringLiteral("UITableViewHeaderFooterView"); }

private:
  QString reuseIdentifier_;
  QString title_;
  bool grouped_ = false;
};
