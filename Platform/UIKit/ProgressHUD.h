#pragma once
// The progress overlay: a translucent rounded panel over a view with a label, a spinner or a custom view
// above it, optionally a details text below. It covers the whole view (and takes its touches), can hide itself
// after a delay on the run loop's clock and can remove itself from the view when hidden; the application's
// one-second toasts are built on it.

#include "Foundation/RunLoop.h"
#include "UIFont.h"
#include "UIView.h"

#include <functional>

class UIActivityIndicatorView;

enum class ProgressHUDMode { Indeterminate, CustomView, Text };

class ProgressHUD : public UIView {
public:
  // A new overlay the size of `view`, added to it and shown.
  static std::shared_ptr<ProgressHUD> showHUDAddedTo(const std::shared_ptr<UIView>& view, bool animated);
  // The topmost overlay of `view`, hidden (and removed when it removes itself on hide).
  static bool hideHUDForView(const std::shared_ptr<UIView>& view, bool animated);
  static std::shared_ptr<ProgressHUD> HUDForView(const std::shared_ptr<UIView>& view);

  explicit ProgressHUD(const CGRect& frame = {});

  void show(bool animated);
  void hide(bool animated);
  // Hides after `delay` seconds (default run-loop mode, as the phone's delayed perform).
  void hide(bool animated, double afterDelay);
  // Shown and not yet hidden.
  bool isShowing() const { return showing_; }

  ProgressHUDMode mode() const { return mode_; }
  void setMode(ProgressHUDMode mode);
  QString labelText() const { return labelText_; }
  void setLabelText(const QString& text);
  QString detailsLabelText() const { return detailsText_; }
  void setDetailsLabelText(const QString& text);
  UIFont labelFont() const { return labelFont_; }
  void setLabelFont(const UIFont& font);
  UIFont detailsLabelFont() const { return detailsFont_; }
  void setDetailsLabelFont(const UIFont& font);
  QColor labelColor() const { return labelColor_; }
  void setLabelColor(const QColor& color);
  std::shared_ptr<UIView> customView() const { return customView_; }
  void setCustomView(const std::shared_ptr<UIView>& view);

  // The panel's offset from the overlay's centre; positive y moves it down.
  double xOffset() const { return xOffset_; }
  void setXOffset(double offset);
  double yOffset() const { return yOffset_; }
  void setYOffset(double offset);
  // Space between the panel's edge and its content.
  double margin() const { return margin_; }
  void setMargin(double margin);
  CGSize minSize() const { return minSize_; }
  void setMinSize(const CGSize& size);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  // Panel colour; its alpha comes from `opacity` unless the colour has its own.
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  double opacity() const { return opacity_; }
  void setOpacity(double opacity);
  bool dimBackground() const { return dimBackground_; }
  void setDimBackground(bool dim);
  bool removeFromSuperViewOnHide() const { return removeFromSuperViewOnHide_; }
  void setRemoveFromSuperViewOnHide(bool remove) { removeFromSuperViewOnHide_ = remove; }
  std::function<void()> completionBlock() const { return completion_; }
  void setCompletionBlock(std::function<void()> block) { completion_ = std::move(block); }

  // The panel's rectangle in the overlay's coordinates, after layout.
  CGRect panelRect();
  std::shared_ptr<UIActivityIndicatorView> indicator() const { return indicator_; }

  static constexpr double kPadding = 4;
  static constexpr double kAnimationDuration = 0.3;

  // UIView:
  QString className() const override { return QStringLiteral("ProgressHUD"); }
  QString accessibilityText() const override;
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;
  void layoutSubviews() override;
  void didMoveToSuperview() override;

private:
  void updateIndicator();
  void done();
  void cancelDelayedHide();
  CGSize textSize(const QString& text, const UIFont& font, double maxWidth, bool singleLine) const;

  ProgressHUDMode mode_ = ProgressHUDMode::Indeterminate;
  QString labelText_;
  QString detailsText_;
  UIFont labelFont_ = UIFont::boldSystemFontOfSize(16);
  UIFont detailsFont_ = UIFont::boldSystemFontOfSize(12);
  QColor labelColor_ = Qt::white;
  std::shared_ptr<UIView> customView_;
  std::shared_ptr<UIActivityIndicatorView> indicator_;
  double xOffset_ = 0;
  double yOffset_ = 0;
  double margin_ = 20;
  CGSize minSize_{0, 0};
  double cornerRadius_ = 10;
  QColor color_;
  double opacity_ = 0.8;
  bool dimBackground_ = false;
  bool removeFromSuperViewOnHide_ = false;
  std::function<void()> completion_;
  bool showing_ = false;
  CGRect panel_;
  CGRect labelRect_;
  CGRect detailsRect_;
  Subscription hideTask_;
};
