#pragma once
// One tab of a tab bar: title, image and selected image, badge, and title attributes per state. App-wide title
// attributes per state live on the appearance proxy; an item's own attributes win over them.

#include "UIControl.h"
#include "UIGeometry.h"
#include "UITextAttributes.h"

#include <QString>
#include <map>
#include <memory>

class UIImage;

class UITabBarItem {
public:
  struct Appearance {
    std::map<unsigned, UITextAttributes> titleTextAttributes;
    void setTitleTextAttributes(const UITextAttributes& attributes, UIControlState state) {
      titleTextAttributes[unsigned(state)] = attributes;
    }
  };
  static Appearance& appearance();
  static void resetAppearance();

  UITabBarItem() = default;
  UITabBarItem(const QString& title, std::shared_ptr<UIImage> image, std::shared_ptr<UIImage> selectedImage = nullptr)
      : title_(title), image_(std::move(image)), selectedImage_(std::move(selectedImage)) {}
  UITabBarItem(const UITabBarItem&) = delete;
  UITabBarItem& operator=(const UITabBarItem&) = delete;

  QString title() const { return title_; }
  void setTitle(const QString& title);
  std::shared_ptr<UIImage> image() const { return image_; }
  void setImage(std::shared_ptr<UIImage> image);
  // Null: the image, tinted.
  std::shared_ptr<UIImage> selectedImage() const { return selectedImage_; }
  void setSelectedImage(std::shared_ptr<UIImage> image);
  // The form before system version 7: both images, drawn as they are.
  void setFinishedSelectedImage(std::shared_ptr<UIImage> selected, std::shared_ptr<UIImage> unselected);
  QString badgeValue() const { return badgeValue_; }
  void setBadgeValue(const QString& value);
  qint64 tag() const { return tag_; }
  void setTag(qint64 tag) { tag_ = tag; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  UIEdgeInsets imageInsets() const { return imageInsets_; }
  void setImageInsets(const UIEdgeInsets& insets);
  CGPoint titlePositionAdjustment() const { return titlePositionAdjustment_; }
  void setTitlePositionAdjustment(const CGPoint& adjustment);

  void setTitleTextAttributes(const UITextAttributes& attributes, UIControlState state);
  // The item's own attributes for the state.
  UITextAttributes titleTextAttributesForState(UIControlState state) const;
  // What the title is drawn with: the proxy's normal, the proxy's for the state, then the item's own.
  UITextAttributes effectiveTitleTextAttributes(UIControlState state) const;

  // The view showing the item, told of every change.
  void setOwningView(const std::weak_ptr<UIView>& view) { view_ = view; }

private:
  void changed();

  QString title_;
  std::shared_ptr<UIImage> image_;
  std::shared_ptr<UIImage> selectedImage_;
  QString badgeValue_;
  qint64 tag_ = 0;
  bool enabled_ = true;
  UIEdgeInsets imageInsets_;
  CGPoint titlePositionAdjustment_;
  std::map<unsigned, UITextAttributes> titleTextAttributes_;
  std::weak_ptr<UIView> view_;
};
