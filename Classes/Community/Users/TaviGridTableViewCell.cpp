/*
 * Splits a flat list of items into grid lines and lays out one line as tagged subviews. The static
 * helpers are plain arithmetic on counts. The row itself needs registerCellClasser before
 * reloadWithDataArray, since sizes and new views come from the registered classes. Item views are
 * kept between reloads, and a tap finds its item in dataArray_ through the view's tag.
 */
#include "TaviGridTableViewCell.h"

#include "UIKit/NSRange.h"
#include "Foundation/WeakSelf.h"
#include "UIKit/UITapGestureRecognizer.h"

TaviGridTableViewCell::TaviGridTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  setSelectionStyle(UITableViewCellSelectionStyle::None);
}

quint64 TaviGridTableViewCell::getGridTableLineNumber(quint64 count, quint64 countOfOneLine) {
  if (countOfOneLine == 0) return count == 0 ? 0 : 1;
  // 9 items at 4 a line give 2 full lines and one for the remainder, so 3.
  return count / countOfOneLine + (count % countOfOneLine == 0 ? 0 : 1);
}

NSRange TaviGridTableViewCell::getGridTableRangeForIndex(quint64 index, quint64 allCount, quint64 countOfOneLine) {
  const quint64 location = index * countOfOneLine;
  if (location >= allCount) return {qsizetype(allCount), 0};
  const quint64 length = location + countOfOneLine < allCount ? countOfOneLine : allCount - location;
  return {qsizetype(location), qsizetype(length)};
}

void TaviGridTableViewCell::registerCellClasser(TaviGridRowClass rowClass, TaviGridItemClass itemClass) {
  rowClass_ = std::move(rowClass);
  itemClass_ = std::move(itemClass);
}

bool TaviGridTableViewCell::isRegistered() const { return rowClass_ && itemClass_; }

CGRect TaviGridTableViewCell::getRectForIndex(qint64 index) const {
  if (!isRegistered()) return {};
  const qint64 perLine = rowClass_->countOfOneLine();
  const CGSize item = itemClass_->staticSize();
  // Gaps are cut to whole points: four 60-wide items in a 320-wide row leave 80 for five gaps, 16
  // each, so item 1 starts at 92.
  const double horizontalGap = qint64((frame().width() - perLine * item.width()) / (perLine + 1));
  const double verticalGap = qint64((rowClass_->staticHeight() - item.height()) * 0.5);
  return {horizontalGap + index * (item.width() + horizontalGap), verticalGap, item.width(), item.height()};
}

void TaviGridTableViewCell::reloadWithDataArray(const QList<std::any>& items) {
  if (!isRegistered() || items.isEmpty()) return;
  dataArray_ = items;
  for (qint64 i = 0; i < items.size(); ++i) {
    // A view made earlier still has its tag and recogniser, so it is just refilled; adding a
    // second recogniser would report one tap twice.
    auto* existing = dynamic_cast<TaviGridTableViewCellOne*>(viewWithTag(kFirstItemTag + i));
    if (existing) {
      existing->setFrame(getRectForIndex(i));
      existing->setWithData(items.at(i));
      existing->setHidden(false);
      continue;
    }
    auto view = itemClass_->make(getRectForIndex(i));
    view->setWithData(items.at(i));
    view->setTag(kFirstItemTag + i);
    view->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        [weak = weakSelf(this), tag = kFirstItemTag + i](UIGestureRecognizer&) {
          if (auto self = weak.lock()) self->handleWithTap(tag);
        }));
    addSubview(view);
  }
  // Views of an earlier, longer reload show nothing now.
  for (qint64 i = items.size(); UIView* left = viewWithTag(kFirstItemTag + i); ++i) left->setHidden(true);
}

void TaviGridTableViewCell::handleWithTap(qint64 tag) {
  const qint64 index = tag - kFirstItemTag;
  if (index < 0 || index >= dataArray_.size()) return;
  handleTap(dataArray_.at(index));
}
