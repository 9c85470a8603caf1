#pragma once
// The user centre's header, built in code: the circular portrait, the name with its gender mark, the follow
// button, the album and followed-topics entries between two hairlines, and at its bottom the tab strip of posts,
// following and fans, each tab a count above its caption. The user centre fills it and handles its buttons.

#include "Community/Feeds/TaviGenderView.h"

#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"

class TaviImageView;

class TaviUserCenterHeaderView : public UIView {
public:
  static constexpr double kHeight = 236;
  static constexpr double kMenuHeight = 50;
  static constexpr double kGenderSide = 12;
  static constexpr double kNameTop = 92;
  static constexpr double kNameHeight = 20;
  static constexpr double kNameDefaultWidth = 120;
  // The mark starts as the female one, as the page does for a user of unknown gender.
  static constexpr quint64 kFemale = 0;

  explicit TaviUserCenterHeaderView(double width);

  std::shared_ptr<TaviImageView> profileImageView() const { return profileImageView_; }
  std::shared_ptr<UILabel> userName() const { return userName_; }
  std::shared_ptr<TaviGenderView> genderView() const { return genderView_; }
  std::shared_ptr<UIButton> focus() const { return focus_; }
  std::shared_ptr<UIView> topLine() const { return topLine_; }
  std::shared_ptr<UIView> bottomLine() const { return bottomLine_; }
  std::shared_ptr<UIView> menuView() const { return menuView_; }
  std::shared_ptr<UILabel> albumLabel() const { return albumLabel_; }
  std::shared_ptr<UILabel> topicLabel() const { return topicLabel_; }
  std::shared_ptr<UIButton> albumButton() const { return albumButton_; }
  std::shared_ptr<UIButton> topicButton() const { return topicButton_; }
  // By tab type: 0 posts, 1 following, 2 fans.
  std::shared_ptr<UILabel> number(int type) const { return numbers_.at(type); }
  std::shared_ptr<UIButton> tab(int type) const { return tabs_.at(type); }

  // UIView:
  QString className() const override { return QStringLiteral("TaviUserCenterHeaderView"); }

private:
  void buildEntries(double width);
  void buildMenu(double width);

  std::shared_ptr<TaviImageView> profileImageView_;
  std::shared_ptr<UILabel> userName_ = std::make_shared<UILabel>();
  std::shared_ptr<TaviGenderView> genderView_ = std::make_shared<TaviGenderView>(kFemale);
  std::shared_ptr<UIButton> focus_ = UIButton::buttonWithType(UIButtonType::Custom);
  std::shared_ptr<UIView> topLine_ = std::make_shared<UIView>();
  std::shared_ptr<UIView> bottomLine_ = std::make_shared<UIView>();
  std::shared_ptr<UIView> menuView_ = std::make_shared<UIView>();
  std::shared_ptr<UILabel> albumLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> topicLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIButton> albumButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  std::shared_ptr<UIButton> topicButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  QList<std::shared_ptr<UILabel>> numbers_;
  QList<std::shared_ptr<UIButton>> tabs_;
};
