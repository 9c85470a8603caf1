// A new student's road in the picture tour, by taps wherever a user taps: the sample account logs out; a new number
// registers (its SMS code is its last four digits on the sample server) with a school, then fills the first
// profile (a portrait from the album, nickname, sex), comments on an article and posts in a topic, messages the
// sample account, logs out and in again; then the student's personal page, the "我" tab, the article's comments,
// the community user centre, and, logged in as the sample account once more, the chat with the student. Back as
// the student: a category the ability channel's samples lack followed and that channel shown, one of its articles
// voted good, collected and opened again, and the points page after the day.

#include "ScreenTour.h"
#include "ScreenTourAccounts.h"
#include "ScreenTourEditorSupport.h"
#include "ScreenTourSteps.h"

#include "Account/VLCustomTextField.h"
#include "Account/VLLoginView.h"
#include "Account/VLPersonInfoSetView.h"
#include "Account/VLPersonalDataViewController.h"
#include "Account/VLRegisterView.h"
#include "Account/VLSchoolLocationHeadView.h"
#include "Account/VLSchoolLocationViewController.h"
#include "Activity/VLDayAccumulateVorlaViewController.h"
#include "Article/VLCommentInputBar.h"
#include "Article/VLCommentModel.h"
#include "Article/VLInfoTableViewController.h"
#include "Article/VLInfoWebViewController.h"
#include "Article/VLWebViewBottomView.h"
#include "Chat/ChatListViewController.h"
#include "Chat/ZelChatViewController.h"
#include "Chat/ZelSearchFriendViewController.h"
#include "Community/Editor/VLComEditTableViewCell.h"
#include "Community/Editor/VLComEditTableViewController.h"
#include "Community/Users/TaviFindViewController.h"
#include "Community/Users/TaviUserCenterViewController.h"
#include "Foundation/RunLoop.h"
#include "Foundation/URLCoding.h"
#include "Home/VLAbilityTableViewController.h"
#include "Home/VLColumnModel.h"
#include "Home/VLDetailSubsctiptionTableViewController.h"
#include "Home/VLJudgeTwoSortIdModel.h"
#include "Home/VLMainViewController.h"
#include "Home/VLSubcriptionMainViewController.h"
#include "Home/VLThreeSortSubscriptionViewCell.h"
#include "Home/navViews.h"
#include "Kits/MessagingKit.h"
#include "Kits/MessagingKitInputBar.h"
#include "Mine/VLZMyViewController.h"
#include "Other/VLColumnSortButton.h"
#include "Other/VLCustomButton.h"
#include "Other/VLFontScale.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPalette.h"
#include "Shell/rootViewController.h"
#include "UIKit/PlaceholderTextView.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UICollectionViewCell.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UISearchBar.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITextField.h"
#include "UIKit/UITextView.h"
#include "UIKit/UserInput.h"

#include <QPainter>

