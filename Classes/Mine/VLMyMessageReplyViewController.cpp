/*
 * Shows the replies one per section and lets the user answer one from a bar above the keyboard.
 * Pages arrive through the paging object, whose callback fills the array that the table methods
 * index by section. A tap stores the section, adds the bar and focuses its field; the keyboard
 * notifications then move the bar, and publishing reads the stored section to find the comment to
 * answer. Closing the keyboard by a tap, a drag or a successful send ends in the same hide
 * handler, which takes the bar away.
 */
#include "VLMyMessageReplyViewController.h"

#include "VLMyMessageReplyViewCell.h"

#include "Foundation/JSON.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Foundation/URLCoding.h"
#include "Other/VLFontScale.h"
#include "Other/VLKeyboardAnimation.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLPalette.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLProgressHUD.h"
#include "Other/VLServerBase.h"
#include "Other/VLVorlaTextFieldView.h"
#include "UIKit/CALayer.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITapGestureRecognizer.h"

namespace {

const QString kReplyPlaceholder = QStringLiteral("回复这条评论");

}  // namespace

VLMyMessageReplyViewController::VLMyMessageReplyViewController(UITableViewStyle style)
    : UITableViewController(style),
      paging_(this, QStringLiteral("reply"), &VLCommonSingleValueModel::hasRely,
              [this](const QJsonObject& reply, bool firstPage) {
                // Also called with an empty reply when a pull down starts: the parsed page is then
                // empty and clearing leaves no rows. Later pages are appended after those already
                // held.
                myMessageReplyAllData_.setDataWithDictionary(reply);
                if (firstPage) replyArray_.clear();
                replyArray_.append(myMessageReplyAllData_.myMessageReplyAllDataArray);
              }) {}

void VLMyMessageReplyViewController::viewDidLoad() {
  tableView()->setScrollsToTop(false);
  tableView()->setBounces(true);
  // Made once here, but on the table just while the keyboard is up.
  tapKeydown_ = std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { tapKeyDown(); });
  makeReplyBar();
  // The table has to be attached before the first load, which reloads it and ends its header.
  paging_.attach(tableView());
  myMessageReplyInit();
}

void VLMyMessageReplyViewController::makeReplyBar() {
  const CGFloat W = tableView()->bounds().width();
  // The bar is built here but joins a view when a row is tapped.
  toolBar_ = std::make_shared<UIView>(CGRect(0, view()->bounds().height() - kBarHeight, W, kBarHeight));
  toolBar_->setBackgroundColor(VLPalette::kKeyboardBar);
  toolBar_->layer().setBorderWidth(1);
  toolBar_->layer().setBorderColor(VLPalette::kSeparator);
  // At a width of 375 the field spans 10 to 300 and the button 310 to 365, which leaves 10 at each
  // edge.
  textField_ = std::make_shared<VLVorlaTextFieldView>(CGRect(10, 10, W * 0.8 - 10, 30));
  textField_->setTextFieldWithTag(0, kReplyPlaceholder, false, UIKeyboardType::Default, NSTextAlignment::Left, 5,
                                  VLPalette::kLightSeparator, 1, Qt::black, UIFont::systemFontOfSize(VLFontScale::kCallout));
  textField_->setBackgroundColor(Qt::white);
  toolBar_->addSubview(textField_);
  sendButton_ = std::make_shared<UIButton>(CGRect(W * 0.8 + 10, 10, W * 0.2 - 20, 30));
  sendButton_->setBackgroundColor(VLPalette::kAccent);
  sendButton_->setTitle(QStringLiteral("回复"), UIControlState::Normal);
  sendButton_->setTitleColor(VLPalette::kText, UIControlState::Normal);
  sendButton_->addTarget(
      this, [this](UIControl&) { publishReply(); }, UIControlEvents::TouchDown);
  toolBar_->addSubview(sendButton_);
}

void VLMyMessageReplyViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  // The list starts from the top each time the screen appears.
  tableView()->setContentOffset(CGPoint(0, 0), false);
  auto& center = NotificationCenter::defaultCenter();
  // Observed just while this screen shows, so that a keyboard raised elsewhere does not move this
  // bar.
  keyUpSubscription_ = center.addObserver(this, UIKeyboardWillShowNotification, nullptr,
                                          [this](const Notification& note) { keyUp(note); });
  keyDownSubscription_ = center.addObserver(this, UIKeyboardWillHideNotification, nullptr,
                                            [this](const Notification& note) { keyDown(note); });
}

void VLMyMessageReplyViewController::viewWillDisappear(bool) {
  keyUpSubscription_.reset();
  keyDownSubscription_.reset();
}

// Rows

