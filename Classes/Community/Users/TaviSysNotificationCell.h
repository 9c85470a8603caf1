#pragma once
// The row of one administrator notice: the sender's round portrait (30 x 30 at 10, 15), name and relative time
// on one line, and under them the notice's text drawn from the layout the list made for it (taps on its links and
// mentions do nothing). White, without selection highlight.

#include "Community/Feeds/TaviClickActionDelegate.h"
#include "Community/Feeds/TaviImageView.h"
#include "Community/Feeds/TaviMutiStyleTextView.h"
#include "Community/Feeds/TaviTableViewCell.h"

#include "Kits/CommunityNotification.h"
#include "UIKit/UILabel.h"

class TaviSysNotificationCell : public TaviTableViewCell {
public:
  static constexpr double kTextX = 50;
  static constexpr double kNameTop = 7.5;
  static constexpr double kNameHeight = 30;
  static constexpr double kTimeWidth = 120;

  TaviSysNotificationCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  // Fills the row for a table `viewWidth` wide; `styleView` is the notice's layout.
  void reloadCellWithNotification(const CommunityNotificationRef& notification,
                                  const std::shared_ptr<TaviMutiStyleTextView>& styleView, double viewWidth);

  std::shared_ptr<TaviImageView> portrait() const { return portrait_; }
  std::shared_ptr<UILabel> userNameLabel() const { return userNameLabel_; }
  std::shared_ptr<UILabel> timeLabel() const { return timeLabel_; }
  std::shared_ptr<TaviMutiStyleTextView> contentTextView() const { return contentTextView_; }
  std::weak_ptr<TaviClickActionDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<TaviClickActionDelegate> delegate) { delegate_ = std::move(delegate); }

  // UIView:
  QString className() const override { return QStringLiteral("TaviSysNotificationCell"); }

private:
  std::shared_ptr<TaviImageView> portrait_;
  std::shared_ptr<UILabel> userNameLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> timeLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<TaviMutiStyleTextView> contentTextView_ = std::make_shared<TaviMutiStyleTextView>();
  std::weak_ptr<TaviClickActionDelegate> delegate_;
};
