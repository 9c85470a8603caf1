#pragma once
// The application's one share sheet: a white panel that slides up over a dimmed screen with "分享", up to five
// platform buttons (Sina Weibo, WeChat friends, WeChat moments and, when QQ is installed, QQ and Qzone) and
// "取消". A platform button hands the caller's content to VLShareData and closes the sheet; the caller's success
// block hears of a successful WeChat, QQ or Qzone post. Built once, with the screen size of its first use.

#include "UIKit/UIGestureRecognizer.h"
#include "UIKit/UIView.h"

#include <QString>
#include <functional>
#include <memory>

class UIButton;
class UIControl;
class UIImage;
class UILabel;
class UIViewController;

class VLShareView : public UIView {
public:
  using ShareButtonBlock = std::function<void(qint64 tag)>;
  using ShareSuccessBlock = std::function<void(bool success)>;

  static std::shared_ptr<VLShareView> shareInstance();
  // The sheet laid out for a screen of `frame`'s size.
  explicit VLShareView(const CGRect& frame);
  VLShareView(const VLShareView&) = delete;
  VLShareView& operator=(const VLShareView&) = delete;
  ~VLShareView() override;

  // Callers set their success block first, then open the sheet.
  void share(ShareSuccessBlock block);
  // Platform buttons share these values and close the sheet; the sheet joins the key window and opens.
  void shareViewWithVc(const std::shared_ptr<UIViewController>& vc, const QString& imageUrl,
                       const std::shared_ptr<UIImage>& image, const QString& content, const QString& title,
                       const QString& url);
  void getShareBtnWithBlock(ShareButtonBlock block);
  void shareBtnAction(UIControl& sender);
  void show();
  void cancelBtnAction();
  void viewTapDo();

  std::shared_ptr<UIView> bottomView() const { return bottomView_; }
  void setBottomView(const std::shared_ptr<UIView>& view) { bottomView_ = view; }
  std::shared_ptr<UILabel> topLabel() const { return topLabel_; }
  void setTopLabel(const std::shared_ptr<UILabel>& label) { topLabel_ = label; }
  std::shared_ptr<UIButton> cancelBtn() const { return cancelBtn_; }
  void setCancelBtn(const std::shared_ptr<UIButton>& button) { cancelBtn_ = button; }
  double width() const { return width_; }
  void setWidth(double width) { width_ = width; }
  ShareButtonBlock shareButton() const { return shareButton_; }
  void setShareButton(ShareButtonBlock block) { shareButton_ = std::move(block); }
  ShareSuccessBlock shareSuccess() const { return shareSuccess_; }
  void setShareSuccess(ShareSuccessBlock block) { shareSuccess_ = std::move(block); }
  bool isShow() const { return isShow_; }
  void setIsShow(bool show) { isShow_ = show; }

  // Tags of the platform buttons, the share type VLShareData takes.
  static constexpr qint64 kSinaTag = 10;
  static constexpr qint64 kWeChatSessionTag = 11;
  static constexpr qint64 kWeChatTimelineTag = 12;
  static constexpr qint64 kQQTag = 13;
  static constexpr qint64 kQzoneTag = 14;
  static constexpr double kDimSeconds = 0.2;
  static constexpr double kSlideSeconds = 0.3;

  // UIView:
  QString className() const override { return QStringLiteral("VLShareView"); }

private:
  friend class VLShareViewTestAPI;
  static std::shared_ptr<VLShareView>& instance();
  void addPlatformButtons();
  double panelHeight() const { return width_ + 130; }

  std::shared_ptr<UIView> bottomView_;
  std::shared_ptr<UILabel> topLabel_;
  std::shared_ptr<UIButton> cancelBtn_;
  double width_ = 0;
  ShareButtonBlock shareButton_;
  ShareSuccessBlock shareSuccess_;
  bool isShow_ = false;
  // A newer opening or closing ends the chained steps of the one before.
  quint64 animationRun_ = 0;
  bool closing_ = false;
  std::shared_ptr<UIGestureRecognizerDelegate> tapDelegate_;
};