std::shared_ptr<UITableViewCell> VLMyMessageReplyViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                       const NSIndexPath& indexPath) {
  // The cast gives null both when no cell is waiting and when the waiting one has another type; a
  // new cell serves either case.
  auto cell = std::dynamic_pointer_cast<VLMyMessageReplyViewCell>(
      table.dequeueReusableCellWithIdentifier(VLMyMessageViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<VLMyMessageReplyViewCell>();
  // Each section has a single row, so the section is the index into the array. Past its end the
  // cell is returned unfilled.
  if (indexPath.section() < replyArray_.size()) cell->setMessageReplyCellWithModel(*replyArray_[indexPath.section()]);
  return cell;
}

std::optional<CGFloat> VLMyMessageReplyViewController::heightForRowAtIndexPath(UITableView&,
                                                                               const NSIndexPath& indexPath) {
  // 150 is the height of a row without its reply text.
  if (indexPath.section() >= replyArray_.size()) return 150;
  return VLMyMessageReplyViewCell::rowHeight(*replyArray_[indexPath.section()]);
}

// Answering

UIView& VLMyMessageReplyViewController::barHost() {
  // On the parent's view the bar stays outside the scrolling table; without a parent this screen's
  // own view has to do.
  auto parent = parentViewController();
  return parent ? *parent->view() : *view();
}

void VLMyMessageReplyViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (indexPath.section() >= replyArray_.size()) return;
  // Stored before the field gets focus, because focus raises the keyboard and keyUp scrolls to
  // this section. For the same reason the bar is already in its host by then.
  selectedSection_ = indexPath.section();
  UIView& host = barHost();
  // Placed at the bottom edge first, from where keyUp lifts it along with the keyboard.
  toolBar_->setFrame(CGRect(0, host.bounds().height() - kBarHeight, tableView()->bounds().width(), kBarHeight));
  host.addSubview(toolBar_);
  textField_->becomeFirstResponder();
}

void VLMyMessageReplyViewController::keyUp(const Notification& notification) {
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("MESSAGE_NO_ENABLE"));
  const CGRect keyboard = notification.userInfo.value(UIKeyboardFrameEndUserInfoKey).toRectF();
  const CGFloat hostHeight = barHost().bounds().height();
  const CGFloat width = tableView()->bounds().width();
  auto bar = toolBar_;
  // With a host 800 high and a keyboard of 300 the bar's top goes to 450, so its lower edge at 500
  // meets the keyboard. The values are captured by copy, as the locals are gone once the animation
  // runs on.
  VLKeyboardAnimation::animateLikeKeyboard(
      notification, [=] { bar->setFrame(CGRect(0, hostHeight - keyboard.height() - kBarHeight, width, kBarHeight)); });
  if (selectedSection_) {
    // Leaves 40 points above the answered row: a row at 400 scrolls the table to 360.
    const CGRect row = tableView()->rectForRowAtIndexPath(NSIndexPath(*selectedSection_, 0));
    tableView()->setContentOffset(CGPoint(0, row.y() - 40), true);
  }
  // Lets a tap on the list close the keyboard; keyDown takes it off again.
  tableView()->addGestureRecognizer(tapKeydown_);
}

void VLMyMessageReplyViewController::keyDown(const Notification& notification) {
  UIView& host = barHost();
  host.bringSubviewToFront(toolBar_.get());
  // The same resting place that didSelectRowAtIndexPath starts from.
  const CGRect rest(0, host.bounds().height() - kBarHeight, tableView()->bounds().width(), kBarHeight);
  auto bar = toolBar_;
  VLKeyboardAnimation::animateLikeKeyboard(notification, [bar, rest] { bar->setFrame(rest); });
  tableView()->removeGestureRecognizer(tapKeydown_);
  toolBar_->removeFromSuperview();
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("MESSAGE_ENABLE"));
}

void VLMyMessageReplyViewController::tapKeyDown() {
  // Runs at the start of every drag as well, so it does nothing unless the field has the focus.
  if (!textField_ || !textField_->isFirstResponder()) return;
  // Giving up the focus hides the keyboard, which brings keyDown in to remove the bar. Text not
  // yet sent is dropped.
  textField_->resignFirstResponder();
  textField_->setText(QString());
  textField_->setPlaceholder(kReplyPlaceholder);
}

void VLMyMessageReplyViewController::overlay(const QString& text) {
  // Places the message by the answered row, as a share of the screen height: a row at 315 on a
  // screen 800 high gives 0.25. With no row chosen, 115 makes the offset 0.
  const CGFloat rowTop =
      selectedSection_ ? tableView()->rectForRowAtIndexPath(NSIndexPath(*selectedSection_, 0)).y() : 115;
  VLProgressHUD::setHud(view(), text, (rowTop - 115) / UIScreen::mainScreen().bounds().height());
}

void VLMyMessageReplyViewController::publishReply() {
  // A pull down may have emptied or shortened the list since the row was tapped, so the stored
  // section is checked again before it is used.
  if (!selectedSection_ || *selectedSection_ >= replyArray_.size()) return;
  const auto& record = *replyArray_[*selectedSection_];
  commentId_ = record.commentId;
  // The reply cell unescapes what it shows, so the text goes out escaped.
  const QString escaped = URLCoding::stringByAddingPercentEscapes(textField_->text());
  if (escaped.isEmpty()) return overlay(QStringLiteral("回复不能为空"));
  const QJsonObject body = VLPostParametersModel::setUserReplyToOthersParameters(
      record.pageId, VLLoginSingle::newinstance()->userID, commentId_, escaped);
  // Accepted and refused answers share one handler, which judges by "commentOK" alone. A failed
  // request leaves the field as it is, so the user can send again.
  const auto answer = [this](const QJsonObject& reply) { replied(reply); };
  requests_.post(VLServerBase::longBase() + QStringLiteral("/page/addComment"), body)
      .onAccepted(answer)
      .onRefused(answer)
      .onFailed([this] { overlay(VLToast::kNetworkFailure); })
      .send();
}

void VLMyMessageReplyViewController::replied(const QJsonObject& reply) {
  const QJsonValue result = reply.value(QStringLiteral("commentOK"));
  // Returns before the field is touched; that is what keeps the typed text.
  if (jsonInteger(result) != 1) return overlay(QStringLiteral("回复失败"));
  NSLog(QStringLiteral("commentok:%1").arg(jsonDescription(result)));
  textField_->setText(QString());
  // Hides the keyboard, and keyDown then removes the bar. The chosen section stays set, so the
  // message below is still placed by the answered row.
  textField_->resignFirstResponder();
  overlay(QStringLiteral("回复成功"));
}