// The road's own names: the tour's files share one unity batch.
namespace StudentRoad {

// A number the sample server does not know; its SMS code is its last four digits (DevServer/AccountRoutes.h).
const QString kStudentPhone = QStringLiteral("13912340079");
const QString kStudentPassword = QStringLiteral("vorla456");
const QString kStudentSchool = QStringLiteral("复旦大学");
const QString kStudentName = QStringLiteral("小林同学");
const QString kStudentComment = QStringLiteral("占座方法很实用，明天早起试试！");
const QString kStudentPost = QStringLiteral("开学第一周，图书馆四楼靠窗的位置最安静");
const QString kStudentMessage = QStringLiteral("学姐好，我是新来的小林");
// The recommend channel's article the student comments on.
const QString kArticleTitle = QStringLiteral("图书馆占座的十种方法");
// A category of the ability channel (page 2 of 精选) that its four sample categories do not hold.
const QString kStudentCategory = QStringLiteral("Excel");
constexpr int kAbilityChannel = 2;
constexpr int kStudentTopicTab = 1;
constexpr int kStudentMineTab = 3;
// How long a toast covers the screen it is shown over.
constexpr double kToastSeconds = 1.5;

// The student's user id once registered; 0 before.
qint64& studentId() {
  static qint64 id = 0;
  return id;
}

bool waitFor(const std::function<bool()>& done) {
  RunLoop::main().runUntil(done, ScreenTour::kAnswerLimit);
  return done();
}

bool tapAndSettle(ScreenTour& tour, const UIView* view) {
  if (!view) return false;
  UserInput().tap(view);
  tour.settle();
  return true;
}

bool tapTextAndSettle(ScreenTour& tour, const QString& text) {
  if (!ScreenTour::tapText(text)) return false;
  tour.settle();
  return true;
}

// A tap on the field, then the keys, as a user types.
bool typeInto(ScreenTour& tour, const UIView* field, const QString& text) {
  return tapAndSettle(tour, field) && UserInput::type(text);
}

// The same over what the field shows already (a remembered phone number): End, then erased key by key.
bool retypeInto(ScreenTour& tour, UITextField& field, const QString& text) {
  if (!tapAndSettle(tour, &field)) return false;
  field.moveCaret(TextEditor::CaretMove::LineEnd);
  return UserInput::type(QString(field.text().size(), QLatin1Char('\b')) + text);
}

std::shared_ptr<UIViewController> topOfTab(ScreenTour& tour, int tab) {
  tour.backToRoot();
  if (!tour.selectTab(tab)) return nullptr;
  auto navigation = tour.visibleNavigationController();
  return navigation ? navigation->topViewController() : nullptr;
}

// The screen on top of the selected tab when it is a `Screen`, else null.
template <class Screen>
std::shared_ptr<Screen> onTop(ScreenTour& tour) {
  auto navigation = tour.visibleNavigationController();
  return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
}

// The "我" tab's profile row: the personal page of a user, the login screen for nobody.
bool tapProfileRow(ScreenTour& tour) {
  auto mine = std::dynamic_pointer_cast<VLZMyViewController>(topOfTab(tour, kStudentMineTab));
  return mine && tapAndSettle(tour, mine->tableView()->cellForRowAtIndexPath(NSIndexPath(0, 0)).get());
}

bool loggedIn() { return VLLoginSingle::newinstance()->isLogined; }

// The student's steps need the student's session: on a server where the road broke off, they are skipped rather
// than pictured as someone else.
bool asStudent(ScreenTour& tour) {
  return (studentId() && loggedIn() && VLLoginSingle::newinstance()->userID == studentId()) ||
         tour.fail(QStringLiteral("the student is not logged in"));
}

// The login's chat connection and the answers it starts.
void waitForTheChat(ScreenTour& tour) {
  waitFor([] { return MessagingKit::sharedKit().connectionStatus() == MessagingConnectionStatus::Connected; });
  tour.settle();
}

bool logOut(ScreenTour& tour) {
  if (!loggedIn()) return true;
  if (!tapProfileRow(tour) || !tapTextAndSettle(tour, QStringLiteral("   注销登录")))
    return tour.fail(QStringLiteral("no logout on the personal page"));
  if (!tapTextAndSettle(tour, QStringLiteral("确定"))) return tour.fail(QStringLiteral("no logout prompt"));
  tour.backToRoot();
  return !loggedIn() || tour.fail(QStringLiteral("the logout did not end the session"));
}

// The login screen the profile row presents to nobody, with its login form.
VLLoginView* openLoginForm(ScreenTour& tour) {
  if (!tapProfileRow(tour)) return nullptr;
  waitFor([] { return UserInput::find<VLLoginView>() != nullptr; });
  return UserInput::find<VLLoginView>();
}

bool logIn(ScreenTour& tour, const QString& phone, const QString& password) {
  if (!logOut(tour)) return false;
  auto* form = openLoginForm(tour);
  if (!form) return tour.fail(QStringLiteral("no login form"));
  if (!retypeInto(tour, *form->userName(), phone) || !retypeInto(tour, *form->password(), password))
    return tour.fail(QStringLiteral("the login form takes no typing"));
  form->password()->resignFirstResponder();
  if (!tapTextAndSettle(tour, QStringLiteral("登  录"))) return tour.fail(QStringLiteral("no login button"));
  if (!waitFor(loggedIn)) return tour.fail(QStringLiteral("the login of %1 was refused").arg(phone));
  waitForTheChat(tour);
  tour.backToRoot();
  return true;
}

// Step one: phone and code. The code button asks the server for the code the sample server never sends.
bool enterPhoneAndCode(ScreenTour& tour, VLRegisterView& form) {
  if (!typeInto(tour, form.userName().get(), kStudentPhone)) return false;
  form.userName()->resignFirstResponder();
  tapAndSettle(tour, form.getIdentifyingCodeButton().get());
  // The toast that the code was sent covers the form while it shows.
  RunLoop::main().runFor(kToastSeconds);
  if (!typeInto(tour, form.identifyingCode().get(), kStudentPhone.right(4))) return false;
  form.identifyingCode()->resignFirstResponder();
  tapAndSettle(tour, form.registerButton().get());
  return form.atStepTwo();
}

// The school field opens the school search; the student types part of the name and taps the school.
bool chooseSchool(ScreenTour& tour, VLRegisterView& form) {
  const auto screen = ScreenTour::rootScreen();
  auto presenter = screen ? screen->presentedViewController() : nullptr;
  if (!presenter || !tapAndSettle(tour, form.schoolName().get())) return false;
  auto search = std::dynamic_pointer_cast<VLSchoolLocationViewController>(presenter->presentedViewController());
  if (!search || !typeInto(tour, search->headView()->schoolNameTextView().get(), QStringLiteral("复旦")) ||
      !waitFor([&] { return !search->schools().isEmpty(); }))
    return false;
  tour.settle();
  // The first tap may only end the typing, as the keyboard goes.
  for (int tap = 0; tap < 2 && presenter->presentedViewController() == search; ++tap)
    tapTextAndSettle(tour, kStudentSchool);
  return presenter->presentedViewController() != search && form.schoolName()->text() == kStudentSchool;
}

bool registerNumber(ScreenTour& tour) {
  if (!logOut(tour)) return false;
  if (!openLoginForm(tour) || !tapTextAndSettle(tour, QStringLiteral("没有账号？")))
    return tour.fail(QStringLiteral("no registration on the login screen"));
  auto* form = UserInput::find<VLRegisterView>();
  if (!form) return tour.fail(QStringLiteral("no registration form"));
  if (!enterPhoneAndCode(tour, *form)) return tour.fail(QStringLiteral("the number or its code was not taken"));
  if (!typeInto(tour, form->password().get(), kStudentPassword)) return tour.fail(QStringLiteral("no password field"));
  form->password()->resignFirstResponder();
  if (!chooseSchool(tour, *form)) return tour.fail(QStringLiteral("the school search did not give %1").arg(kStudentSchool));
  tapAndSettle(tour, form->registerButton().get());
  if (!waitFor([] { return UserInput::find<VLPersonInfoSetView>() != nullptr; }))
    return tour.fail(QStringLiteral("the registration of %1 was refused").arg(kStudentPhone));
  return true;
}

QImage portraitPicture() {
  QImage image(600, 600, QImage::Format_RGB32);
  image.fill(VLPalette::samplePhoto(3));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(VLPalette::samplePhoto(3).lighter(130));
  painter.drawEllipse(QPointF(300, 300), 220, 220);
  QFont font;
  font.setPixelSize(VLFontScale::kSampleEditorLetterPixels);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("林"));
  return image;
}

