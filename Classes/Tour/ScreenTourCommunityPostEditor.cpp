// The community post editor in the picture tour, logged in, each step opening its own editor as the feed lists
// do (through its route, presented in a new community navigation controller): a new post with the keyboard and
// the topic hint; the topic list with the keyboard down; a highlighted topic and mention; the friend picker; the
// location picker over the shipped NMEA log of a short walk on the sample campus, then the location bar; the
// strip with three pictures and the album picker opened from it; a shot of the still-picture camera; the
// too-long notice; the forward of a forward of a forward; the announcement question and, the service refusing
// the announcement, the question whether to send it as an ordinary post (logged in as the member who may
// announce, then as the tour's user again); and a refused post (a topic the service does not know) whose draft
// the next editor shows.

#include "ScreenTour.h"
#include "ScreenTourAccounts.h"
#include "ScreenTourEditorSupport.h"
#include "ScreenTourSteps.h"

#include "Shell/rootViewController.h"

#include "Community/Editor/TaviEditTopicsViewController.h"
#include "Community/Editor/TaviEditViewController.h"
#include "Community/Editor/TaviEditViewModel.h"
#include "Community/Editor/TaviFriendTableViewController.h"
#include "Community/Editor/TaviLocationListController.h"
#include "Community/Feeds/TaviNavigationController.h"
#include "Device/LocationManager.h"
#include "Foundation/Bundle.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunityListRequest.h"
#include "Kits/CommunityService.h"
#include "Kits/CommunitySession.h"
#include "Other/TaviCommunityRoutes.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLRoutes.h"
#include "Other/VLServerBase.h"
#include "UIKit/CameraCaptureViewController.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITextView.h"
#include "UIKit/UserInput.h"

namespace {

// The forward chain's newest post.
const QString kChainTop = QStringLiteral("f903");
// Set only between walkTheCampus and stopWalking; while it is set, its value is the path of the
// NMEA log to replay.
const QString kReplayLogKey = QStringLiteral("locationReplayLog");

// Returns to the root first, so whatever an earlier step left on the screen does not lie under the
// new editor. Null comes back when there is no root screen, when nobody is logged in to the
// community, or when the route makes something other than a post editor; the callers turn null
// into a failed step.
template <class Route>
std::shared_ptr<TaviEditViewController> openPostEditor(ScreenTour& tour, const Route& route) {
  tour.backToRoot();
  auto root = ScreenTour::rootScreen();
  if (!root || !CommunitySession::sharedSession().isLoggedIn()) return nullptr;
  auto editor = std::dynamic_pointer_cast<TaviEditViewController>(VLRoutes::make(route));
  if (!editor) return nullptr;
  // The editor gets a navigation controller of its own, which pushedOver later asks for its top
  // screen to reach the friend and location pickers.
  root->presentViewController(std::make_shared<TaviNavigationController>(editor), false);
  tour.settle();
  return editor;
}

// Types into an editable text view found on the screen, not into a given editor, so the editor has
// to be showing already. Without such a view nothing happens and nothing is reported.
void typeText(const QString& text) {
  if (auto view = UserInput::find<UITextView>([](const UITextView& v) { return v.isEditable(); })) {
    view->becomeFirstResponder();
    // An empty selection at the end makes insertText append and replace nothing: after the eleven
    // characters typed in highlighted, the range would be (11, 0).
    view->setSelectedRange(NSMakeRange(view->text().size(), 0));
    view->insertText(text);
  }
}

// Turns the asynchronous request into a plain call by running the main run loop until the answer
// arrives. The result is null both for an empty list and when the time limit passes.
CommunityFeedRef servedFeed(const QString& id) {
  CommunityFeedRef found;
  bool answered = false;
  CommunityListRequest::oneFeed(id)->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
    const auto feeds = communityRecordsOf<CommunityFeedRef>(list);
    if (!feeds.isEmpty()) found = feeds.first();
    // Set for an empty list or an error too, so that such an answer ends the wait at once and does
    // not use up the whole limit.
    answered = true;
  });
  RunLoop::main().runUntil([&] { return answered; }, ScreenTour::kAnswerLimit);
  return found;
}

