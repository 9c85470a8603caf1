#pragma once
// The article page: a comment table whose top content inset holds the article's web view, so that the article,
// the block under it (row 0) and the comments scroll as one surface, with the comment input bar below. The
// article screen makes one per article: it reads the page's view (which starts the load and records the visit),
// sets `pageId`, sends `webviewOtherInfo` and sets `infoWebVC`.
//
// The page describes the article of its own copy of the article-to-open record, taken when it loads (or handed
// over by its screen first): a later opener that refills the shared record does not move this page's requests,
// footprints or previews to another article.
//
// When a load has finished the page runs, in the article's document and in one evaluation: the bundle scripts,
// the download-banner hider, the touch reporter, the font size of the app-state record, the body height, the
// collector of the article's pictures (from the third on) for the photo browser and the hook of their taps. It
// then takes document.body.scrollHeight into the table's inset and schedules the end of the loading animation
// 1.1 s later.

#include "VLWebViewCommentCellDelegate.h"
#include "VLWebViewLadFailViewDelegte.h"
#include "VLWebViewReferenceViewDelegate.h"

#include "Foundation/NotificationCenter.h"
#include "UIKit/NSIndexPath.h"

#include "Other/GalPhotoBroswerDelegate.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UITextViewDelegate.h"
#include "UIKit/UIViewController.h"
#include "UIKit/UIWebView.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class GalPhotoBroswer;
class UIButton;
class UILabel;
class UIScrollView;
class UITableView;
class UITextView;
class VLCommentInputBar;
class VLCommentModel;
class VLDefineGifView;
class VLHomeArticleModel;
class VLInfoTableViewFooterView;
class UIAlertView;
class VLWebViewBottomView;
class VLWebViewLoadFailView;
class VLWebviewInfoModel;