// The grid's top left cell, the newest picture of the album.
UIView* firstGridCell(UIView& view) {
  UIView* first = nullptr;
  const auto before = [](const CGRect& a, const CGRect& b) {
    return a.top() < b.top() || (a.top() == b.top() && a.left() < b.left());
  };
  for (auto* cell : UserInput::findAll<UICollectionViewCell>()) {
    if (cell->isDescendantOfView(&view) && (!first || before(cell->frame(), first->frame()))) first = cell;
  }
  return first;
}

// The avatar button opens the album; the student taps the portrait just saved there and keeps the square.
bool choosePortrait(ScreenTour& tour, VLPersonInfoSetView& profile) {
  UIImageWriteToSavedPhotosAlbum(UIImage::imageWithQImage(portraitPicture()));
  tour.settle();
  const auto screen = ScreenTour::rootScreen();
  auto presenter = screen ? screen->presentedViewController() : nullptr;
  if (!presenter || !tapAndSettle(tour, profile.logoImageButton().get())) return false;
  auto picker = std::dynamic_pointer_cast<UIImagePickerController>(presenter->presentedViewController());
  if (!picker || !tour.save(QStringLiteral("student-portrait-album"))) return false;
  auto* cell = firstGridCell(*picker->topViewController()->view());
  if (!tapAndSettle(tour, cell) || !tapTextAndSettle(tour, QStringLiteral("选取"))) return false;
  return presenter->presentedViewController() == nullptr;
}