// The optional tells "no answer yet" from "answered without an error", since a null NSError means
// success. A login that runs into the time limit therefore counts as failed.
bool logInCommunity(const CommunityAccount& account) {
  std::optional<NSError> answer;
  CommunityActions::login(account, [&](const QList<CommunityUserRef>&, const NSError& error) { answer = error; });
  RunLoop::main().runUntil([&] { return answer.has_value(); }, ScreenTour::kAnswerLimit);
  return answer && answer->isNull();
}

// When nothing has been pushed, the top screen is the editor itself. Callers therefore cast the
// result to the picker they expect and take a null cast as "did not open".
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
  // The topics come from the service after the list has opened, so the step waits for the text of
  // a known topic before it takes the picture.
  RunLoop::main().runUntil([] { return UserInput::findByTextContaining(QStringLiteral("#校园生活#")) != nullptr; },
                           ScreenTour::kAnswerLimit);
  tour.settle();
  return tour.save(QStringLiteral("community-post-topics"));
}

// Puts a topic and a mention into one text by two routes: the topic through a topic controller
// that is never shown, the friend through the picker on the screen, which is photographed on the
// way.
bool highlighted(ScreenTour& tour) {
  auto editor = openPostEditor(tour, TaviPostEditRoute{});
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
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
  // The model's own selection is set to an empty range at the end of its content, so that no typed
  // character lies inside it when the topic is chosen.
  model->setSeletedRange(NSMakeRange(model->editContent().size(), 0));
  // This controller lives for one call only. It is built on the open editor's model, and that is
  // how the choice reaches the editor.
  std::make_shared<TaviEditTopicsViewController>(model)->chooseTopic(topic);
  editor->showAtFriend(true);
  tour.settle();
  RunLoop::main().runUntil([] { return UserInput::findByText(QStringLiteral("阿杰")) != nullptr; },
                           ScreenTour::kAnswerLimit);
  tour.settle();
  if (!tour.save(QStringLiteral("community-post-friends"))) return false;
  auto picker = std::dynamic_pointer_cast<TaviFriendTableViewController>(pushedOver(*editor));
  if (!picker) return tour.fail(QStringLiteral("the friend picker did not open"));
  const auto users = communityRecordsOf<CommunityUserRef>(picker->dataArray());
  if (users.isEmpty()) return tour.fail(QStringLiteral("no followed users served"));
  picker->chooseUser(users.first());
  tour.settle();
  return tour.save(QStringLiteral("community-post-highlight"));
}

// The location manager walks the shipped NMEA log of a short walk on the sample campus, as a desktop without
// positioning does when the setting names a log.
void walkTheCampus() {
  Settings::setValue(kReplayLogKey, Bundle::mainBundle().pathForResource(QStringLiteral("Recordings/campus-walk"),
                                                                         QStringLiteral("nmea")));
  // Comes after the setting is written, because the source is chosen here and the log has to be
  // named by then. stopWalking keeps the same order to go back: first the key is removed, then the
  // source is chosen again.
  CLLocationManager::useDefaultSource();
}

void stopWalking() {
  Settings::removeValue(kReplayLogKey);
  CLLocationManager::useDefaultSource();
}

// Kept apart from places so that each early return here still passes through stopWalking there.
bool placesAndLocationBar(ScreenTour& tour) {
  auto editor = openPostEditor(tour, TaviPostEditRoute{});
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  editor->showLocationPicker();
  tour.settle();
  auto picker = std::dynamic_pointer_cast<TaviLocationListController>(pushedOver(*editor));
  if (!picker) return tour.fail(QStringLiteral("the location picker did not open"));
  // The rows depend on a position and on the places found for it, so the picker is empty at first;
  // the first row to arrive ends the wait.
  RunLoop::main().runUntil([&] { return !picker->dataArray().isEmpty(); }, ScreenTour::kAnswerLimit);
  tour.settle();
  if (!tour.save(QStringLiteral("community-post-places"))) return false;
  picker->choosePlaceAtRow(2);
  tour.settle();
  typeText(QStringLiteral("在未名湖边散步"));
  tour.settle();
  return tour.save(QStringLiteral("community-post-location-bar"));
}

