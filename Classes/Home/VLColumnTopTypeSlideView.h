#pragma once
// A row of five channel buttons ("推荐", "学科", "能力", "规划", "兴趣") over their pictures, one of them
// highlighted: grown by 5 points on every side and framed. Touching another button moves the highlight with a
// short animation and scrolls the table the delegate answers back to its top. No screen shows it yet.

#include "UIKit/UIView.h"

#include <functional>
#include <memory>
#include <vector>

class UIButton;
class UIControl;
class UITableView;

class VLColumnTopTypeSlideView : public UIView {
public:
  // Answers the table to scroll back up; kept for as long as the view.
  using FindVCDelegate = std::function<std::shared_ptr<UITableView>()>;

  VLColumnTopTypeSlideView();

  const std::vector<std::shared_ptr<UIButton>>& buttonArray() const { return buttonArray_; }
  std::shared_ptr<UIButton> selectedBtn() const { return selectedBtn_; }
  void setFindVCDelegate(FindVCDelegate findVCDelegate) { findVCDelegate_ = std::move(findVCDelegate); }

  void selectedChange(UIControl& sender);

  // UIView:
  QString className() const override { return QStringLiteral("VLColumnTopTypeSlideView"); }

private:
  std::shared_ptr<UIButton> makeButton(int index, const QString& title, const QString& imageName);
  void scrollTableToTop();

  std::vector<std::shared_ptr<UIButton>> buttonArray_;
  std::shared_ptr<UIButton> selectedBtn_;
  FindVCDelegate findVCDelegate_;
};
