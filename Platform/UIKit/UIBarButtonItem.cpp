/*
 * Backs a bar item with stored values and, on demand, a button that mirrors them. The setters for
 * title, image, enabled state, tint and text attributes store their value and then call changed(),
 * which copies the whole set into the button if one has been made. A tap travels back from that
 * button through performAction() to the item's action. Both barView() and performAction() need the
 * item to be owned by a shared_ptr.
 */
#include "UIBarButtonItem.h"

#include "Foundation/WeakSelf.h"

#include "BarButtonView.h"

namespace {

QString systemItemTitle(UIBarButtonSystemItem item) {
  switch (item) {
    case UIBarButtonSystemItem::Done: return QStringLiteral("完成");
    case UIBarButtonSystemItem::Cancel: return QStringLiteral("取消");
    case UIBarButtonSystemItem::Edit: return QStringLiteral("编辑");
    case UIBarButtonSystemItem::Save: return QStringLiteral("存储");
    case UIBarButtonSystemItem::Add: return QStringLiteral("+");
    case UIBarButtonSystemItem::Undo: return QStringLiteral("撤销");
    case UIBarButtonSystemItem::Redo: return QStringLiteral("重做");
    default: return {};
  }
}

}  // namespace

UIBarButtonItem::UIBarButtonItem(const QString& title, UIBarButtonItemStyle style, Action action)
    : title_(title), style_(style), action_(std::move(action)) {}

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style, Action action)
    : image_(std::move(image)), style_(style), action_(std::move(action)) {}

UIBarButtonItem::UIBarButtonItem(std::shared_ptr<UIView> customView) : customView_(std::move(customView)) {}

UIBarButtonItem::UIBarButtonItem(UIBarButtonSystemItem systemItem, Action action)
    : title_(systemItemTitle(systemItem)),
      style_(systemItem == UIBarButtonSystemItem::Done ? UIBarButtonItemStyle::Done : UIBarButtonItemStyle::Plain),
      systemItem_(systemItem),
      action_(std::move(action)) {}

UIBarButtonItem::~UIBarButtonItem() = default;

// Items built from a title, an image or a view leave systemItem_ empty, and an empty optional
// equals no value, so they are never spaces.
bool UIBarButtonItem::isSpace() const {
  return systemItem_ == UIBarButtonSystemItem::FixedSpace || systemItem_ == UIBarButtonSystemItem::FlexibleSpace;
}

void UIBarButtonItem::setTitle(const QString& title) {
  title_ = title;
  changed();
}

void UIBarButtonItem::setImage(std::shared_ptr<UIImage> image) {
  image_ = std::move(image);
  changed();
}

void UIBarButtonItem::setCustomView(std::shared_ptr<UIView> view) {
  customView_ = std::move(view);
  if (auto* bar = buttonView_ ? buttonView_->superview() : nullptr) bar->setNeedsLayout();
}

void UIBarButtonItem::setEnabled(bool enabled) {
  enabled_ = enabled;
  changed();
}

void UIBarButtonItem::setTintColor(const QColor& color) {
  tintColor_ = color;
  changed();
}

void UIBarButtonItem::setTitleTextAttributes(const UITextAttributes& attributes, UIControlState state) {
  titleTextAttributes_[unsigned(state)] = attributes;
  changed();
}

UITextAttributes UIBarButtonItem::titleTextAttributesForState(UIControlState state) const {
  auto it = titleTextAttributes_.find(unsigned(state));
  return it == titleTextAttributes_.end() ? UITextAttributes{} : it->second;
}

void UIBarButtonItem::performAction() {
  if (!enabled_ || !action_) return;
  // The action may drop the last outside reference to this item or replace action_. Holding the
  // item and running a copy of the action keeps both alive until the call returns.
  auto keep = shared_from_this();
  auto action = action_;
  action(*this);
}

std::shared_ptr<UIView> UIBarButtonItem::barView() {
  if (customView_) return customView_;
  if (!buttonView_) {
    auto button = std::make_shared<BarButtonView>();
    // The item owns the button and the button owns this closure, so a strong capture would form a
    // cycle that never frees either.
    const auto weak = weakSelf(this);
    button->setTapAction([weak] {
      if (auto item = weak.lock()) item->performAction();
    });
    // Stored before changed() runs, because changed() reads the member and returns early while it
    // is null.
    buttonView_ = button;
    changed();
  }
  return buttonView_;
}

void UIBarButtonItem::changed() {
  // Null until barView() has made the button. Values set before then are not lost, since barView()
  // calls changed() once to push them all.
  auto button = std::dynamic_pointer_cast<BarButtonView>(buttonView_);
  if (!button) return;
  button->setTitle(title_);
  button->setImage(image_);
  button->setEnabled(enabled_);
  button->setBold(style_ == UIBarButtonItemStyle::Done);
  button->setTitleTextAttributes(titleTextAttributesForState(UIControlState::Normal));
  if (tintColor_.isValid()) button->setTintColor(tintColor_);
  if (auto* bar = button->superview()) bar->setNeedsLayout();
}
