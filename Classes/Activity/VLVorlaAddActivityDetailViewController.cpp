/*
 * Builds the activity detail page and carries a sign-up from the tap to the check-in screen.
 * viewDidLoad sets up the views around an empty record, then one GET fills activity_, which the
 * head picture and both rows read. A tap runs participant() and joinAnswered(), which either
 * confirms at once or first collects height and weight through sure() and bodyInfoAnswered(). Both
 * ways end in activityApplySucceedView(), applySucceedAnimation() and enterActivityPage(), in that
 * order, since the later two work on the view the first one stores.
 */
#include "VLVorlaAddActivityDetailViewController.h"

#include "VLActivityPage.h"
#include "VLActivityStatusBar.h"
#include "VLVorlaAddActivityDetailApplySucceedView.h"
#include "VLVorlaAddActivityDetailTableViewCell.h"
#include "VLVorlaAddActivityRouter.h"
#include "VLVorlaAddPersonInfoView.h"

#include "Account/VL_RegisterAndLoginViewController.h"
#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPalette.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLRoutes.h"
#include "Other/VLScreenClass.h"
#include "Other/VLServerBase.h"
#include "Other/VLVorlaTextFieldView.h"
#include "Other/VLWhetherLoginModel.h"
#include "Other/VLFontScale.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UIViewAnimation.h"
#include "UIKit/UIWindow.h"

#include <QUrl>

namespace {

const QString kDetailCellIdentifier = QStringLiteral("vorlaAddActivityDetailIdentifier");

}  // namespace

// The table must exist before the head picture is attached and before DidChangeStatusBarFrame(),
// which uses tableView_ unchecked. That first layout call finds no button yet;
// addParticipantButton() repeats it to place the button.
void VLVorlaAddActivityDetailViewController::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  activity_ = VLVorlaAddMainModel();
  addNavigationItem();
  addTableView();
  addTableViewHead();
  loadActivityDatail();
  DidChangeStatusBarFrame();
  // Without a button the table may fill the whole screen. DidChangeStatusBarFrame() leaves the
  // table alone in this mode, so the height set here stays.
  if (offLineActivity_) {
    CGRect frame = tableView_->frame();
    frame.setHeight(VLScreenClass::bounds().height());
    tableView_->setFrame(frame);
  } else {
    addParticipantButton();
  }
}

// The bar belongs to the navigation controller and is shared by its pages, so it is shown again at
// each appearance in case another page hid it.
void VLVorlaAddActivityDetailViewController::viewWillAppear(bool) {
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
}

void VLVorlaAddActivityDetailViewController::addNavigationItem() {
  VLActivityPage::addBackAndTitle(*this, activityName_, [this] { popVorlaAdd(); });
}

void VLVorlaAddActivityDetailViewController::addTableView() {
  // The 50 points held back leave room for the button. This height is provisional: viewDidLoad
  // replaces it through DidChangeStatusBarFrame() or its offline branch.
  const CGRect screen = VLScreenClass::bounds();
  tableView_ =
      VLActivityPage::addTable(*this, CGRect(0, 0, screen.width(), screen.height() - 50), UITableViewStyle::Grouped);
}

void VLVorlaAddActivityDetailViewController::addTableViewHead() {
  const CGFloat W = VLScreenClass::bounds().width();
  // A 16:9 picture across the full width: 320 wide gives 320 * 9 / 16 = 180 high. Aspect fill can
  // draw past these bounds, so clipping keeps the picture off the rows below.
  headImageView_ = std::make_shared<UIImageView>(CGRect(0, 0, W, W * 9 / 16));
  headImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  headImageView_->setClipsToBounds(true);
  headImageView_->setImage(UIImage::imageNamed(QStringLiteral("载入中大图")));
  tableView_->setTableHeaderView(headImageView_);
}

