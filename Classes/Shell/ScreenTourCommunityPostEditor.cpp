// The community post editor in the picture tour, logged in, each step opening its own editor as the feed lists
// do (through its route, presented in a new community navigation controller): a new post with the keyboard and
// the topic hint; the topic list with the keyboard down; a highlighted topic and mention; the friend picker; the
// location picker over a short walk near the sample campus and then the location bar; the strip with three
// pictures and the album picker opened from it; the too-long notice; the forward of a forward of a forward; and
// a refused post (a topic the service does not know) whose draft the next editor shows.

#include "ScreenTour.h"
#include "ScreenTourEditorSupport.h"
#include "ScreenTourSteps.h"

#include "rootViewController.h"

#include "Community/Editor/TaviEditTopicsViewController.h"
#include "Community/Editor/TaviEditViewController.h"
#include "Community/Editor/TaviEditViewModel.h"
#include "Community/Editor/TaviFriendTableViewController.h"
#include "Community/Editor/TaviLocationListController.h"
#include "Community/Feeds/TaviCommunityRoutes.h"
#include "Community/Feeds/TaviNavigationController.h"
#include "Device/LocationManager.h"
#include "Device/LocationReplaySource.h"
#include "Foundation/RunLoop.h"
#include "Kits/CommunityListRequest.h"
#include "Kits/CommunitySession.h"
#include "Other/VLRoutes.h"
#include "UIKit/UIImage.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITextView.h"
#include "UIKit/UserInput.h"

namespace {

// The sample campus point the local server's places lie around, and the forward chain's newest post.
constexpr double kPlacesLatitude = 39.9925;
constexpr double kPlacesLongitude = 116.3105;
const QString kChainTop = QStringLiteral("f903");

// Opens an editor through the route it is given, so new posts and forwards share one path. Null
// means no root screen, no login, or a route that made something other than an editor.
template <class Route>
std::shared_ptr<TaviEditViewController> openPostEditor(ScreenTour& tour, const Route& route) {
  tour.backToRoot();
  auto root = ScreenTour::rootScreen();
  if (!root || !CommunitySession::sharedSession().isLoggedIn()) return nullptr;
  auto editor = std::dynamic_pointer_cast<TaviEditViewController>(VLRoutes::make(route));
  if (!editor) return nullptr;
  // The navigation controller is needed as well as the editor: the pickers are pushed onto it, and
  // pushedOver finds them there.
  root->presentViewController(std::make_shared<TaviNavigationController>(editor), false);
  tour.settle();
  return editor;
}

// Types at the end of the first editable text view found on screen. Without such a view it does
// nothing and reports nothing, so an editor must be open first.
void typeText(const QString& text) {
  if (auto view = UserInput::find<UITextView>([](const UITextView& v) { return v.isEditable(); })) {
    view->becomeFirstResponder();
    // insertText works at the selection, so the cursor is moved behind the existing text. After
    // "今天的晚霞" that is {5, 0}, and earlier text is neither replaced nor split.
    view->setSelectedRange(NSMakeRange(view->text().size(), 0));
    view->insertText(text);
  }
}

// Waits for one feed by its id. An error, an empty answer or a time-out gives null.
CommunityFeedRef servedFeed(const QString& id) {
  CommunityFeedRef found;
  bool answered = false;
  CommunityListRequest::oneFeed(id)->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
    const auto feeds = communityRecordsOf<CommunityFeedRef>(list);
    if (!feeds.isEmpty()) found = feeds.first();
    answered = true;
  });
  RunLoop::main().runUntil([&] { return answered; }, ScreenTour::kAnswerLimit);
  return found;
}

// With nothing pushed this is the editor itself, not null, so callers must cast to the picker they
// expect in order to know that it opened.
std::shared_ptr<UIViewController> pushedOver(TaviEditViewController& editor) {
  auto navigation = editor.navigationController();
  return navigation ? navigation->topViewController() : nullptr;
}

bool newPost(ScreenTour& tour) {
  auto editor = openPostEditor(tour, TaviPostEditRoute{});
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  if (!tour.save(QStringLiteral("community-post-new"))) return false;
  editor->showTopicPicker();
  tour.settle();
  // Waits for a known topic's text, not for a load flag. The result is not checked, so after a
  // time-out the picture is taken as the screen stands.
  RunLoop::main().runUntil([] { return UserInput::findByTextContaining(QStringLiteral("#校园生活#")) != nullptr; },
                           ScreenTour::kAnswerLimit);
  tour.settle();
  return tour.save(QStringLiteral("community-post-topics"));
}

