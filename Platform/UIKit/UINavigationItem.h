#pragma once
// What a navigation bar shows for one screen: the title or a title view, the left and right buttons and the
// back button the next screen shows. A bar that shows the item lays itself out again when the item changes.

#include <QString>
#include <memory>
#include <vector>

class UIBarButtonItem;
class UIView;

class UINavigationItem {
public:
  explicit UINavigationItem(const QString& title = {}) : title_(title) {}
  UINavigationItem(const UINavigationItem&) = delete;
  UINavigationItem& operator=(const UINavigationItem&) = delete;

  QString title() const { return title_; }
  void setTitle(const QString& title);
  std::shared_ptr<UIView> titleView() const { return titleView_; }
  void setTitleView(std::shared_ptr<UIView> view);

  // The back button that screens pushed above this one show; null: a default one with this item's title.
  std::shared_ptr<UIBarButtonItem> backBarButtonItem() const { return backBarButtonItem_; }
  void setBackBarButtonItem(std::shared_ptr<UIBarButtonItem> item);
  bool hidesBackButton() const { return hidesBackButton_; }
  void setHidesBackButton(bool hides, bool animated = false);
  bool leftItemsSupplementBackButton() const { return leftItemsSupplementBackButton_; }
  void setLeftItemsSupplementBackButton(bool supplements);

  std::shared_ptr<UIBarButtonItem> leftBarButtonItem() const;
  void setLeftBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated = false);
  std::shared_ptr<UIBarButtonItem> rightBarButtonItem() const;
  void setRightBarButtonItem(std::shared_ptr<UIBarButtonItem> item, bool animated = false);
  // Left items from the left edge inwards; right items from the right edge inwards.
  const std::vector<std::shared_ptr<UIBarButtonItem>>& leftBarButtonItems() const { return leftItems_; }
  void setLeftBarButtonItems(const std::vector<std::shared_ptr<UIBarButtonItem>>& items, bool animated = false);
  const std::vector<std::shared_ptr<UIBarButtonItem>>& rightBarButtonItems() const { return rightItems_; }
  void setRightBarButtonItems(const std::vector<std::shared_ptr<UIBarButtonItem>>& items, bool animated = false);

  // The bar showing the item, told of every change.
  void setOwningBar(const std::weak_ptr<UIView>& bar) { bar_ = bar; }
  std::shared_ptr<UIView> owningBar() const { return bar_.lock(); }

private:
  void changed();

  QString title_;
  std::shared_ptr<UIView> titleView_;
  std::shared_ptr<UIBarButtonItem> backBarButtonItem_;
  bool hidesBackButton_ = false;
  bool leftItemsSupplementBackButton_ = false;
  std::vector<std::shared_ptr<UIBarButtonItem>> leftItems_;
  std::vector<std::shared_ptr<UIBarButtonItem>> rightItems_;
  std::weak_ptr<UIView> bar_;
};