bool firstProfile(ScreenTour& tour) {
  auto* profile = UserInput::find<VLPersonInfoSetView>();
  if (!profile) return tour.fail(QStringLiteral("no first profile form"));
  if (!choosePortrait(tour, *profile)) return tour.fail(QStringLiteral("no portrait from the album"));
  if (!typeInto(tour, profile->nickName().get(), kStudentName)) return tour.fail(QStringLiteral("no nickname field"));
  profile->nickName()->resignFirstResponder();
  tapAndSettle(tour, profile->sexButton(VLPersonInfoSetView::kMaleTag).get());
  tapAndSettle(tour, profile->loginButton().get());
  if (!waitFor(loggedIn)) return tour.fail(QStringLiteral("the first profile did not log the student in"));
  studentId() = VLLoginSingle::newinstance()->userID;
  waitForTheChat(tour);
  tour.backToRoot();
  return true;
}

// The recommend channel's article, opened by a tap on its title and loaded with the block under it.
std::shared_ptr<VLInfoWebViewController> openArticle(ScreenTour& tour) {
  topOfTab(tour, 0);
  if (!tapTextAndSettle(tour, kArticleTitle)) return nullptr;
  auto screen = onTop<VLInfoWebViewController>(tour);
  auto page = screen ? screen->infoTableVC() : nullptr;
  if (!page) return nullptr;
  waitFor([&] { return !page->webview()->isLoading(); });
  RunLoop::main().runFor(VLInfoTableViewController::kLoadingEndDelay + VLInfoTableViewController::kLoadingFadeSeconds);
  waitFor([&] { return page->viewUnderWebHeight() > 0; });
  tour.settle();
  return screen;
}

bool hasStudentComment(const VLInfoTableViewController& page) {
  for (const auto& comment : page.commentArray())
    if (comment && URLCoding::stringByRemovingPercentEncoding(comment->comContent.toString()) == kStudentComment)
      return true;
  return false;
}

bool comment(ScreenTour& tour) {
  if (!asStudent(tour)) return false;
  auto screen = openArticle(tour);
  auto page = screen ? screen->infoTableVC() : nullptr;
  if (!page) return tour.fail(QStringLiteral("the article did not open"));
  // The tool bar's comment button gives way to the input bar.
  tapAndSettle(tour, screen->commentButton().get());
  auto bar = page->toolBar();
  if (!typeInto(tour, bar->textView().get(), kStudentComment) || !tapAndSettle(tour, bar->publishBtn().get()))
    return tour.fail(QStringLiteral("no comment input"));
  const bool sent = waitFor([&] { return hasStudentComment(*page); });
  tour.backToRoot();
  return sent || tour.fail(QStringLiteral("the comment was not taken"));
}

bool post(ScreenTour& tour) {
  if (!asStudent(tour)) return false;
  auto editor = ScreenTourEditorSupport::openEditor(tour);
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  if (!typeInto(tour, editor->composingCell()->comment().get(), kStudentPost))
    return tour.fail(QStringLiteral("the post editor takes no typing"));
  editor->composingCell()->comment()->resignFirstResponder();
  tour.settle();
  auto root = ScreenTour::rootScreen();
  if (!tapTextAndSettle(tour, QStringLiteral("发布"))) return tour.fail(QStringLiteral("no publish button"));
  const bool posted = waitFor([&] { return root && !root->presentedViewController(); });
  tour.backToRoot();
  return posted || tour.fail(QStringLiteral("the post was not taken"));
}

// The conversation list from the "我" tab's "会话".
std::shared_ptr<ChatListViewController> openConversations(ScreenTour& tour) {
  topOfTab(tour, kStudentMineTab);
  if (!tapTextAndSettle(tour, QStringLiteral("会话"))) return nullptr;
  return onTop<ChatListViewController>(tour);
}