class VLInfoTableViewController : public UIViewController,
                                  public UIWebViewDelegate,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public UITextViewDelegate,
                                  public VLWebViewLadFailViewDelegte,
                                  public VLWebViewCommentCellDelegate,
                                  public VLWebViewReferenceViewDelegate,
                                  public GalPhotoBroswerDelegate {
public:
  // Seconds between the body height being read and the loading animation going.
  static constexpr double kLoadingEndDelay = 1.1;
  static constexpr double kLoadingFadeSeconds = 0.3;
  static constexpr double kToastFactor = 0.375;
  static constexpr qint64 kTableTag = 223;
  static constexpr CGFloat kInputBarHeight = 50;
  // Seconds from showing the last comment row to asking for the next page, and to "请检查网络设置" without network.
  static constexpr double kLoadMoreDelay = 0.3;
  static constexpr double kPromoteDelay = 3.0;
  // The feedback form: what it adds to the block's height, its slide, and the pause of table scrolling while a
  // form field takes the keyboard.
  static constexpr CGFloat kFeedBackGrowth = 230;
  static constexpr double kFeedBackSlide = 0.5;
  static constexpr double kFeedBackScrollPause = 0.6;

  VLInfoTableViewController() = default;
  ~VLInfoTableViewController() override;

  // The article this page shows; set before the view loads, else the page copies the shared record then.
  std::shared_ptr<VLWebviewInfoModel> webviewInfoModel() const { return webviewInfoModel_; }
  void setWebviewInfoModel(std::shared_ptr<VLWebviewInfoModel> article) { webviewInfoModel_ = std::move(article); }
  qint64 pageId() const { return pageId_; }
  void setPageId(qint64 pageId) { pageId_ = pageId; }
  std::weak_ptr<UIViewController> infoWebVC() const { return infoWebVC_; }
  void setInfoWebVC(std::weak_ptr<UIViewController> screen) { infoWebVC_ = std::move(screen); }

  // The article's web view, made on first use inside the table's top inset.
  std::shared_ptr<UIWebView> webview();
  std::shared_ptr<UITableView> commentTableView() const { return commentTableView_; }
  std::shared_ptr<VLCommentInputBar> toolBar() const { return toolBar_; }
  std::shared_ptr<UITextView> textView() const;
  std::shared_ptr<UIButton> publishBtn() const;
  bool isTextViewShow() const { return isTextViewShow_; }
  qint64 pageNumber() const { return pageNumber_; }
  std::optional<NSIndexPath> discussSelectedIndex() const { return discussSelectedIndex_; }
  std::shared_ptr<VLInfoTableViewFooterView> infoTableViewFooterView() const { return infoTableViewFooterView_; }
  std::shared_ptr<VLWebViewLoadFailView> webviewLoadFailView() const { return webviewLoadFailView_; }
  std::shared_ptr<VLDefineGifView> defineGifView() const { return defineGifView_; }
  std::shared_ptr<GalPhotoBroswer> broser() const { return broser_; }
  const QStringList& imageUrlArray() const { return imageUrlArray_; }
  double cellHeight() const { return cellHeight_; }
  double viewUnderWebHeight() const { return viewUnderWebHeight_; }

  // What the other-info reply gave this page.
  qint32 userChoice() const { return userChoice_; }
  const QJsonValue& isSubscri() const { return isSubscri_; }
  const QJsonValue& typeBgImgSrc() const { return typeBgImgSrc_; }
  const QJsonValue& comNum() const { return comNum_; }
  const std::vector<std::shared_ptr<VLHomeArticleModel>>& recomArray() const { return recomArray_; }
  const std::vector<std::shared_ptr<VLCommentModel>>& commentArray() const { return commentArray_; }
  // The first-level group of a category subscribed from this page; its channel reloads when the page goes.
  qint32 interestItemNumber() const { return interestItemNumber_; }
  void setInterestItemNumber(qint32 group) { interestItemNumber_ = group; }

  // The other-info request (counts, votes, related articles, first comments) for this page's article.
  void webviewOtherInfo();
  void showFail();
  void addTableFooterView();
  void addGifView();
  void showGifView() { addGifView(); }
  void removeloadingIndicator();
  void setToolBar();

  // Comments: rows 1 and on of the table.
  void loadMoreComment();
  void promote();
  void publishComment();
  void commentRequest();
  void navigationBarHidden();
  // Keyboard and status bar.
  void keyUp(const Notification& notification);
  void keyDown(const Notification& notification);
  void DidChangeStatusBarFrame();
  // What the reply screen hands back when it goes: the row it was opened for, the comments, the reply count.
  void discussSelectedIndex(const NSIndexPath& indexPath) { discussSelectedIndex_ = indexPath; }
  void discussArray(std::vector<std::shared_ptr<VLCommentModel>> comments) { commentArray_ = std::move(comments); }
  void refreshReplyCount(qint32 count);

  // The block under the article (row 0): its refresh from the other-info reply and its actions.
  std::shared_ptr<VLWebViewBottomView> bottomView() const { return viewUnderWeb_; }
  bool isFeedBackShow() const { return isFeedBackShow_; }
  std::shared_ptr<UIAlertView> alertView() const { return alertView_; }
  void viewUnderWeb();
  void thumUp();
  void footDown();
  void changeFeedBackView();
  void pageFeed();
  void addInterest();
  // A tap on the related row with this tag (its index in recomArray).
  void pushPage(qint64 tag);
  void WechatTimelineShare();
  void sinaShare();
  void qqZoneShare();
  void shareSuccess();
  // VLWebViewReferenceViewDelegate: opens the category page.
  void touchTypeThree() override;

  // VLWebViewCommentCellDelegate: praise or take the praise back.
  void thumUpDiscuss(VLThumpButton& sender) override;

  // VLWebViewLadFailViewDelegte: loads the article again and records the visit.
  void sendRequest() override;

  // UIWebViewDelegate:
  bool shouldStartLoadWithRequest(UIWebView& webView, const QUrl& request,
                                  UIWebViewNavigationType navigationType) override;
  void webViewDidFinishLoad(UIWebView& webView) override;
  void didFailLoadWithError(UIWebView& webView, const NSError& error) override;

  // GalPhotoBroswerDelegate: the picture on screen goes to the album, fetched off the main thread.
  void saveImage() override;

  // UITableViewDataSource: row 0 is the block under the article.
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void willDisplayCell(UITableView& tableView, UITableViewCell& cell, const NSIndexPath& forRowAtIndexPath) override;
  // UIScrollViewDelegate (the table's): a drag closes the input.
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
  // UITextViewDelegate:
  void textViewDidChange(UITextView& textView) override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLInfoTableViewController"); }

private:
  friend class VLInfoTableViewControllerTestAPI;
  std::shared_ptr<VLInfoTableViewController> self();
  void makeCommentTable();
  void applyBodyHeight(double height);
  void previewImage(const QUrl& request);
  void takeOtherInfo();
  void toastOver(const std::shared_ptr<UIView>& view, const QString& text);
  void writeToAlbum(const std::optional<QByteArray>& bytes);
  std::shared_ptr<UITableViewCell> commentCell(UITableView& tableView, const NSIndexPath& indexPath);
  // A page of comments: appended, or (the first page asked again) merged in at the top.
  void requestCommentPage(qint64 page, bool replacing);
  void takeCommentPage(const QJsonArray& list, bool replacing);
  void takeCommentsPostedMeanwhile(const std::vector<std::shared_ptr<VLCommentModel>>& page);
  QSet<QString> shownCommentIds() const;
  // A comment posted here lacks its id until the first page is fetched again.
  static bool hasCommentId(const VLCommentModel& comment);
  void showCommentEnd();
  void praiseAnswered(const std::shared_ptr<VLCommentModel>& comment, bool praise, const QJsonValue& reply);
  void commentStored(const QString& escaped, const QJsonValue& reply);
  void openReplies(const NSIndexPath& indexPath);
  std::shared_ptr<UIView> articleToolBar() const;
  void setArticleToolBarHidden(bool hidden);
  void toast(const QString& text);
  void makeBottomView();
  void applyVotes();
  void vote(bool good);
  void markVote(bool good);
  void layOutReference();
  void addRelatedRows();
  void setSubscribed(bool subscribed);
  void applySubscriptionChanges();
  // A feedback field that takes the keyboard scrolls the form to the top.
  void followFeedBackFields();
  void focusFeedBackField(const QString& event);
  void resignFeedBackFields();
  void postShareTo(const QString& platform, const QString& text, const QString& event);

  std::shared_ptr<VLWebviewInfoModel> webviewInfoModel_;
  qint64 pageId_ = 0;
  std::weak_ptr<UIViewController> infoWebVC_;
  double cellHeight_ = 0;
  double viewUnderWebHeight_ = 0;
  qint64 pageNumber_ = 2;
  qint32 userChoice_ = -1;
  QJsonValue isSubscri_;
  QJsonValue typeBgImgSrc_;
  QJsonValue comNum_;
  std::vector<std::shared_ptr<VLHomeArticleModel>> recomArray_;
  std::vector<std::shared_ptr<VLCommentModel>> commentArray_;
  qint32 interestItemNumber_ = 0;
  bool isTextViewShow_ = false;
  bool isFeedBackShow_ = false;
  std::shared_ptr<VLWebViewBottomView> viewUnderWeb_;
  std::shared_ptr<UIAlertView> alertView_;
  std::optional<NSIndexPath> discussSelectedIndex_;
  Subscription statusBarObserver_;
  Subscription keyboardShowObserver_;
  Subscription keyboardHideObserver_;

  std::shared_ptr<UIWebView> webview_;
  std::shared_ptr<UITableView> commentTableView_;
  std::shared_ptr<VLInfoTableViewFooterView> infoTableViewFooterView_;
  std::shared_ptr<VLCommentInputBar> toolBar_;
  std::shared_ptr<VLDefineGifView> defineGifView_;
  std::shared_ptr<VLWebViewLoadFailView> webviewLoadFailView_;
  std::shared_ptr<GalPhotoBroswer> broser_;
  QStringList imageUrlArray_;
};