void VLVorlaAddActivityDetailViewController::addParticipantButton() {
  const CGRect screen = VLScreenClass::bounds();
  participantButton_ = std::make_shared<UIButton>(CGRect(10, screen.height() - 50, screen.width() - 20, 40));
  participantButton_->setBackgroundColor(VLPalette::kAccent);
  participantButton_->titleLabel()->setFont(
      UIFont::fontWithName(QStringLiteral("TrebuchetMS-Bold"), VLFontScale::kLargeTitle));
  // A user who has already joined gets a button with no target, so a tap sends nothing.
  if (whetherApplySucceed_) {
    participantButton_->setTitle(QStringLiteral("已报名"), UIControlState::Normal);
    participantButton_->setBackgroundColor(VLPalette::kJoined);
  } else {
    participantButton_->setTitle(QStringLiteral("立即报名"), UIControlState::Normal);
    participantButton_->setTitleColor(VLPalette::kLabelText, UIControlState::Normal);
    participantButton_->addTarget(
        this, [this](UIControl&) { participant(); }, UIControlEvents::TouchUpInside);
  }
  view()->addSubview(participantButton_);
  DidChangeStatusBarFrame();
}

// Serves as both the direct layout call and the notification handler. The isActive() check keeps
// repeated calls from subscribing again.
void VLVorlaAddActivityDetailViewController::DidChangeStatusBarFrame() {
  if (!statusBarSubscription_.isActive()) {
    statusBarSubscription_ = NotificationCenter::defaultCenter().addObserver(
        this, UIApplicationWillChangeStatusBarFrameNotification, nullptr,
        [this](const Notification&) { DidChangeStatusBarFrame(); });
  }
  const CGRect screen = VLScreenClass::bounds();
  const CGFloat reserved = VLActivityStatusBar::reservedHeight();
  if (!offLineActivity_) {
    CGRect frame = tableView_->frame();
    frame.setHeight(screen.height() - reserved);
    tableView_->setFrame(frame);
  }
  // The button is missing during the first call from viewDidLoad and for as long as an offline
  // page lives.
  if (participantButton_)
    participantButton_->setFrame(CGRect(10, screen.height() - reserved - 10, screen.width() - 20, 40));
}

// A refusal only shows a toast; activity_ stays the empty record and the rows keep showing it.
void VLVorlaAddActivityDetailViewController::loadActivityDatail() {
  requests_.get(QStringLiteral("%1/activity/activityInfo/%2").arg(VLServerBase::shortBase()).arg(activityID_))
      .onAccepted([this](const QJsonObject& reply) { showActivity(reply); })
      .onRefused([this](const QJsonObject&) { requests_.toast(VLToast::kNetworkFailure); })
      .send();
}

// The record is replaced before reloadData(), because the reload asks for cells and heights that
// are both taken from activity_.
void VLVorlaAddActivityDetailViewController::showActivity(const QJsonObject& reply) {
  activity_ = VLVorlaAddMainModel::map().fromJson(reply);
  headImageView_->setImageWithURL(QUrl(activity_.activityBanner), UIImage::imageNamed(QStringLiteral("载入中大图")));
  tableView_->reloadData();
}

std::shared_ptr<UITableViewCell> VLVorlaAddActivityDetailViewController::cellForRowAtIndexPath(
    UITableView&, const NSIndexPath& indexPath) {
  // Each row is laid out for its own index, so a row is never reused for the other.
  auto cell = std::make_shared<VLVorlaAddActivityDetailTableViewCell>(UITableViewCellStyle::Default,
                                                                      kDetailCellIdentifier, indexPath);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setVorlaAddActivityDetailCellWithModel(activity_);
  return cell;
}

std::optional<CGFloat> VLVorlaAddActivityDetailViewController::heightForRowAtIndexPath(UITableView&,
                                                                                       const NSIndexPath& indexPath) {
  if (indexPath.row() == 0) return VLVorlaAddActivityDetailTableViewCell::kFirstRowHeight;
  return introductionHeight();
}