// The student finds the sample account through the list's "添加好友" and says hello.
bool message(ScreenTour& tour) {
  if (!asStudent(tour)) return false;
  auto list = openConversations(tour);
  if (!list) return tour.fail(QStringLiteral("no conversation list"));
  // The list's right button opens its menu.
  const auto menu = list->navigationItem()->rightBarButtonItem();
  if (!menu || !tapAndSettle(tour, menu->customView().get())) return tour.fail(QStringLiteral("no menu button"));
  if (!tapTextAndSettle(tour, QStringLiteral("添加好友"))) return tour.fail(QStringLiteral("no 添加好友 in the menu"));
  auto search = onTop<ZelSearchFriendViewController>(tour);
  if (!search || !waitFor([&] { return !search->searchArray().isEmpty(); }) ||
      !typeInto(tour, search->searchBar().get(), QStringLiteral("小薇")))
    return tour.fail(QStringLiteral("no friend search"));
  search->searchBar()->resignFirstResponder();
  tour.settle();
  if (search->AllUserInfoArray().isEmpty() ||
      !tapAndSettle(tour, search->tableView()->cellForRowAtIndexPath(NSIndexPath(0, 0)).get()))
    return tour.fail(QStringLiteral("the sample account was not found"));
  auto chat = onTop<ZelChatViewController>(tour);
  if (!chat) return tour.fail(QStringLiteral("no chat with the sample account"));
  if (!typeInto(tour, chat->chatSessionInputBarControl()->inputTextField().get(), kStudentMessage + u'\n'))
    return tour.fail(QStringLiteral("the chat takes no typing"));
  tour.settle();
  tour.backToRoot();
  return true;
}

// A server that knew the number already refused its registration; the student logs in with it all the same.
bool logOutAndIn(ScreenTour& tour) {
  if (!logIn(tour, kStudentPhone, kStudentPassword)) return false;
  studentId() = VLLoginSingle::newinstance()->userID;
  return true;
}

bool personalPage(ScreenTour& tour) {
  if (!asStudent(tour)) return false;
  if (!tapProfileRow(tour)) return tour.fail(QStringLiteral("no profile row"));
  if (!onTop<VLPersonalDataViewController>(tour))
    return tour.fail(QStringLiteral("no personal page"));
  tour.settle();
  return tour.save(QStringLiteral("student-personal-data"));
}

bool mineTab(ScreenTour& tour) {
  if (!asStudent(tour)) return false;
  if (!topOfTab(tour, kStudentMineTab)) return tour.fail(QStringLiteral("no 我 tab"));
  return tour.save(QStringLiteral("student-mine"));
}

bool comments(ScreenTour& tour) {
  if (!asStudent(tour)) return false;
  auto screen = openArticle(tour);
  auto page = screen ? screen->infoTableVC() : nullptr;
  if (!page || !hasStudentComment(*page)) return tour.fail(QStringLiteral("the student's comment is not listed"));
  page->commentTableView()->setContentOffset(CGPoint(0, page->viewUnderWebHeight() - 100), false);
  tour.settle();
  return tour.save(QStringLiteral("student-comments"));
}

// "话题" → "发现" → "个人中心", the menu's last entry, below the first screen.
bool userCentre(ScreenTour& tour) {
  if (!asStudent(tour)) return false;
  topOfTab(tour, kStudentTopicTab);
  if (!tapTextAndSettle(tour, QStringLiteral("发现"))) return tour.fail(QStringLiteral("no 发现"));
  auto menu = onTop<TaviFindViewController>(tour);
  if (!menu) return tour.fail(QStringLiteral("no discover menu"));
  const CGRect list = menu->tableView()->frame();
  UserInput().drag(CGPoint(list.center().x(), list.bottom() - 40), CGPoint(list.center().x(), list.top() + 40));
  tour.settle();
  if (!tapTextAndSettle(tour, QStringLiteral("个人中心"))) return tour.fail(QStringLiteral("no 个人中心"));
  if (!onTop<TaviUserCenterViewController>(tour))
    return tour.fail(QStringLiteral("no user centre"));
  tour.settle();
  return tour.save(QStringLiteral("student-user-centre"));
}

