#pragma once
// What the comment and like notice rows share: the round portrait at (10, 10, 30, 30), the name and time labels
// over the text column, the quote bubble ("origin_image_bg", caps 20 and 50) with the quoted post's text, and
// their taps. The portrait reports the notice's creator; the quote reports the mentioned user or topic under the
// tap, a link where the row lets links through, and the post anywhere else. Reports go to the delegate only when
// it answers the operation. Rows are white with a thin grey line at the bottom.

#include "TaviClickActionDelegate.h"
#include "TaviImageView.h"
#include "TaviMutiStyleTextView.h"
#include "TaviTableViewCell.h"

#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

class TaviSysNoticeCell : public TaviTableViewCell {
public:
  static constexpr double kTimeLabelWidth = 120;

  explicit TaviSysNoticeCell(const QString& reuseIdentifier);

  std::weak_ptr<TaviClickActionDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<TaviClickActionDelegate> delegate) { delegate_ = std::move(delegate); }

  void didSelectedUser();
  void turnToUserCenterWithUser(const CommunityUserRef& user);
  void turnToTopicViewWithTopic(const CommunityTopicRef& topic);
  void turnToWebViewWithUrlString(const QString& url);

protected:
  // Places the header and the quote of a notice whose quote starts at `quoteTop`.
  void layOutHeaderAndQuote(const QString& name, const QString& time, double columnWidth, double quoteTop,
                            const std::shared_ptr<TaviMutiStyleTextView>& quote);
  void showNotice(const CommunityUserRef& creator, const CommunityFeedRef& feed) {
    creator_ = creator;
    feed_ = feed;
  }
  // A link run in the quote: the like row reports it, the comment row treats it as a tap on the post.
  virtual bool quoteReportsLinks() const = 0;
  void clickInQuote(const std::shared_ptr<TaviMutiTextRun>& run);
  template <class Report>
  void report(TaviClickAction action, Report send) {
    auto target = delegate_.lock();
    if (target && target->answers(action)) send(*target);
  }

  std::shared_ptr<UIImageView> bgimageView_ = std::make_shared<UIImageView>();
  std::shared_ptr<TaviImageView> portrait_;
  std::shared_ptr<UILabel> userNameLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> timeLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<TaviMutiStyleTextView> feedTextView_ = std::make_shared<TaviMutiStyleTextView>();

private:
  void clickInUserNamed(const QString& name);
  void clickInTopicNamed(const QString& name);

  std::weak_ptr<TaviClickActionDelegate> delegate_;
  CommunityUserRef creator_;
  CommunityFeedRef feed_;
};