// Fills a throwaway row 1, which writes its height into activity_.cellHeight as a side effect, so
// the read must come after the call. Measuring anew for each request keeps the height in step with
// the current record and overrides a cellHeight that came with the reply.
CGFloat VLVorlaAddActivityDetailViewController::introductionHeight() {
  VLVorlaAddActivityDetailTableViewCell measure(UITableViewCellStyle::Default, kDetailCellIdentifier,
                                                NSIndexPath::indexPathForRow(1, 0));
  measure.setVorlaAddActivityDetailCellWithModel(activity_);
  return activity_.cellHeight;
}

// Login is checked first because the join address carries the session's userID. The sign-up is not
// resumed after a login: getLogin() pops this page.
void VLVorlaAddActivityDetailViewController::participant() {
  if (!VLWhetherLoginModel::userWhetherLogin()) {
    VLRoutes::present(*this,
                      VLLoginRoute{.loginStyle = 1,
                                   .whiteBackground = true,
                                   .delegate = std::static_pointer_cast<VLRegisterAndLoginDelegate>(sharedSelf(this))});
    return;
  }
  // Any answer but 0 is a place taken, so the answer is judged here rather than by the sender.
  requests_
      .post(QStringLiteral("%1/activity/joinActivity/%2/%3")
                .arg(VLServerBase::shortBase())
                .arg(VLLoginSingle::newinstance()->userID)
                .arg(activityID_))
      .onAccepted([this](const QJsonObject& reply) { joinAnswered(reply); })
      .onRefused([this](const QJsonObject& reply) { joinAnswered(reply); })
      .send();
}

// Gets accepted and refused replies alike: a result of 2 counts as joined even if the sender
// treats it as a refusal. The button is marked before the height is looked at, so no second join
// can be sent while the dialog is open. A userHeight of 0 stands for unknown.
void VLVorlaAddActivityDetailViewController::joinAnswered(const QJsonObject& reply) {
  if (jsonInt(reply, u"joinActivityResult") == 0) return requests_.toast(QStringLiteral("报名失败"));
  markJoined();
  if (VLLoginSingle::newinstance()->userHeight != 0) {
    activityApplySucceedView();
    applySucceedAnimation();
  } else {
    inputUserInfoAlertView();
  }
}

// Removing the target registered under this page is what stops further joins; the title and colour
// alone would leave the button live.
void VLVorlaAddActivityDetailViewController::markJoined() {
  if (!participantButton_) return;
  participantButton_->setTitle(QStringLiteral("已报名"), UIControlState::Normal);
  participantButton_->setBackgroundColor(VLPalette::kJoined);
  participantButton_->removeTarget(this);
}

// The dialog is kept in personInfoView_ because sure() reads the entered values back from it after
// the delegate call.
void VLVorlaAddActivityDetailViewController::inputUserInfoAlertView() {
  personInfoView_ = std::make_shared<VLVorlaAddPersonInfoView>(
      QStringLiteral("请输入您的信息"), QStringLiteral("请准确填写您的身高和体重"), QStringLiteral("身高:"),
      QStringLiteral("体重:"), QStringLiteral("确定"), QString());
  personInfoView_->setDelegate(std::static_pointer_cast<VLVorlaAddPersonInfoViewDelegate>(sharedSelf(this)));
  personInfoView_->show();
}

void VLVorlaAddActivityDetailViewController::didClickButtonAtIndex(qint64 index) {
  if (index == 0) sure();
}

