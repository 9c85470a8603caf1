// The layer's post detail in the picture tour (logged in; opened directly, as a push would open it by id): the
// forward with its likers row and comments, the post menu of one's own post and of another's, the delete
// confirmation, a comment's menu, the comment input bar over the keyboard and, by its emoji button, over the emoji
// keyboard on its first and last page, and the road that opens the bar over the comments.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Community/Editor/TaviEmojiKeyboardView.h"
#include "Community/Feeds/TaviCommentTableViewCell.h"
#include "Community/Feeds/TaviFeedDetailViewController.h"
#include "Foundation/RunLoop.h"
#include "Kits/CommunityIdentityMap.h"
#include "UIKit/NSIndexPath.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UIWindow.h"

namespace {

constexpr int kDetailTab = 1;
// Used by id in most steps, but barOverComments looks it up in the identity map and so needs the
// record to be loaded already.
const QString kForwardPost = QStringLiteral("detail1");
const QString kOwnPost = QStringLiteral("detail2");

// Answers by asking the condition once more after the run, not by the run's own result. The
// condition is therefore called repeatedly and must give the same answer when asked again.
bool detailWaitFor(const std::function<bool()>& done) {
  RunLoop::main().runUntil(done, ScreenTour::kAnswerLimit);
  return done();
}

// Pushes the given screen on a fresh stack and returns it once both the post and at least one
// comment are there. A post without comments runs into the limit and gives null, as does a failed
// tab change or push.
std::shared_ptr<TaviFeedDetailViewController> openDetail(ScreenTour& tour,
                                                         std::shared_ptr<TaviFeedDetailViewController> screen) {
  tour.backToRoot();
  screen->setHidesBottomBarWhenPushed(true);
  if (!tour.selectTab(kDetailTab) || !tour.push(screen)) return nullptr;
  if (!detailWaitFor([&] { return screen->feed() && !screen->reloadComments().isEmpty(); })) return nullptr;
  tour.settle();
  return screen;
}

// Only the id is given, with the other arguments empty, so the screen has to load the post itself.
std::shared_ptr<TaviFeedDetailViewController> openById(ScreenTour& tour, const QString& feedId) {
  return openDetail(tour, TaviFeedDetailViewController::initWithFeed(feedId, QString(), QJsonObject()));
}

// Having a sheet object is not enough: it counts as shown only while it sits in a superview.
bool sheetShown(const TaviFeedDetailViewController& screen) {
  return screen.actionTableView() && screen.actionTableView()->superview();
}

bool forwardDetail(ScreenTour& tour) {
  auto screen = openById(tour, kForwardPost);
  if (!screen) return tour.fail(QStringLiteral("the forward's detail did not load"));
  return tour.save(QStringLiteral("community-detail-forward"));
}

// Opens two posts in turn, because the menu differs between another's post and one's own; only the
// own post's menu is followed on to the delete confirmation.
bool postMenus(ScreenTour& tour) {
  auto other = openById(tour, kForwardPost);
  if (!other) return tour.fail(QStringLiteral("the forward's detail did not load"));
  other->onClickHandlButton();
  if (!detailWaitFor([&] { return sheetShown(*other); })) return tour.fail(QStringLiteral("no post menu"));
  tour.settle();
  if (!tour.save(QStringLiteral("community-detail-menu-other"))) return false;
  // Closed before the second post is opened, so that this menu cannot be left over in the next
  // picture.
  other->actionTableView()->actionSheetViewHidden();

  auto own = openById(tour, kOwnPost);
  if (!own) return tour.fail(QStringLiteral("the own post's detail did not load"));
  own->onClickHandlButton();
  if (!detailWaitFor([&] { return sheetShown(*own); })) return tour.fail(QStringLiteral("no post menu"));
  tour.settle();
  if (!tour.save(QStringLiteral("community-detail-menu-own"))) return false;
  auto sheet = own->actionTableView();
  // The first row of the own post's menu is the one that asks for the delete confirmation.
  sheet->didSelectRowAtIndexPath(*sheet, NSIndexPath::indexPathForRow(0, 0));
  tour.settle();
  // The alert is presented from the root of the window the screen is on.
  auto window = UIWindow::keyWindow();
  std::shared_ptr<UIViewController> presenter = window ? window->rootViewController() : nullptr;
  // Without a key window or a root controller, the post's own screen is asked for the alert
  // instead.
  if (!presenter) presenter = own;
  const bool saved =
      presenter->presentedViewController() && tour.save(QStringLiteral("community-detail-delete-confirm"));
  // Dismissing the alert without pressing its button leaves the deletion unconfirmed, so the post
  // stays.
  if (presenter->presentedViewController()) presenter->dismissViewControllerAnimated(false);
  tour.settle();
  return saved || tour.fail(QStringLiteral("no delete confirmation"));
}

bool commentMenu(ScreenTour& tour) {
  auto screen = openById(tour, kForwardPost);
  // The comments are in section 1, so this is the first comment. Null covers a screen that did not
  // load as well as a row that has no cell, and both fail below.
  auto cell = screen ? std::dynamic_pointer_cast<TaviCommentTableViewCell>(
                           screen->feedsTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)))
                     : nullptr;
  if (!cell) return tour.fail(QStringLiteral("no comment row"));
  cell->tapOnCommentContent();
  if (!detailWaitFor([&] { return sheetShown(*screen); })) return tour.fail(QStringLiteral("no comment menu"));
  tour.settle();
  const bool saved = tour.save(QStringLiteral("community-detail-comment-menu"));
  // The menu is hidden whether or not the picture was saved, before the result is returned.
  screen->actionTableView()->actionSheetViewHidden();
  tour.settle();
  return saved;
}

