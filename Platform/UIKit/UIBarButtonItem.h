#pragma once
// A button of a navigation bar: a title, an image or a custom view, with an action. The bar shows the custom view
// as it is, and a BarButtonView for a title or an image.

#include "UIControl.h"
#include "UITextAttributes.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

class UIImage;
class UIView;

enum class UIBarButtonItemStyle { Plain, Bordered, Done };
enum class UIBarButtonSystemItem {
  Done,
  Cancel,
  Edit,
  Save,
  Add,
  FlexibleSpace,
  FixedSpace,
  Compose,
  Reply,
  Action,
  Organize,
  Bookmarks,
  Search,
  Refresh,
  Stop,
  Camera,
  Trash,
  Play,
  Pause,
  Rewind,
  FastForward,
  Undo,
  Redo
};

class UIBarButtonItem : public std::enable_shared_from_this<UIBarButtonItem> {
public:
  using Action = std::function<void(UIBarButtonItem& sender)>;

  UIBarButtonItem(const QString& title, UIBarButtonItemStyle style, Action action);
  UIBarButtonItem(std::shared_ptr<UIImage> image, UIBarButtonItemStyle style, Action action);
  explicit UIBarButtonItem(std::shared_ptr<UIView> customView);
  UIBarButtonItem(UIBarButtonSystemItem systemItem, Action action);
  UIBarButtonItem(const UIBarButtonItem&) = delete;
  UIBarButtonItem& operator=(const UIBarButtonItem&) = delete;
  ~UIBarButtonItem();

  QString title() const { return title_; }
  void setTitle(const QString& title);
  std::shared_ptr<UIImage> image() const { return image_; }
  void setImage(std::shared_ptr<UIImage> image);
  std::shared_ptr<UIView> customView() const { return customView_; }
  void setCustomView(std::shared_ptr<UIView> view);
  UIBarButtonItemStyle style() const { return style_; }
  void setStyle(UIBarButtonItemStyle style) { style_ = style; }
  std::optional<UIBarButtonSystemItem> systemItem() const { return systemItem_; }
  bool isSpace() const;
  // Fixed spaces and custom views: 0 means their own width.
  CGFloat width() const { return width_; }
  void setWidth(CGFloat width) { width_ = width; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  qint64 tag() const { return tag_; }
  void setTag(qint64 tag) { tag_ = tag; }
  // Invalid: the bar's tint.
  QColor tintColor() const { return tintColor_; }
  void setTintColor(const QColor& color);
  void setTitleTextAttributes(const UITextAttributes& attributes, UIControlState state);
  UITextAttributes titleTextAttributesForState(UIControlState state) const;

  Action action() const { return action_; }
  void setAction(Action action) { action_ = std::move(action); }
  // What a tap on the item's button does.
  void performAction();

  // The view a bar shows for this item: the custom view, or the item's own button, made on first use.
  std::shared_ptr<UIView> barView();

private:
  void changed();

  QString title_;
  std::shared_ptr<UIImage> image_;
  std::shared_ptr<UIView> customView_;
  std::shared_ptr<UIView> buttonView_;
  UIBarButtonItemStyle style_ = UIBarButtonItemStyle::Plain;
  std::optional<UIBarButtonSystemItem> systemItem_;
  CGFloat width_ = 0;
  bool enabled_ = true;
  qint64 tag_ = 0;
  QColor tintColor_;
  std::map<unsigned, UITextAttributes> titleTextAttributes_;
  Action action_;
};