// The sample account's conversation with the student, opened from its row.
bool chatWithTheStudent(ScreenTour& tour) {
  if (!studentId()) return tour.fail(QStringLiteral("no student registered"));
  if (!logIn(tour, ScreenTourAccounts::kSamplePhone, ScreenTourAccounts::kPassword)) return false;
  auto list = openConversations(tour);
  if (!list) return tour.fail(QStringLiteral("no conversation list"));
  const QString student = QString::number(studentId());
  const auto row = [&]() -> qint64 {
    const auto& rows = list->conversationListDataSource();
    for (std::size_t index = 0; index < rows.size(); ++index)
      if (rows[index].conversationType == 1 && rows[index].targetId == student) return qint64(index);
    return -1;
  };
  if (!waitFor([&] { return row() >= 0; })) return tour.fail(QStringLiteral("no conversation with the student"));
  tour.settle();
  const NSIndexPath path(0, row());
  auto table = list->conversationListTableView();
  table->scrollToRowAtIndexPath(path, UITableViewScrollPosition::Middle, false);
  tour.settle();
  if (!tapAndSettle(tour, table->cellForRowAtIndexPath(path).get()) || !onTop<ZelChatViewController>(tour))
    return tour.fail(QStringLiteral("the student's row opened no chat"));
  tour.settle();
  return tour.save(QStringLiteral("student-chat"));
}

// The ability channel of 精选, shown by a tap on its button.
std::shared_ptr<VLAbilityTableViewController> showAbilityChannel(ScreenTour& tour) {
  auto container = std::dynamic_pointer_cast<VLMainViewController>(topOfTab(tour, 0));
  if (!container || !tapAndSettle(tour, container->navView()->buttonArray().at(kAbilityChannel).get())) return nullptr;
  waitFor([] { return RunLoop::main().externalWork() == 0; });
  tour.settle();
  return std::dynamic_pointer_cast<VLAbilityTableViewController>(container->tableVCArray()[kAbilityChannel]);
}

bool listsOnly(const VLAbilityTableViewController& channel, const QString& category) {
  int articles = 0;
  for (const auto& group : channel.columnTypeArray()) {
    for (const auto& article : group->subArticleArray) {
      if (article->thirdTypeName != category) return false;
      ++articles;
    }
  }
  return articles > 0;
}

// The chooser's row of a category in the group in view, scrolled to as a finger would.
VLThreeSortSubscriptionViewCell* chooserRow(ScreenTour& tour, const VLSubcriptionMainViewController& screen,
                                            const QString& category) {
  auto table = screen.tableVCArray()[size_t(screen.groupInView())]->rightTableView();
  for (qint64 section = 0; table && section < table->numberOfSections(); ++section) {
    for (qint64 row = 0; row < table->numberOfRowsInSection(section); ++row) {
      const NSIndexPath path(section, row);
      table->scrollToRowAtIndexPath(path, UITableViewScrollPosition::Middle, false);
      tour.settle();
      auto cell = std::dynamic_pointer_cast<VLThreeSortSubscriptionViewCell>(table->cellForRowAtIndexPath(path));
      if (cell && cell->type3Name()->text() == category) return cell.get();
    }
  }
  return nullptr;
}

// 精选 → 能力 → the subscribe icon → ⊕ beside Excel → back: the channel lists Excel's articles.
bool followCategory(ScreenTour& tour) {
  if (!logOutAndIn(tour) || !asStudent(tour)) return false;
  if (!showAbilityChannel(tour)) return tour.fail(QStringLiteral("no ability channel"));
  auto container = onTop<VLMainViewController>(tour);
  const auto icon = container ? container->navigationItem()->rightBarButtonItem() : nullptr;
  if (!icon || !tapAndSettle(tour, icon->barView().get())) return tour.fail(QStringLiteral("no subscribe icon"));
  auto screen = onTop<VLSubcriptionMainViewController>(tour);
  if (!screen) return tour.fail(QStringLiteral("no subscription screen"));
  auto* row = chooserRow(tour, *screen, kStudentCategory);
  if (!row || !tapAndSettle(tour, row->button().get())) return tour.fail(QStringLiteral("no ⊕ beside Excel"));
  const auto back = screen->navigationItem()->leftBarButtonItem();
  if (!back || !tapAndSettle(tour, back->customView().get())) return tour.fail(QStringLiteral("no way back"));
  auto channel = showAbilityChannel(tour);
  if (!channel || !waitFor([&] { return listsOnly(*channel, kStudentCategory); }))
    return tour.fail(QStringLiteral("the ability channel does not list Excel"));
  tour.settle();
  return tour.save(QStringLiteral("student-ability-channel"));
}