bool places(ScreenTour& tour) {
  CLLocationManager::setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
  walkTheCampus();
  // The result is held and not returned at once, because the replay has to stop after a failure
  // too; otherwise later steps would still walk the campus.
  const bool done = placesAndLocationBar(tour);
  stopWalking();
  return done;
}

bool pictures(ScreenTour& tour) {
  auto editor = openPostEditor(tour, TaviPostEditRoute{});
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  typeText(QStringLiteral("今天的晚霞"));
  QList<std::shared_ptr<UIImage>> three;
  // The pictures are numbers 2, 3 and 4; refusedDraft draws number 5.
  for (int i = 0; i < 3; ++i) three.append(UIImage::imageWithQImage(ScreenTourEditorSupport::drawnPicture(i + 2)));
  // Hands the pictures straight to the editor, without going through the album, so the strip is
  // already filled when setUpPicker opens the album below.
  editor->dealWithOriginImages(three);
  tour.settle();
  if (!tour.save(QStringLiteral("community-post-pictures"))) return false;
  editor->setUpPicker();
  tour.settle();
  return tour.save(QStringLiteral("community-post-album"));
}

// Needs the still-picture camera that postCamera sets up before the call and takes down after it.
bool postCameraShot(ScreenTour& tour) {
  auto editor = openPostEditor(tour, TaviPostEditRoute{});
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  typeText(QStringLiteral("操场上的夕阳"));
  editor->takePhoto();
  tour.settle();
  auto picker = std::dynamic_pointer_cast<UIImagePickerController>(ScreenTourEditorSupport::shownOver(*editor));
  // The picker is itself a navigation controller with the camera page on top. If either cast
  // fails, page is null and the one check below covers both cases.
  auto page = picker ? std::dynamic_pointer_cast<CameraCaptureViewController>(picker->topViewController()) : nullptr;
  if (!page) return tour.fail(QStringLiteral("the camera did not open"));
  if (!tour.save(QStringLiteral("community-post-camera"))) return false;
  page->takePicture();
  tour.settle();
  // The editor is new and began without pictures, so one shot has to give exactly one: 0 would
  // mean it was lost, 2 that it was added twice.
  if (editor->originImages().size() != 1) return tour.fail(QStringLiteral("the shot did not reach the strip"));
  return tour.save(QStringLiteral("community-post-camera-shot"));
}

bool postCamera(ScreenTour& tour) {
  // If the camera cannot be set up, the && skips the shot, but stopStillCamera still runs.
  const bool done = ScreenTourEditorSupport::useStillCamera(tour, 8) && postCameraShot(tour);
  ScreenTourEditorSupport::stopStillCamera();
  return done;
}

bool tooLong(ScreenTour& tour) {
  auto editor = openPostEditor(tour, TaviPostEditRoute{});
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  // The limit is asked of the editor, so the step follows any change to it. With a limit of 200,
  // for example, the first insertion brings exactly 200 characters and the two single ones after
  // it try for 201 and 202.
  const qint32 maximum = editor->maxTextLength();
  typeText(QString(maximum, u'长'));
  typeText(QStringLiteral("再"));
  typeText(QStringLiteral("多"));
  RunLoop::main().runFor(0.2);
  return tour.save(QStringLiteral("community-post-too-long"));
}