// Input that fails validate() leaves the dialog open for another try. Once the values are sent the
// dialog is dropped, so a repeated call returns at the first check and sends nothing twice.
void VLVorlaAddActivityDetailViewController::sure() {
  if (!personInfoView_) return;
  const auto accepted = personInfoView_->validate();
  if (!accepted) return;
  personInfoView_->endEditing();
  const auto [height, weight] = *accepted;
  // Copied by name: structured bindings cannot be captured by every compiler.
  auto answered = [this, height = height, weight = weight](const QJsonObject& reply) {
    bodyInfoAnswered(reply, height, weight);
  };
  requests_
      .post(QStringLiteral("%1/activity/setBodyInfo").arg(VLServerBase::shortBase()),
            VLPostParametersModel::setVorlaAddUserData(VLLoginSingle::newinstance()->userID, height, weight))
      .onAccepted(answered)
      .onRefused(answered)
      .send();
  // The dialog closes without waiting for the answer, which is why the callback carries its own
  // copies of height and weight.
  personInfoView_->dismiss();
  personInfoView_.reset();
}

// The join already stands when this runs. A result of 0 therefore leaves the button marked as
// joined, but shows no confirmation and opens no check-in screen.
void VLVorlaAddActivityDetailViewController::bodyInfoAnswered(const QJsonObject& reply, qint64 height, qint64 weight) {
  // Only data the server holds goes into the session; a refusal leaves the height unknown, so it is asked again.
  if (jsonInt(reply, u"setBodyInfoResult") == 0)
    return requests_.toast(QStringLiteral("身高体重未保存,打卡时会再请您填写"));
  auto session = VLLoginSingle::newinstance();
  session->userHeight = height;
  session->userWeight = weight;
  activityApplySucceedView();
  applySucceedAnimation();
}

// Takes the key window's size, or the screen's when there is no key window. It must run before
// applySucceedAnimation(), which does nothing without this view.
void VLVorlaAddActivityDetailViewController::activityApplySucceedView() {
  auto window = UIApplication::sharedApplication().keyWindow();
  applySucceedView_ =
      std::make_shared<VLVorlaAddActivityDetailApplySucceedView>(window ? window->frame() : VLScreenClass::bounds());
  view()->addSubview(applySucceedView_);
}

void VLVorlaAddActivityDetailViewController::applySucceedAnimation() {
  auto shown = applySucceedView_;
  if (!shown) return;
  // The three fades overlap and finish together: the first runs 0 to 0.5 s, the second 0.1 + 0.4 =
  // 0.5 s, the third 0.3 + 0.2 = 0.5 s, matching kAnimationSeconds. Each block holds the view
  // itself, so it stays valid after applySucceedView_ is reset.
  UIViewAnimation::animateWithDuration(0.5, [shown] {
    shown->firstDotImageView()->setAlpha(1);
    shown->secondImageView()->setAlpha(0);
    shown->thirdImageView()->setAlpha(0);
  });
  UIViewAnimation::animateWithDuration(0.4, 0.1, UIViewAnimationOptions::None,
                                       [shown] { shown->secondImageView()->setAlpha(1); });
  UIViewAnimation::animateWithDuration(0.2, 0.3, UIViewAnimationOptions::None,
                                       [shown] { shown->thirdImageView()->setAlpha(1); });
  // The weak reference keeps the timer from extending the page's life; if the page is gone when it
  // fires, nothing opens.
  enterActivityPage_ = RunLoop::main().schedule(kAnimationSeconds, TimerModes::Default, [weak = weakSelf(this)] {
    if (auto page = weak.lock()) page->enterActivityPage();
  });
}

// The confirmation is taken down before the push, so it is not there when the user comes back. The
// result of route() is not consulted: for an id without a check-in screen, such as 13, this page
// stays in front and the opener still hears true.
void VLVorlaAddActivityDetailViewController::enterActivityPage() {
  if (applySucceedView_) applySucceedView_->removeFromSuperview();
  applySucceedView_.reset();
  VLVorlaAddActivityRouter::route(*this, activityID_, activityName_, true);
  if (applySucceed_) applySucceed_(true);
}

void VLVorlaAddActivityDetailViewController::popVorlaAdd() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Reached through the delegate that participant() hands to the login screen. The user has to open
// the page again to join.
void VLVorlaAddActivityDetailViewController::getLogin() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(false);
}
