#pragma once
// The row of one community user: circular portrait, name with a gender icon just after its text, the counts line
// "发表消息: %@ / 粉丝: %@" and the follow button. A tap anywhere reports the user to the delegate, the follow
// button reports a follow; the list then asks the row to follow (focusUserAfterLoginSucceedWithResponse), and the
// answer redraws the button only while the row still shows that user (rows are reused while a request is out).

#include "Community/Feeds/TaviClickActionDelegate.h"
#include "Community/Feeds/TaviTableViewCell.h"
#include "Kits/CommunityUser.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

#include <any>

class TaviImageView;

class TaviUserTableViewCell : public TaviTableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("ComUserTableViewCell");
  static constexpr double kRowHeight = 60;
  static constexpr double kGenderSide = 10;

  explicit TaviUserTableViewCell(const QString& reuseIdentifier = kReuseIdentifier);

  void displayWithUser(const CommunityUserRef& user);
  void onClickFocusButton();
  void focusUserAfterLoginSucceedWithResponse(const std::any& response);
  void changeFocusWithIsFollow(bool isFollow);
  // The gender icon's x for a name text t wide in a label w wide.
  static double genderIconX(double textWidth, double labelWidth);

  CommunityUserRef user() const { return user_; }
  void setDelegate(std::weak_ptr<TaviClickActionDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<TaviImageView> portrait() const { return portrait_; }
  std::shared_ptr<UILabel> userName() const { return userName_; }
  std::shared_ptr<UILabel> descriptionLable() const { return descriptionLable_; }
  std::shared_ptr<UIButton> focusButton() const { return focusButton_; }
  std::shared_ptr<UIImageView> genderImageView() const { return genderImageView_; }

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviUserTableViewCell"); }

private:
  void didTapAtThissView();
  void writeCounts();
  void placeGenderIcon();

  std::shared_ptr<TaviImageView> portrait_;
  std::shared_ptr<UILabel> userName_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> descriptionLable_ = std::make_shared<UILabel>();
  std::shared_ptr<UIButton> focusButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  std::shared_ptr<UIImageView> genderImageView_ = std::make_shared<UIImageView>();
  CommunityUserRef user_;
  std::weak_ptr<TaviClickActionDelegate> delegate_;
};
