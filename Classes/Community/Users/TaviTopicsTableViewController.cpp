/*
 * Hosts the topics table, starts its load and acts as its click delegate. Loading the view builds
 * the table, connects it and fetches at once if a list request is already set. Taps come back
 * through the delegate methods: opening a topic pushes its feed, while following goes through the
 * login gate, then the server call, then a table reload. Callbacks that may outlast the screen
 * hold it weakly.
 */
#include "TaviTopicsTableViewController.h"

#include "Community/Feeds/TaviAction.h"
#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviShowToast.h"
#include "Community/Feeds/TaviTopicFeedViewController.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityPeople.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UINavigationController.h"

namespace {

// Height of the strip by which the table extends above the view. In a view 600 high the table
// starts at -60 and is 660 high, so its bottom edge still falls at 600.
constexpr double kTopicsPullArea = 60;

}  // namespace

void TaviTopicsTableViewController::viewDidLoad() {
  TaviViewController::viewDidLoad();
  setEdgesForExtendedLayout(UIRectEdge::None);
  setBackButtonWithImage(*this);
  setTitleViewWithTitle(*this, title());
  if (tableView_) tableView_->removeFromSuperview();
  const CGRect bounds = view()->bounds();
  tableView_ = TaviTableView::create<TaviTopicsTableView>(
      CGRect(0, -kTopicsPullArea, bounds.width(), bounds.height() + kTopicsPullArea));
  tableView_->setClickActionDelegate(std::static_pointer_cast<TaviClickActionDelegate>(sharedSelf(this)));
  view()->addSubview(tableView_);
  if (isShowNextButton_) {
    setRightButtonWithTitle(*this, taviCommunityText(QStringLiteral("NextStep"), QStringLiteral("下一步")),
                            [weak = weakSelf(this)] {
                              if (auto self = weak.lock()) self->onClickNext();
                            });
  }
  // A request set after the view has loaded is not fetched from here; it takes a separate call to
  // fecthTopicsData, which needs the table to exist.
  if (fetchRequest_) fecthTopicsData();
}

void TaviTopicsTableViewController::viewWillAppear(bool animated) {
  TaviViewController::viewWillAppear(animated);
  if (tableView_) tableView_->reloadData();
}

void TaviTopicsTableViewController::fecthTopicsData() {
  tableView_->setFetchRequest(fetchRequest_);
  tableView_->loadAllData({}, {});
}

void TaviTopicsTableViewController::onClickNext() {
  if (completion_)
    completion_(std::any(QList<std::shared_ptr<UIViewController>>{sharedSelf(this)}), NSError());
}

void TaviTopicsTableViewController::onClickClose() { goBack(*this); }

bool TaviTopicsTableViewController::answers(TaviClickAction action) const {
  // The table asks this before it calls the delegate, so an action missing here is dropped even if
  // its method is overridden.
  return action == TaviClickAction::ClickOnTopic || action == TaviClickAction::ClickOnFollowTopic;
}

void TaviTopicsTableViewController::customObjClickOnTopic(UIView&, const CommunityTopicRef& topic) {
  if (!topic) return;
  if (auto navigation = navigationController())
    navigation->pushViewController(TaviTopicFeedViewController::initWithTopic(topic), true);
}

void TaviTopicsTableViewController::customObjClickOnFollowTopic(UIView&, const CommunityTopicRef& topic) {
  TaviAction::action()->performActionAfterLogin(
      std::any(topic), sharedSelf(this), [weak = weakSelf(this), topic](const std::any&, const NSError&) {
        UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(true);
        // Read after the login gate, not at the tap, so the state at that moment decides: a topic
        // already focused gives false, an unfocused one true.
        const bool follow = !(topic && topic->isFocused);
        CommunityPeople::followTopic(topic, follow, [weak](const NSError& error) {
          UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(false);
          TaviShowToast::showFetchResultTipWithError(error);
          // The indicator and toast above do not depend on the screen; only the reload is skipped
          // once it is gone.
          if (auto self = weak.lock()) self->tableView_->reloadData();
        });
      });
}