bool forward(ScreenTour& tour) {
  // The forward route carries the post itself and not its id, so the post has to be fetched before
  // the editor can be opened.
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
  // Built here and never served, with an id the service does not know; that is what makes it
  // refuse the post.
  auto unknown = std::make_shared<CommunityTopic>();
  unknown->topicId = QStringLiteral("t-gone");
  unknown->name = QStringLiteral("已关闭的话题");
  auto model = editor->editViewModel();
  typeText(QStringLiteral("没发出去的一条 "));
  model->setSeletedRange(NSMakeRange(model->editContent().size(), 0));
  std::make_shared<TaviEditTopicsViewController>(model)->chooseTopic(unknown);
  editor->dealWithOriginImages({UIImage::imageWithQImage(ScreenTourEditorSupport::drawnPicture(5))});
  editor->postContent();
  // The draft appearing is the sign of the refusal, so no older draft may be present when this
  // step starts, or the wait would end before the service has answered.
  RunLoop::main().runUntil([] { return CommunitySession::sharedSession().draftFeed() != nullptr; },
                           ScreenTour::kAnswerLimit);
  tour.settle();
  if (!CommunitySession::sharedSession().draftFeed()) return tour.fail(QStringLiteral("the post was not refused"));
  // Opening the second editor first returns to the root, which removes the refused one, so the
  // picture shows a fresh editor filled from the session's draft.
  auto next = openPostEditor(tour, TaviPostEditRoute{});
  if (!next) return tour.fail(QStringLiteral("the post editor did not open again"));
  const bool saved = tour.save(QStringLiteral("community-post-draft"));
  // Cleared only after the picture, so that editors opened later do not start with this text.
  CommunitySession::sharedSession().setDraftFeed(nullptr);
  tour.backToRoot();
  return saved;
}

// The member who may post announcements, logged in to the community as the application logs its users in.
bool logInAnnouncer(ScreenTour& tour) {
  // Logs in twice: the application's server gives the user id, name and token, and these make up
  // the account for the community login.
  QJsonObject user;
  VLHTTPTool::postRequestWithUrlStr(
      VLServerBase::longBase() + QStringLiteral("/user/login"),
      VLPostParametersModel::setLoginParameters(-1, ScreenTourAccounts::kAnnouncerPhone, ScreenTourAccounts::kPassword),
      [&user](const QJsonValue& reply) { user = reply.toObject(); }, {});
  // Only a reply with content ends the wait. Otherwise the limit passes, user stays empty, and the
  // check for an empty token below fails the step.
  RunLoop::main().runUntil([&] { return !user.isEmpty(); }, ScreenTour::kAnswerLimit);
  CommunityAccount account;
  account.usid = QString::number(user.value(u"userId").toInteger(-1));
  account.name = user.value(u"userName").toString();
  account.token = user.value(u"token").toString();
  if (account.token.isEmpty()) return tour.fail(QStringLiteral("the announcer could not log in"));
  // The right to announce is read from the session, so it can be asked only after the community
  // login has succeeded; the && keeps that order.
  return logInCommunity(account) && CommunitySession::sharedSession().mayPostAnnouncements();
}

// The service is told to refuse the announcement with 10004, so the post never goes out: it waits as the
// announcer's draft, which the usual user's login empties.
bool refuseNextPost() {
  // True means that the service answered within the limit; what it answered is not looked at.
  bool answered = false;
  CommunityService::post(QStringLiteral("/test/refuse-next"),
                         {{QStringLiteral("route"), QStringLiteral("/feed/create")}, {QStringLiteral("code"), 10004}},
                         [&](const QJsonValue&, const NSError&) { answered = true; });
  return RunLoop::main().runUntil([&] { return answered; }, ScreenTour::kAnswerLimit);
}

// Waits for an alert with exactly this message at the front of the pending ones and returns it, or
// null when the limit passes. An alert queued behind another does not count.
std::shared_ptr<UIAlertView> questionShowing(const QString& message) {
  const auto showing = [&]() -> std::shared_ptr<UIAlertView> {
    const auto alerts = UIAlertView::pendingAlerts();
    return !alerts.empty() && alerts.front()->message() == message ? alerts.front() : nullptr;
  };
  RunLoop::main().runUntil([&] { return showing() != nullptr; }, ScreenTour::kAnswerLimit);
  return showing();
}

// For the failure text: two alerts give "title/message; title/message", which shows what was there
// in place of the expected question.
QString pendingMessages() {
  QStringList messages;
  for (const auto& alert : UIAlertView::pendingAlerts()) messages.append(alert->title() + u'/' + alert->message());
  return messages.join(QStringLiteral("; "));
}

