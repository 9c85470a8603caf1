#pragma once
// The input bar's extension panel, shown in place of the keyboard: a grid of functions (an image over a title,
// four to a row). The kit fills "照片", "拍摄", "位置共享" and "语音通话" with their tags; an application removes
// or adds items. A tap tells `onSelect` the item's tag.

#include "UIKit/UIButton.h"
#include "UIKit/UIView.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class MessagingKitExtensionPanel : public UIView {
public:
  static constexpr CGFloat kHeight = 216;
  static constexpr int kColumns = 4;

  struct Item {
    QString title;
    QString imageName;
    int tag = 0;
  };

  explicit MessagingKitExtensionPanel(CGFloat width);

  const std::vector<Item>& items() const { return items_; }
  void insertItem(const Item& item, qint64 index);
  // An index outside the items changes nothing.
  void removeItemAtIndex(qint64 index);

  std::function<void(int tag)> onSelect;

  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("MessagingKitExtensionPanel"); }

private:
  void rebuild();

  std::vector<Item> items_;
  std::vector<std::shared_ptr<UIView>> tiles_;
};