// Takes three pictures of one open bar: over the keyboard, then over the first and the last emoji
// page. The order is fixed, as the emoji view is there only after its button has been touched.
bool commentBar(ScreenTour& tour) {
  auto screen = openById(tour, kForwardPost);
  if (!screen) return tour.fail(QStringLiteral("the forward's detail did not load"));
  screen->didClikeObComment();
  tour.settle();
  if (!screen->commentEditView() || !screen->commentEditView()->isShown())
    return tour.fail(QStringLiteral("the comment bar did not open"));
  if (!tour.save(QStringLiteral("community-detail-comment-bar"))) return false;
  ScreenTour::touchView(screen->commentEditView()->emojiButton(), 0.1);
  tour.settle();
  // Read after the touch; null means the button brought up no emoji keyboard, and the step ends
  // there.
  const auto keyboard = std::dynamic_pointer_cast<TaviEmojiKeyboardView>(screen->commentEditView()->emojiKeyboardView());
  if (!keyboard || !tour.save(QStringLiteral("community-detail-comment-emoji"))) return false;
  const auto pages = keyboard->emojiPagesScrollView();
  // The furthest offset that still fills the view, which is the last page: with five pages of 320
  // the content is 1600 wide and the offset is 1600 - 320 = 1280.
  pages->setContentOffset({pages->contentSize().width() - pages->frame().width(), 0});
  tour.settle();
  const bool saved = tour.save(QStringLiteral("community-detail-comment-emoji-last"));
  // Closes the bar together with its keyboard, so neither is left over the next step's screen.
  screen->commentEditView()->dismissAllEditView();
  tour.settle();
  return saved;
}

// Opens the screen with a post record instead of an id and with the option that makes it raise the
// bar by itself. If the identity map does not hold the post, no screen is made and the step fails.
bool barOverComments(ScreenTour& tour) {
  const CommunityFeedRef feed = CommunityIdentityMap::existingFeed(kForwardPost);
  auto screen = feed ? openDetail(tour, TaviFeedDetailViewController::initWithFeed(
                                            feed, TaviFeedDetailViewController::kShowWithCommentBar))
                     : nullptr;
  // A second wait is needed because openDetail returns once the comments are there, while the bar
  // may open later.
  if (!screen || !detailWaitFor([&] { return screen->commentEditView() && screen->commentEditView()->isShown(); }))
    return tour.fail(QStringLiteral("the comment bar did not open over the comments"));
  tour.settle();
  const bool saved = tour.save(QStringLiteral("community-detail-bar-over-comments"));
  screen->commentEditView()->dismissAllEditView();
  tour.settle();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

// The forward's detail comes first and loads the post that the last step expects in the identity
// map; each step opens its own screen from the root.
void addCommunityDetailSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("community-detail-forward"), forwardDetail);
  tour.addStep(QStringLiteral("community-detail-menus"), postMenus);
  tour.addStep(QStringLiteral("community-detail-comment-menu"), commentMenu);
  tour.addStep(QStringLiteral("community-detail-comment-bar"), commentBar);
  tour.addStep(QStringLiteral("community-detail-bar-over-comments"), barOverComments);
}

}  // namespace ScreenTourSteps
