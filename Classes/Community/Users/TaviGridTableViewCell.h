#pragma once
// A table row laying out a line of equally sized item views and reporting taps on them, configured with a row
// class (items per line, row height) and an item-view class (its size and maker). Item views are the row's
// subviews tagged 99 + index. The gaps come from this row's own width and classes. A shorter reload hides the
// item views past its items; a tap on a hidden one does nothing. No screen places these rows yet.

#include "Community/Feeds/TaviGridTableViewCellOne.h"
#include "UIKit/UITableViewCell.h"

#include <QList>
#include <any>
#include <functional>

#include "UIKit/NSRange.h"

// What the row asks of its row class.
struct TaviGridRowClass {
  std::function<qint64()> countOfOneLine;
  std::function<double()> staticHeight;

  template <class Row>
  static TaviGridRowClass of() {
    return {[] { return Row::countOfOneLine(); }, [] { return Row::staticHeight(); }};
  }
};

// What the row asks of its item-view class.
struct TaviGridItemClass {
  std::function<CGSize()> staticSize;
  std::function<std::shared_ptr<TaviGridTableViewCellOne>(const CGRect& frame)> make;

  template <class Item>
  static TaviGridItemClass of() {
    return {[] { return Item::staticSize(); }, [](const CGRect& frame) { return std::make_shared<Item>(frame); }};
  }
};

class TaviGridTableViewCell : public UITableViewCell {
public:
  static constexpr qint64 kFirstItemTag = 99;

  explicit TaviGridTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                 const QString& reuseIdentifier = {});

  static quint64 getGridTableLineNumber(quint64 count, quint64 countOfOneLine);
  // The items of line `index`; a line past the end gives an empty range at the end.
  static NSRange getGridTableRangeForIndex(quint64 index, quint64 allCount, quint64 countOfOneLine);
  static double staticHeight() { return 0; }
  static qint64 countOfOneLine() { return 4; }

  void registerCellClasser(TaviGridRowClass rowClass, TaviGridItemClass itemClass);
  CGRect getRectForIndex(qint64 index) const;
  void reloadWithDataArray(const QList<std::any>& items);
  // Called with the tapped item; nothing here.
  virtual void handleTap(const std::any& item) {}

  const QList<std::any>& dataArray() const { return dataArray_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviGridTableViewCell"); }

private:
  bool isRegistered() const;
  void handleWithTap(qint64 tag);

  std::optional<TaviGridRowClass> rowClass_;
  std::optional<TaviGridItemClass> itemClass_;
  QList<std::any> dataArray_;
};
