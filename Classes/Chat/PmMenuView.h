#pragma once
// The panel of a pop-up menu: one row per item (picture, title, a button when the item is enabled) with a
// separator between rows, an arrow towards the source, a soft shadow. Shown inside a full-screen PmMenuOverlay
// it grows from the arrow's tip in 0.2 s; closed animated it shrinks back to it, then leaves with its overlay.
// It is filled in the menu's tint when it lies below or right of its source, in black above or left of it.

#include "PmMenuItem.h"
#include "PmMenuPlacement.h"

#include "UIKit/UIView.h"

#include <memory>
#include <vector>

class UIButton;

class PmMenuView : public UIView {
public:
  static constexpr double kRowMarginX = 10;
  static constexpr double kRowMarginY = 5;
  static constexpr double kMinRowSide = 32;
  static constexpr double kCornerRadius = 8;
  static constexpr double kAnimationTime = 0.2;
  // Extra width of a row around its title, and the left of a title without pictures.
  static constexpr double kRowPadding = 40;
  static constexpr double kTitleInset = 20;
  static constexpr double kContentMarginY = 10;
  static constexpr double kSeparatorGap = 2;
  // How far the arrow's base reaches into the panel.
  static constexpr double kArrowOverlap = 3;

  PmMenuView();

  void showMenuInView(UIView& view, const CGRect& fromRect, std::vector<std::shared_ptr<PmMenuItem>> items);
  void dismissMenu(bool animated);

  PmArrowDirection arrowDirection() const { return placement_.direction; }
  double arrowPosition() const { return placement_.arrowPosition; }
  CGPoint arrowPoint() const;
  const std::shared_ptr<UIView>& contentView() const { return contentView_; }

  static std::shared_ptr<UIImage> selectedImage(const CGSize& size);
  static std::shared_ptr<UIImage> gradientLine(const CGSize& size);

  // UIView:
  QString className() const override { return QStringLiteral("PmMenuView"); }
  bool drawsContent() const override { return true; }
  void drawRect(QPainter& painter, const CGRect& rect) override;

private:
  struct RowMetrics {
    double imageWidth = 0;
    double width = 0;
    double height = 0;
  };
  RowMetrics measureRows() const;
  std::shared_ptr<UIView> mkContentView();
  std::shared_ptr<UIView> makeRow(std::size_t index, const RowMetrics& rows, double top, bool last);
  void performAction(std::size_t index);
  QColor fillColor() const;
  void drawBackground(QPainter& painter, const CGRect& frame);
  CGRect arrowPointRect() const;

  std::vector<std::shared_ptr<PmMenuItem>> menuItems_;
  std::shared_ptr<UIView> contentView_;
  PmMenuPlacement placement_;
};
