#pragma once
// One item of TaviPageControlView: a picture shown only while the item is current, a centred title, and a small
// red unread dot at its top-right corner, hidden until the control shows it. In dot mode (itemType 0) the item
// draws a filled circle in itemColor; any other type draws nothing of its own. A tap anywhere on the item calls
// clickOnItem with its index.

#include "UIKit/UIView.h"

#include <functional>

class UIImageView;
class UILabel;

class TaviPageNumberView : public UIView {
public:
  using ClickOnItem = std::function<void(qint64 index)>;

  static constexpr double kItemOffset = 0;
  static constexpr double kNoticeWidth = 8.6;

  explicit TaviPageNumberView(const CGRect& frame);

  qint64 index() const { return index_; }
  void setIndex(qint64 index) { index_ = index; }
  int itemType() const { return itemType_; }
  void setItemType(int type);
  QColor itemColor() const { return itemColor_; }
  void setItemColor(const QColor& color);
  const std::shared_ptr<UIImageView>& itemImageView() const { return itemImageView_; }
  const std::shared_ptr<UILabel>& itemLabel() const { return itemLabel_; }
  const std::shared_ptr<UIImageView>& itemNoticeImageView() const { return itemNoticeImageView_; }
  void setClickOnItem(ClickOnItem block) { clickOnItem_ = std::move(block); }

  // Lays the picture, title and dot out again for the current size.
  void reloadItems();

  // UIView:
  void drawRect(QPainter& painter, const CGRect& rect) override;
  bool drawsContent() const override { return true; }
  QString className() const override { return QStringLiteral("TaviPageNumberView"); }

private:
  void tapped();

  qint64 index_ = 0;
  int itemType_ = 0;
  QColor itemColor_;
  std::shared_ptr<UIImageView> itemImageView_;
  std::shared_ptr<UILabel> itemLabel_;
  std::shared_ptr<UIImageView> itemNoticeImageView_;
  ClickOnItem clickOnItem_;
};
