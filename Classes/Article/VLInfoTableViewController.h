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
// 1.1 s later. Pictures that finish loading later and another font size change that height: the inset follows,
// so the block under the article always starts where the text ends.

#include "VLArticleBlock.h"
#include "VLArticleCommentPager.h"
#include "VLArticleWebPane.h"
#include "VLWebViewReferenceViewDelegate.h"

#include "Foundation/NotificationCenter.h"
#include "UIKit/NSIndexPath.h"

#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UITextViewDelegate.h"
#include "UIKit/UIViewController.h"
#include "UIKit/UIWebView.h"
#include "Other/VLRequestSender.h"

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
                                  public UITableViewDataSource,
                                  public UITableViewDelegate,
                                  public UITextViewDelegate,
                                  public VLWebViewReferenceViewDelegate {
public:
  // Seconds between the body height being read and the loading animation going.
  static constexpr double kLoadingEndDelay = 1.1;
  static constexpr double kLoadingFadeSeconds = 0.3;
  static constexpr qint64 kTableTag = 223;
  static constexpr CGFloat kInputBarHeight = 50;
  // Seconds from showing the last comment row to asking for the next page, and to "请检查网络设置" without network.
  static constexpr double kLoadMoreDelay = 0.3;
  static constexpr double kPromoteDelay = 3.0;

  VLInfoTableViewController();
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
  qint64 pageNumber() const;
  std::optional<NSIndexPath> discussSelectedIndex() const;
  std::shared_ptr<VLInfoTableViewFooterView> infoTableViewFooterView() const { return infoTableViewFooterView_; }
  std::shared_ptr<VLWebViewLoadFailView> webviewLoadFailView() const;
  std::shared_ptr<VLDefineGifView> defineGifView() const;
  std::shared_ptr<GalPhotoBroswer> broser() const;
  const QStringList& imageUrlArray() const;
  double cellHeight() const;
  double viewUnderWebHeight() const { return block_->height(); }

  // What the other-info reply gave this page.
  qint32 userChoice() const { return block_->userChoice(); }
  const QJsonValue& isSubscri() const { return block_->isSubscri(); }
  const QJsonValue& typeBgImgSrc() const { return block_->typeBgImgSrc(); }
  const QJsonValue& comNum() const { return block_->comNum(); }
  const std::vector<std::shared_ptr<VLHomeArticleModel>>& recomArray() const { return block_->recomArray(); }
  const std::vector<std::shared_ptr<VLCommentModel>>& commentArray() const;
  // The first-level group of a category subscribed from this page; its channel reloads when the page goes.
  qint32 interestItemNumber() const { return block_->interestItemNumber(); }
  void setInterestItemNumber(qint32 group) { block_->setInterestItemNumber(group); }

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
  void discussSelectedIndex(const NSIndexPath& indexPath);
  void discussArray(std::vector<std::shared_ptr<VLCommentModel>> comments);
  void refreshReplyCount(qint32 count);

  // The block under the article (row 0): its refresh from the other-info reply and its actions.
  std::shared_ptr<VLWebViewBottomView> bottomView() const { return block_->view(); }
  bool isFeedBackShow() const { return block_->isFeedBackShow(); }
  std::shared_ptr<UIAlertView> alertView() const { return block_->alertView(); }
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

  // Praise or take the praise back, for the comment of the sender's row.
  void thumUpDiscuss(VLThumpButton& sender);

  // Loads the article again and records the visit.
  void sendRequest();
  // The article's text has changed its height (another font size): the block under it follows.
  void measureBodyHeight();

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
  void makeCommentTable();
  void takeOtherInfo();
  std::shared_ptr<UIView> articleToolBar() const;
  void setArticleToolBarHidden(bool hidden);

  std::shared_ptr<VLWebviewInfoModel> webviewInfoModel_;
  qint64 pageId_ = 0;
  std::weak_ptr<UIViewController> infoWebVC_;
  bool isTextViewShow_ = false;
  Subscription statusBarObserver_;
  Subscription keyboardShowObserver_;
  Subscription keyboardHideObserver_;
  std::unique_ptr<VLArticleWebPane> webPane_ = std::make_unique<VLArticleWebPane>(*this);
  std::unique_ptr<VLArticleCommentPager> commentPager_ =
      std::make_unique<VLArticleCommentPager>(*this, [this] { block_->countPostedComment(); });
  std::unique_ptr<VLArticleBlock> block_ = std::make_unique<VLArticleBlock>(*this);
  VLRequestSender requests_{this};

  std::shared_ptr<UITableView> commentTableView_;
  std::shared_ptr<VLInfoTableViewFooterView> infoTableViewFooterView_;
  std::shared_ptr<VLCommentInputBar> toolBar_;
};