bool highlighted(ScreenTour& tour) {
  auto editor = openPostEditor(tour, TaviPostEditRoute{});
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  // The trailing space keeps the topic that follows apart from the sentence.
  typeText(QStringLiteral("周末一起去图书馆自习 "));
  auto model = editor->editViewModel();
  CommunityTopicRef topic;
  bool answered = false;
  CommunityListRequest::allTopics(10)->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
    const auto served = communityRecordsOf<CommunityTopicRef>(list);
    if (!served.isEmpty()) topic = served.first();
    answered = true;
  });
  RunLoop::main().runUntil([&] { return answered; }, ScreenTour::kAnswerLimit);
  if (!topic) return tour.fail(QStringLiteral("no topic served"));
  // The topic goes in at the model's own selected range, so that is moved to the end of the
  // content first.
  model->setSeletedRange(NSMakeRange(model->editContent().size(), 0));
  // This topics controller is never shown. It shares the open editor's model, so the topic it
  // chooses lands in that editor's text.
  std::make_shared<TaviEditTopicsViewController>(model)->chooseTopic(topic);
  editor->showAtFriend(true);
  tour.settle();
  // The friends are fetched after the picker opens, so the picture waits for one known name to
  // appear.
  RunLoop::main().runUntil([] { return UserInput::findByText(QStringLiteral("阿杰")) != nullptr; },
                           ScreenTour::kAnswerLimit);
  tour.settle();
  if (!tour.save(QStringLiteral("community-post-friends"))) return false;
  auto picker = std::dynamic_pointer_cast<TaviFriendTableViewController>(pushedOver(*editor));
  if (!picker) return tour.fail(QStringLiteral("the friend picker did not open"));
  // Only user records are taken from the picker's rows, and the list is tested before first() is
  // called on it.
  const auto users = communityRecordsOf<CommunityUserRef>(picker->dataArray());
  if (users.isEmpty()) return tour.fail(QStringLiteral("no followed users served"));
  picker->chooseUser(users.first());
  tour.settle();
  return tour.save(QStringLiteral("community-post-highlight"));
}

bool places(ScreenTour& tour) {
  // Four fixes at times 0, 5, 10 and 15, each 20 metres further north. One degree of latitude is
  // about 111000 metres, so a step is about 0.00018 degrees and the last point lies 60 metres from
  // the first.
  QList<LocationReplaySource::Fix> walk;
  for (int i = 0; i < 4; ++i)
    walk.append({double(i * 5), CLLocation(kPlacesLatitude + i * 20.0 / 111000, kPlacesLongitude)});
  CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
  // The permission and the replay source are both set before the editor opens, so that its
  // location manager starts with them. The walk is captured by value because the factory is called
  // later.
  CLLocationManager::setSourceFactory([walk] { return std::make_shared<LocationReplaySource>(walk); });
  auto editor = openPostEditor(tour, TaviPostEditRoute{});
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  editor->showLocationPicker();
  tour.settle();
  auto picker = std::dynamic_pointer_cast<TaviLocationListController>(pushedOver(*editor));
  if (!picker) return tour.fail(QStringLiteral("the location picker did not open"));
  RunLoop::main().runUntil([&] { return !picker->dataArray().isEmpty(); }, ScreenTour::kAnswerLimit);
  tour.settle();
  const bool saved = tour.save(QStringLiteral("community-post-places"));
  // The default source comes back before the result is tested, so a failed save does not leave the
  // replay in place for later steps.
  CLLocationManager::useDefaultSource();
  if (!saved) return false;
  // Choosing a place leads back to the editor, where the location bar is shown together with the
  // text typed next.
  picker->choosePlaceAtRow(2);
  tour.settle();
  typeText(QStringLiteral("在未名湖边散步"));
  tour.settle();
  return tour.save(QStringLiteral("community-post-location-bar"));
}

