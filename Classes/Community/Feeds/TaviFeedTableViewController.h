#pragma once
// The base screen of every list of posts in the community layer: a feed table fed by one list request, a
// floating new-post button kept in the key window while the screen is visible, and the taps inside the rows. A
// topic opens the topic posts, a post's text or (after the community login) its comment button the app's post
// detail, a link the in-app web page, a place (after the gate, whatever its outcome) the nearby posts, a picture
// the viewer, the origin post of a forward the layer's post detail; a like runs after the gate, whatever its
// outcome, and is announced to every list. A user opens the user centre after a gate without error. The user
// centre and the post editors open through their routes once those screens exist; until then
// those taps pass the gate and open nothing. The editor opens only after a gate without error.
// A share tap shows the share panel (TaviShareCollectionView) over the key window, kept by the screen.
//
// Openers set fetchFeedsController (and a title) and push the screen; isShowLocalData NO, set before the view
// loads, skips the kit's stored results.

#include "TaviClickActionDelegate.h"
#include "TaviFeedTableView.h"
#include "TaviShareCollectionView.h"
#include "TaviViewController.h"

#include "UIKit/UIButton.h"

class TaviFeedTableViewController : public TaviViewController, public TaviClickActionDelegate {
public:
  using ServerBlock = std::function<void(const CommunityList& list, const NSError& error)>;

  static constexpr double kEditButtonSize = 50;
  static constexpr double kEditButtonInset = 45;

  std::shared_ptr<CommunityListRequest> fetchFeedsController() const { return fetchFeedsController_; }
  void setFetchFeedsController(std::shared_ptr<CommunityListRequest> request);
  std::shared_ptr<TaviFeedTableView> feedsTableView() const { return feedsTableView_; }
  bool isShowLocalData() const { return isShowLocalData_; }
  void setIsShowLocalData(bool show) { isShowLocalData_ = show; }
  std::shared_ptr<UIButton> editButton() const { return editButton_; }
  std::shared_ptr<UIView> headerView() const { return headerView_; }
  void setHeaderView(std::shared_ptr<UIView> view) { headerView_ = std::move(view); }

  virtual void refreshAllData();
  void refreshDataFromServer(ServerBlock completion);
  virtual void onClickEdit();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  // The list keeps its top (60 points above the view, or where a derived screen put it) and fills the view below.
  void viewDidLayoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviFeedTableViewController"); }

  // TaviClickActionDelegate:
  bool answers(TaviClickAction action) const override;
  void customObjClickOnUser(UIView& customObj, const CommunityUserRef& user) override;
  void customObjClickOnTopic(UIView& customObj, const CommunityTopicRef& topic) override;
  void customObjClickOnFeedText(UIView& customObj, const CommunityFeedRef& feed) override;
  void customObjClickOnOriginFeedText(UIView& customObj, const CommunityFeedRef& originFeed) override;
  void customObjClickOnURL(UIView& customObj, const QString& url) override;
  void customObjClickOnLocationText(UIView& customObj, const CommunityFeedRef& feed) override;
  void customObjClickOnLikeFeed(UIView& customObj, const CommunityFeedRef& feed) override;
  void customObjClickOnForward(UIView& customObj, const CommunityFeedRef& feed) override;
  void customObjClickOnComment(UIView& customObj, const CommunityCommentRef& comment,
                               const CommunityFeedRef& feed) override;
  void customObjClickOnImageView(UIView& customObj, UIImageView& imageView, PresentBlock complitionBlock) override;
  void customObjClickOnShare(UIView& customObj, const CommunityFeedRef& feed) override;

protected:
  // The community login gate on this screen; `then` hears the gate's error (null when logged in).
  void throughLoginGate(const std::any& object, std::function<void(const NSError& error)> then);
  void placeEditButton();
  void pushScreen(const std::shared_ptr<UIViewController>& screen);

private:
  void buildEditButton();
  void buildFeedsTableView();

  std::shared_ptr<CommunityListRequest> fetchFeedsController_;
  std::shared_ptr<TaviFeedTableView> feedsTableView_;
  bool isShowLocalData_ = true;
  std::shared_ptr<UIButton> editButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  std::shared_ptr<UIView> headerView_;
  std::shared_ptr<TaviShareCollectionView> shareView_;
};
