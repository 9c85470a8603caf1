#pragma once
// The section index a table shows at its right edge while its data source gives index titles: a narrow column of
// the titles, stacked in the middle of the column, in the table's index colour (its tint when none is set) over its
// index background. A finger that lands on the column, or drags along it, picks the title level with it (the
// first or last one beyond the ends of the stack), and the table scrolls to that title's section. The table places
// the column over its visible part and keeps it above the rows and headers.

#include "UIView.h"

#include <QStringList>
#include <functional>
#include <optional>

class TableSectionIndexView : public UIView {
public:
  static constexpr CGFloat kWidth = 16;
  // Told the index of each title the finger reaches, once per title it passes.
  using PickHandler = std::function<void(qint64 index)>;

  TableSectionIndexView();

  const QStringList& titles() const { return titles_; }
  void setTitles(const QStringList& titles);
  // Null (invalid) draws in the tint colour.
  QColor titleColor() const { return titleColor_; }
  void setTitleColor(const QColor& color);
  void setPickHandler(PickHandler handler) { pickHandler_ = std::move(handler); }

  // Where a title is drawn, in the view's coordinates; null for an index out of range.
  CGRect rectForTitleAtIndex(qint64 index) const;
  // The title level with `y` (view coordinates), the nearest end beyond the stack; none without titles.
  std::optional<qint64> titleIndexAtY(CGFloat y) const;

  // UIView:
  QString className() const override { return QStringLiteral("TableSectionIndexView"); }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  // UIResponder:
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  void touchesMoved(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchList& touches, UIEvent* event) override;

private:
  // The height each title takes: a line of the index font, less when the column is too short for all of them.
  CGFloat rowHeight() const;
  void follow(const UITouchList& touches);

  QStringList titles_;
  QColor titleColor_;
  PickHandler pickHandler_;
  // The title the finger is on, so that a drag tells each title once.
  std::optional<qint64> picked_;
};