// Looks for the button by its title, so the order of the buttons does not matter. It returns right
// after the tap and gives false when no button has that title.
bool answerQuestion(const std::shared_ptr<UIAlertView>& question, const QString& title) {
  for (qint64 i = 0; i < question->numberOfButtons(); ++i) {
    if (question->buttonTitleAtIndex(i) != title) continue;
    question->buttonTapped(i);
    return true;
  }
  return false;
}

bool announcementQuestions(ScreenTour& tour) {
  // An alert left by an earlier step would stay at the front, and questionShowing would wait in
  // vain for the question behind it.
  for (const auto& left : UIAlertView::pendingAlerts()) left->dismissWithClickedButtonIndex(0, false);
  if (!logInAnnouncer(tour)) return tour.fail(QStringLiteral("the announcer may not post announcements"));
  auto editor = openPostEditor(tour, TaviPostEditRoute{});
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  typeText(QStringLiteral("周六下午社团招新，欢迎大家来操场东侧的摊位！"));
  // Has to come before postContent, and no other post may be created in between, as that one would
  // take the refusal.
  if (!refuseNextPost()) return tour.fail(QStringLiteral("the server was not told to refuse"));
  editor->postContent();
  tour.settle();
  auto asked = questionShowing(QStringLiteral("是否需要将本条内容标记为公告？"));
  if (!asked) return tour.fail(QStringLiteral("no announcement question (alerts: %1)").arg(pendingMessages()));
  if (!tour.save(QStringLiteral("community-post-announcement"))) return false;
  // Marking the post as an announcement sends it; the refusal prepared above then brings up the
  // second question.
  answerQuestion(asked, QStringLiteral("是"));
  auto again = questionShowing(QStringLiteral("你没有发公告的权限，是否标记为非公告重新发送？"));
  if (!again) return tour.fail(QStringLiteral("no question after the refused announcement"));
  tour.settle();
  const bool saved = tour.save(QStringLiteral("community-post-announcement-refused"));
  // Declines the second sending, so the text does not go out as an ordinary post either.
  answerQuestion(again, QStringLiteral("否"));
  tour.settle();
  return saved;
}

bool announcement(ScreenTour& tour) {
  // Copied before the announcer logs in, because from then on the session's current account is the
  // announcer's.
  const std::optional<CommunityAccount> usual = CommunitySession::sharedSession().currentAccount();
  if (!usual) return tour.fail(QStringLiteral("the tour's user is not logged in to the community"));
  // Held until the usual user is logged in again, so that a failure among the questions does not
  // leave the following steps running as the announcer.
  const bool done = announcementQuestions(tour);
  tour.backToRoot();
  const bool back = logInCommunity(*usual) && CommunitySession::sharedSession().currentAccount()->usid == usual->usid;
  // When the questions have failed, they have given their own reason, and a failed return login
  // adds no second one; it is reported only if everything before it went well.
  return done && (back || tour.fail(QStringLiteral("the tour's user did not log in again")));
}

}  // namespace

namespace ScreenTourSteps {

// Each step is named after a picture it saves, though several save two. The draft step comes after
// the announcement, whose closing login empties the announcer's draft, so it starts without one.
void addCommunityPostEditorSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("community-post-new"), newPost);
  tour.addStep(QStringLiteral("community-post-highlight"), highlighted);
  tour.addStep(QStringLiteral("community-post-places"), places);
  tour.addStep(QStringLiteral("community-post-pictures"), pictures);
  tour.addStep(QStringLiteral("community-post-camera"), postCamera);
  tour.addStep(QStringLiteral("community-post-too-long"), tooLong);
  tour.addStep(QStringLiteral("community-post-forward"), forward);
  tour.addStep(QStringLiteral("community-post-announcement"), announcement);
  tour.addStep(QStringLiteral("community-post-draft"), refusedDraft);
}

}  // namespace ScreenTourSteps