// The first Excel article of the ability channel, opened by a tap on its title and loaded with the block under it.
std::shared_ptr<VLInfoWebViewController> openChannelArticle(ScreenTour& tour) {
  auto channel = showAbilityChannel(tour);
  if (!channel || channel->columnTypeArray().isEmpty() || channel->columnTypeArray().front()->subArticleArray.isEmpty())
    return nullptr;
  if (!tapTextAndSettle(tour, channel->columnTypeArray().front()->subArticleArray.front()->pageTitle)) return nullptr;
  auto screen = onTop<VLInfoWebViewController>(tour);
  auto page = screen ? screen->infoTableVC() : nullptr;
  if (!page) return nullptr;
  waitFor([&] { return !page->webview()->isLoading(); });
  RunLoop::main().runFor(VLInfoTableViewController::kLoadingEndDelay + VLInfoTableViewController::kLoadingFadeSeconds);
  waitFor([&] { return page->viewUnderWebHeight() > 0; });
  page->commentTableView()->setContentOffset(CGPoint(0, 0), false);
  tour.settle();
  return screen;
}

// The student votes the article good and collects it, goes back and opens it again: 好文 stays marked and the card
// of its subscribed category reads 进入.
bool voteAndReopen(ScreenTour& tour) {
  if (!asStudent(tour)) return false;
  auto screen = openChannelArticle(tour);
  auto page = screen ? screen->infoTableVC() : nullptr;
  if (!page) return tour.fail(QStringLiteral("no Excel article"));
  if (!tapAndSettle(tour, page->bottomView()->thumUpBtn().get()) || !waitFor([&] { return page->userChoice() == 1; }))
    return tour.fail(QStringLiteral("the vote was not taken"));
  if (!tapAndSettle(tour, screen->collectButton().get()) || !waitFor([&] { return screen->collectState() == 0; }))
    return tour.fail(QStringLiteral("the collection was not taken"));
  tour.backToRoot();
  screen = openChannelArticle(tour);
  page = screen ? screen->infoTableVC() : nullptr;
  if (!page || !waitFor([&] { return page->userChoice() == 1; }))
    return tour.fail(QStringLiteral("the reopened article forgot the vote"));
  tour.settle();
  const bool saved = tour.save(QStringLiteral("student-vote"));
  tour.backToRoot();
  return saved;
}

// 我 → 日积Vorla, after the day's reading, comment, vote and collection: the level and the day's tasks.
bool pointsAfterTheDay(ScreenTour& tour) {
  if (!asStudent(tour)) return false;
  topOfTab(tour, kStudentMineTab);
  if (!tapTextAndSettle(tour, QStringLiteral("日积Vorla"))) return tour.fail(QStringLiteral("no 日积Vorla row"));
  auto page = onTop<VLDayAccumulateVorlaViewController>(tour);
  if (!page || !waitFor([&] { return page->model().has_value(); }))
    return tour.fail(QStringLiteral("no points page"));
  tour.settle();
  if (!tour.save(QStringLiteral("student-points"))) return false;
  // The day's news and activity tasks, below the first screen.
  auto list = page->dayAccumulateVorlaTableView();
  list->setContentOffset(CGPoint(0, list->rectForSection(1).top()), false);
  tour.settle();
  return tour.save(QStringLiteral("student-points-tasks"));
}

}  // namespace StudentRoad

namespace ScreenTourSteps {

void addStudentSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("student-register"), StudentRoad::registerNumber);
  tour.addStep(QStringLiteral("student-first-profile"), StudentRoad::firstProfile);
  tour.addStep(QStringLiteral("student-comment"), StudentRoad::comment);
  tour.addStep(QStringLiteral("student-post"), StudentRoad::post);
  tour.addStep(QStringLiteral("student-message"), StudentRoad::message);
  tour.addStep(QStringLiteral("student-log-in-again"), StudentRoad::logOutAndIn);
  tour.addStep(QStringLiteral("student-personal-data"), StudentRoad::personalPage);
  tour.addStep(QStringLiteral("student-mine"), StudentRoad::mineTab);
  tour.addStep(QStringLiteral("student-comments"), StudentRoad::comments);
  tour.addStep(QStringLiteral("student-user-centre"), StudentRoad::userCentre);
  tour.addStep(QStringLiteral("student-chat"), StudentRoad::chatWithTheStudent);
}

void addStudentDaySteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("student-ability-channel"), StudentRoad::followCategory);
  tour.addStep(QStringLiteral("student-vote"), StudentRoad::voteAndReopen);
  tour.addStep(QStringLiteral("student-points"), StudentRoad::pointsAfterTheDay);
}

}  // namespace ScreenTourSteps
