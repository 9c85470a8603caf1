#pragma once
// The article page's block under the article (row 0 of its table): its layout from the other-info reply, the
// votes, the feedback form, the category card with its subscription, the related articles and the in-page share
// buttons. Owned by its page, which makes the block's view when its own view loads; answers that come back once
// the page has gone are dropped.

#include "Other/VLRequestSender.h"
#include "UIKit/UIGeometry.h"

#include <QJsonValue>
#include <memory>
#include <vector>

class UIAlertView;
class UIButton;
class VLArticleSharing;
class VLHomeArticleModel;
class VLInfoTableViewController;
class VLWebViewBottomView;
class VLWebviewOtherInfoModel;

class VLArticleBlock {
public:
  // The feedback form: what it adds to the block's height, its slide, and the pause of table scrolling while a
  // form field takes the keyboard.
  static constexpr CGFloat kFeedBackGrowth = 230;
  static constexpr double kFeedBackSlide = 0.5;
  static constexpr double kFeedBackScrollPause = 0.6;

  explicit VLArticleBlock(VLInfoTableViewController& page);
  ~VLArticleBlock();

  // Makes the (empty) block and its share buttons; the page calls it as its view loads.
  void makeView();
  std::shared_ptr<VLWebViewBottomView> view() const { return view_; }
  double height() const { return height_; }
  bool isFeedBackShow() const { return isFeedBackShow_; }
  std::shared_ptr<UIAlertView> alertView() const;

  // What the other-info reply gave.
  qint32 userChoice() const { return userChoice_; }
  const QJsonValue& isSubscri() const { return isSubscri_; }
  const QJsonValue& typeBgImgSrc() const { return typeBgImgSrc_; }
  const QJsonValue& comNum() const { return comNum_; }
  const std::vector<std::shared_ptr<VLHomeArticleModel>>& recomArray() const { return recomArray_; }
  // The first-level group of a category subscribed from here; its channel reloads when the page goes.
  qint32 interestItemNumber() const { return interestItemNumber_; }
  void setInterestItemNumber(qint32 group) { interestItemNumber_ = group; }

  // Takes the other-info record; refresh lays the block out from it and reloads the page's table.
  void take(const VLWebviewOtherInfoModel& record);
  void refresh();
  // The count under the block goes up by the comment just posted.
  void countPostedComment();
  // The category card follows a subscription changed on another screen.
  void applySubscriptionChanges();
  // A feedback field that takes the keyboard scrolls the form to the top; a drag of the table closes it.
  void followFeedBackFields();
  void resignFeedBackFields();

  void thumUp();
  void footDown();
  void changeFeedBackView();
  void pageFeed();
  void addInterest();
  void touchTypeThree();
  // A tap on the related row with this index in recomArray.
  void pushPage(qint64 tag);
  void WechatTimelineShare();
  void sinaShare();
  void qqZoneShare();
  void shareSuccess();
  // Closes the share alert when the page goes.
  void dismissAlert();

private:
  std::weak_ptr<VLArticleBlock> weak();
  void attach(UIButton& button, void (VLArticleBlock::*action)());
  void applyVotes();
  void vote(bool good);
  void markVote(bool good);
  void layOutReference();
  void addRelatedRows();
  void setSubscribed(bool subscribed);
  void focusFeedBackField(const QString& event);
  void reloadBlockRow();

  VLInfoTableViewController& page_;
  std::shared_ptr<VLWebViewBottomView> view_;
  std::unique_ptr<VLArticleSharing> sharing_;
  double height_ = 0;
  qint32 userChoice_ = -1;
  QJsonValue isSubscri_;
  QJsonValue typeBgImgSrc_;
  QJsonValue comNum_;
  std::vector<std::shared_ptr<VLHomeArticleModel>> recomArray_;
  qint32 interestItemNumber_ = 0;
  bool isFeedBackShow_ = false;
  VLRequestSender requests_;
};
