#pragma once
// The community's plain list of topics from a list request (stored topics first, then the server's first page).
// A tap opens the topic's posts; a follow runs after the login gate whatever its outcome, toasts the kit's
// refusal and reloads. With isShowNextButton, "下一步" completes with a one-element list holding this screen,
// which stays on screen: the caller decides what comes next.

#include "TaviTopicsTableView.h"

#include "Community/Feeds/TaviLoginDelegate.h"
#include "Community/Feeds/TaviViewController.h"

class TaviTopicsTableViewController : public TaviViewController, public TaviClickActionDelegate {
public:
  void onClickNext();
  void onClickClose();
  void fecthTopicsData();

  std::shared_ptr<TaviTopicsTableView> tableView() const { return tableView_; }
  std::shared_ptr<CommunityListRequest> fetchRequest() const { return fetchRequest_; }
  void setFetchRequest(std::shared_ptr<CommunityListRequest> request) { fetchRequest_ = std::move(request); }
  void setCompletion(TaviLoginCompletion completion) { completion_ = std::move(completion); }
  bool isShowNextButton() const { return isShowNextButton_; }
  void setIsShowNextButton(bool show) { isShowNextButton_ = show; }

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("TaviTopicsTableViewController"); }
  // TaviClickActionDelegate:
  bool answers(TaviClickAction action) const override;
  void customObjClickOnTopic(UIView& customObj, const CommunityTopicRef& topic) override;
  void customObjClickOnFollowTopic(UIView& customObj, const CommunityTopicRef& topic) override;

private:
  std::shared_ptr<CommunityListRequest> fetchRequest_;
  std::shared_ptr<TaviTopicsTableView> tableView_;
  TaviLoginCompletion completion_;
  bool isShowNextButton_ = false;
};
