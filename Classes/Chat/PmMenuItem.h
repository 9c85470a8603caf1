#pragma once
// One row of a pop-up menu: a title, an optional picture, and what choosing it does. The target is held weakly:
// an item whose target has gone (or that has no action) is disabled, drawn without a button and cannot be chosen.

#include "UIKit/NSParagraphStyle.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"

#include <QString>
#include <functional>
#include <memory>

class PmMenuItem {
public:
  using Action = std::function<void(PmMenuItem& item)>;

  PmMenuItem(const QString& title, std::shared_ptr<UIImage> image, std::weak_ptr<const void> target, Action action);
  static std::shared_ptr<PmMenuItem> menuItem(const QString& title, std::shared_ptr<UIImage> image,
                                              std::weak_ptr<const void> target, Action action);
  PmMenuItem(const PmMenuItem&) = delete;
  PmMenuItem& operator=(const PmMenuItem&) = delete;

  const QString& title() const { return title_; }
  const std::shared_ptr<UIImage>& image() const { return image_; }
  // Invalid: white.
  QColor foreColor() const { return foreColor_; }
  void setForeColor(const QColor& color) { foreColor_ = color; }
  NSTextAlignment alignment() const { return alignment_; }
  void setAlignment(NSTextAlignment alignment) { alignment_ = alignment; }

  bool enabled() const;
  // Runs the action at once when the item is enabled.
  void performAction();
  QString description() const;

private:
  QString title_;
  std::shared_ptr<UIImage> image_;
  std::weak_ptr<const void> target_;
  Action action_;
  QColor foreColor_;
  NSTextAlignment alignment_ = NSTextAlignment::Left;
};