bool pictures(ScreenTour& tour) {
  auto editor = openPostEditor(tour, TaviPostEditRoute{});
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  typeText(QStringLiteral("今天的晚霞"));
  QList<std::shared_ptr<UIImage>> three;
  // The numbers 2, 3 and 4 are passed, one for each picture.
  for (int i = 0; i < 3; ++i) three.append(UIImage::imageWithQImage(ScreenTourEditorSupport::drawnPicture(i + 2)));
  // The pictures are handed over directly, as if they had been picked. The album picker is opened
  // only afterwards, over a strip that already holds three.
  editor->dealWithOriginImages(three);
  tour.settle();
  if (!tour.save(QStringLiteral("community-post-pictures"))) return false;
  editor->setUpPicker();
  tour.settle();
  return tour.save(QStringLiteral("community-post-album"));
}

bool tooLong(ScreenTour& tour) {
  auto editor = openPostEditor(tour, TaviPostEditRoute{});
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  // The limit is read from the editor, so the step still goes past it if the limit changes.
  const qint32 maximum = editor->maxTextLength();
  // Fills the text exactly to the limit in one go, then two more single characters are typed past
  // it. With a limit of 300 these would be the 301st and the 302nd.
  typeText(QString(maximum, u'长'));
  typeText(QStringLiteral("再"));
  typeText(QStringLiteral("多"));
  // A short fixed turn of the run loop takes the place of settle here, so the picture comes soon
  // after the last typed character.
  RunLoop::main().runFor(0.2);
  return tour.save(QStringLiteral("community-post-too-long"));
}

bool forward(ScreenTour& tour) {
  // The feed is fetched first because the route carries the whole record and not its id. A missing
  // chain therefore fails with its own message before an editor opens.
  const CommunityFeedRef top = servedFeed(kChainTop);
  if (!top) return tour.fail(QStringLiteral("the forward chain is not served"));
  auto editor = openPostEditor(tour, TaviForwardEditRoute{top});
  if (!editor) return tour.fail(QStringLiteral("the forward editor did not open"));
  tour.settle();
  return tour.save(QStringLiteral("community-post-forward"));
}

// The service refuses a topic it does not know, so the post stays the session's draft.
bool refusedDraft(ScreenTour& tour) {
  auto editor = openPostEditor(tour, TaviPostEditRoute{});
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  // The topic is made here and not fetched, so its id is one the service does not have.
  auto unknown = std::make_shared<CommunityTopic>();
  unknown->topicId = QStringLiteral("t-gone");
  unknown->name = QStringLiteral("已关闭的话题");
  auto model = editor->editViewModel();
  typeText(QStringLiteral("没发出去的一条 "));
  model->setSeletedRange(NSMakeRange(model->editContent().size(), 0));
  std::make_shared<TaviEditTopicsViewController>(model)->chooseTopic(unknown);
  editor->dealWithOriginImages({UIImage::imageWithQImage(ScreenTourEditorSupport::drawnPicture(5))});
  editor->postContent();
  // The session's draft is the sign of the refusal. It must be empty when the step starts, or this
  // wait would end at once on an old draft.
  RunLoop::main().runUntil([] { return CommunitySession::sharedSession().draftFeed() != nullptr; },
                           ScreenTour::kAnswerLimit);
  tour.settle();
  if (!CommunitySession::sharedSession().draftFeed()) return tour.fail(QStringLiteral("the post was not refused"));
  // Opening the second editor goes back to the root first, which closes the refused one. What it
  // shows therefore comes from the session's draft.
  auto next = openPostEditor(tour, TaviPostEditRoute{});
  if (!next) return tour.fail(QStringLiteral("the post editor did not open again"));
  const bool saved = tour.save(QStringLiteral("community-post-draft"));
  // The draft is removed whether or not the picture was saved, as any new editor opened later
  // would show it again.
  CommunitySession::sharedSession().setDraftFeed(nullptr);
  tour.backToRoot();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

// The steps share no editor: each opens its own and starts from the root, so a failed step leaves
// the next one a fresh start.
void addCommunityPostEditorSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("community-post-new"), newPost);
  tour.addStep(QStringLiteral("community-post-highlight"), highlighted);
  tour.addStep(QStringLiteral("community-post-places"), places);
  tour.addStep(QStringLiteral("community-post-pictures"), pictures);
  tour.addStep(QStringLiteral("community-post-too-long"), tooLong);
  tour.addStep(QStringLiteral("community-post-forward"), forward);
  tour.addStep(QStringLiteral("community-post-draft"), refusedDraft);
}

}  // namespace ScreenTourSteps
