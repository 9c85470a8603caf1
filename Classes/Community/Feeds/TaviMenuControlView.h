#pragma once
// Two text tabs side by side with an underline that slides to the tapped tab, a thin blue line along the bottom
// and a hidden red dot in each tab for the owner to show. The selection lives only in the titles' colours and the
// underline's place; the owner hears every tap (also of the selected tab) through the selection block. The tabs and
// dots are public: owners rename the tabs and show the dots.

#include "UIKit/UIView.h"

#include <functional>

class UIButton;
class UIImageView;

class TaviMenuControlView : public UIView {
public:
  using SelectedIndexBlock = std::function<void(int index)>;

  static constexpr double kUnderlineHeight = 5;
  static constexpr double kSelectionSeconds = 0.3;

  explicit TaviMenuControlView(const CGRect& frame);

  // Moves the underline to the bottom edge with the new height.
  void setScrollImageHeight(double height);
  double scrollImageHeight() const { return scrollImageHeight_; }
  // Moves the bottom line to the bottom edge with the new height; 0 until set.
  void setBottomLineHeight(double height);
  double bottomLineHeight() const { return bottomLineHeight_; }

  // A hidden red circle at the frame.
  static std::shared_ptr<UIView> createNoticeViewWithFrame(const CGRect& frame);

  void clikOnLeftButton(UIButton& button);
  void clikOnRightButton(UIButton& button);

  const std::shared_ptr<UIButton>& leftButton() const { return leftButton_; }
  const std::shared_ptr<UIButton>& rightButton() const { return rightButton_; }
  const std::shared_ptr<UIView>& leftNotiView() const { return leftNotiView_; }
  const std::shared_ptr<UIView>& rightNoticeView() const { return rightNoticeView_; }
  const std::shared_ptr<UIImageView>& scrollImageView() const { return scrollImageView_; }
  const std::shared_ptr<UIView>& bottomLineView() const { return bottomLineView_; }
  const SelectedIndexBlock& selectedIndex() const { return selectedIndex_; }
  void setSelectedIndex(SelectedIndexBlock block) { selectedIndex_ = std::move(block); }

  // UIView: the tabs keep half of the width each, the lines the whole width, as the control follows its
  // superview's width.
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviMenuControlView"); }

private:
  std::shared_ptr<UIButton> makeTab(const QString& title, const CGRect& frame);
  void select(UIButton& tapped, UIButton& other, int index);

  std::shared_ptr<UIButton> leftButton_;
  std::shared_ptr<UIButton> rightButton_;
  std::shared_ptr<UIView> leftNotiView_;
  std::shared_ptr<UIView> rightNoticeView_;
  std::shared_ptr<UIImageView> scrollImageView_;
  std::shared_ptr<UIView> bottomLineView_;
  double scrollImageHeight_ = kUnderlineHeight;
  double bottomLineHeight_ = 0;
  SelectedIndexBlock selectedIndex_;
};
