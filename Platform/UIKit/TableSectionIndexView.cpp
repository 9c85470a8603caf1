/*
 * Maps between titles and vertical positions for both drawing and touch, so a finger picks the
 * title drawn at its height. Titles share one row height and the stack is centred in the column.
 * Touches go through follow, which calls the handler only when the title differs from the last one
 * picked.
 */
#include "TableSectionIndexView.h"

#include "ColourEmoji.h"
#include "UIFont.h"
#include "UITouch.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTitleFontSize = 11;

UIFont titleFont() { return UIFont::systemFontOfSize(kTitleFontSize, UIFontWeight::Semibold); }
}  // namespace

TableSectionIndexView::TableSectionIndexView() : UIView(CGRect(0, 0, kWidth, 0)) { setOpaque(false); }

void TableSectionIndexView::setTitles(const QStringList& titles) {
  titles_ = titles;
  // An index into the old titles means nothing in the new ones.
  picked_.reset();
  setNeedsDisplay();
}

void TableSectionIndexView::setTitleColor(const QColor& color) {
  titleColor_ = color;
  setNeedsDisplay();
}

CGFloat TableSectionIndexView::rowHeight() const {
  if (titles_.isEmpty()) return 0;
  // A line height of 13.2 becomes 14, while 26 titles in a column 260 high get 10 each.
  return std::min<CGFloat>(std::ceil(titleFont().lineHeight()), bounds().height() / CGFloat(titles_.size()));
}

CGRect TableSectionIndexView::rectForTitleAtIndex(qint64 index) const {
  if (index < 0 || index >= titles_.size()) return {};
  const CGFloat row = rowHeight();
  const CGFloat top = (bounds().height() - row * CGFloat(titles_.size())) / 2;
  return CGRect(0, top + row * CGFloat(index), bounds().width(), row);
}

std::optional<qint64> TableSectionIndexView::titleIndexAtY(CGFloat y) const {
  if (titles_.isEmpty()) return std::nullopt;
  const CGFloat row = rowHeight();
  // Avoids dividing by zero in a column without height.
  if (row <= 0) return 0;
  const CGFloat top = rectForTitleAtIndex(0).top();
  // With the stack starting at 50 and rows of 14, y = 80 gives 2, and y = 20 gives -3, which is
  // held to 0.
  return std::clamp<qint64>(qint64(std::floor((y - top) / row)), 0, titles_.size() - 1);
}

void TableSectionIndexView::drawRect(QPainter& painter, const CGRect&) {
  painter.setFont(titleFont().toQFont());
  painter.setPen(titleColor_.isValid() ? titleColor_ : tintColor());
  for (qint64 i = 0; i < titles_.size(); ++i)
    ColourEmoji::drawText(painter, rectForTitleAtIndex(i), Qt::AlignCenter, titles_.at(i));
}

void TableSectionIndexView::follow(const UITouchList& touches) {
  if (touches.empty()) return;
  const auto index = titleIndexAtY(touches.front()->locationInView(this).y());
  if (!index || index == picked_) return;
  // Recorded before the handler runs, because setTitles called from it clears the pick, and that
  // must stand.
  picked_ = index;
  // The handler may reload the table, which hands this view new titles.
  auto keep = shared_from_this();
  if (pickHandler_) pickHandler_(*index);
}

void TableSectionIndexView::touchesBegan(const UITouchList& touches, UIEvent*) {
  picked_.reset();
  follow(touches);
}

void TableSectionIndexView::touchesMoved(const UITouchList& touches, UIEvent*) { follow(touches); }

void TableSectionIndexView::touchesEnded(const UITouchList&, UIEvent*) { picked_.reset(); }

void TableSectionIndexView::touchesCancelled(const UITouchList&, UIEvent*) { picked_.reset(); }
