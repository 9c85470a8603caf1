#pragma once
// The button a navigation bar shows for a bar button item with a title or an image, and for the back button
// (a chevron before the title). It draws in the bar's tint and runs its action on touch up inside.

#include "UIControl.h"
#include "UITextAttributes.h"

#include <functional>
#include <memory>

class UIImage;

class BarButtonView : public UIControl {
public:
  explicit BarButtonView(const CGRect& frame = {});

  QString title() const { return title_; }
  void setTitle(const QString& title);
  std::shared_ptr<UIImage> image() const { return image_; }
  void setImage(std::shared_ptr<UIImage> image);
  bool isBackButton() const { return backButton_; }
  void setBackButton(bool back);
  UITextAttributes titleTextAttributes() const { return attributes_; }
  void setTitleTextAttributes(const UITextAttributes& attributes);
  bool isBold() const { return bold_; }
  void setBold(bool bold);
  // Whether the title has room for all of its text beside the chevron; true without a title.
  bool titleFits() const;

  // Runs on touch up inside.
  void setTapAction(std::function<void()> action) { tapAction_ = std::move(action); }

  // UIView:
  QString className() const override {
    return backButton_ ? QStringLiteral("UINavigationBarBackButton") : QStringLiteral("UINavigationButton");
  }
  QString accessibilityText() const override { return title_; }
  CGSize sizeThatFits(const CGSize& size) const override;
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;

protected:
  // UIControl:
  void stateDidChange() override { setNeedsDisplay(); }

private:
  UIFont font() const;
  QColor color() const;

  QString title_;
  std::shared_ptr<UIImage> image_;
  bool backButton_ = false;
  bool bold_ = false;
  UITextAttributes attributes_;
  std::function<void()> tapAction_;
};
