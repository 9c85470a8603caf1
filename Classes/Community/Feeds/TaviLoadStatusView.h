#pragma once
// The status line of a community list's pull-down header (isPull) or pull-up footer: an arrow that turns when
// the pull is far enough, the status text, a spinner while loading and, in the header, the time of the last
// pull. Only its TaviRefreshView sets statuses. The last-refresh time lives in memory only, on the run loop's
// clock.

#include "UIKit/UIActivityIndicatorView.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIView.h"

class UIImage;

class TaviLoadStatusView : public UIView {
public:
  enum LoadStatus : qint32 { kPull = 0, kRelease = 1, kLoading = 2, kFinished = 3 };

  static constexpr double kPullHeight = 60;
  static constexpr double kFootHeight = 50;

  explicit TaviLoadStatusView(const CGRect& frame);

  bool isPull() const { return isPull_; }
  // The footer lays itself out again and hides the date and bottom lines.
  void setIsPull(bool isPull);
  bool haveNextPage() const { return haveNextPage_; }
  void setHaveNextPage(bool haveNextPage) { haveNextPage_ = haveNextPage; }
  qint32 loadStatus() const { return loadStatus_; }
  void setLoadStatus(qint32 status);
  void setLoadStatusIsPull(qint32 status, bool isPull);
  QString lastRefreshTime() const { return lastRefreshTime_; }

  void hidenVews();
  // "上次下拉刷新时间：HH:mm:ss" for now.
  static QString nowDateString();
  // The arrow turned by `quarterTurns` (folded into -4 .. 4).
  void setRotation(int quarterTurns, bool animated);
  // A copy turned by an image orientation: 1 half a turn, 2 a quarter, 3 three quarters; else unturned.
  static std::shared_ptr<UIImage> imageRotation(const std::shared_ptr<UIImage>& image, int orientation);

  std::shared_ptr<UILabel> dateLable() const { return dateLable_; }
  std::shared_ptr<UILabel> statusLable() const { return statusLable_; }
  std::shared_ptr<UIImageView> indicateImageView() const { return indicateImageView_; }
  std::shared_ptr<UIActivityIndicatorView> activityIndicatorView() const { return activityIndicatorView_; }
  std::shared_ptr<UIView> lineSpace() const { return lineSpace_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviLoadStatusView"); }

private:
  void applyHeadStatus(qint32 status);
  void applyFootStatus(qint32 status);
  void showLoading();
  void showFinished(const QString& text);
  QString footFinishedText() const;
  std::shared_ptr<UIImage> arrowImage();

  bool isPull_ = true;
  bool haveNextPage_ = false;
  qint32 loadStatus_ = kPull;
  QString lastRefreshTime_;
  std::shared_ptr<UIImage> arrowImage_;
  std::shared_ptr<UILabel> statusLable_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> dateLable_ = std::make_shared<UILabel>();
  std::shared_ptr<UIActivityIndicatorView> activityIndicatorView_ =
      std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
  std::shared_ptr<UIImageView> indicateImageView_ = std::make_shared<UIImageView>();
  std::shared_ptr<UIView> lineSpace_ = std::make_shared<UIView>();
};
