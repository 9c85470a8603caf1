#pragma once
// The article feedback form under an article: the category name, "To编辑:" with a field for the kind of
// information wanted, "我有好货来推荐:" with a field for a recommended source, and "提交反馈". Built at the screen
// width; the block under the article places it (220 high) under its category block, which covers it until the
// feedback button opens it.

#include "UIKit/UIView.h"

#include <memory>

class UIButton;
class UILabel;
class UITextField;

class VLWebViewFeedBackView : public UIView {
public:
  VLWebViewFeedBackView();

  std::shared_ptr<UILabel> feedBackLabel() const { return feedBackLabel_; }
  std::shared_ptr<UITextField> textField() const { return textField_; }
  std::shared_ptr<UITextField> textField1() const { return textField1_; }
  std::shared_ptr<UIButton> feedBackButton() const { return feedBackButton_; }
  // After a feedback was taken: both fields empty.
  void clear();

  QString className() const override { return QStringLiteral("VLWebViewFeedBackView"); }

private:
  std::shared_ptr<UILabel> caption(const QString& text, CGFloat top, CGFloat width);
  std::shared_ptr<UITextField> field(const QString& placeholder, CGFloat top, CGFloat width);

  std::shared_ptr<UILabel> feedBackLabel_;
  std::shared_ptr<UITextField> textField_;
  std::shared_ptr<UITextField> textField1_;
  std::shared_ptr<UIButton> feedBackButton_;
};
