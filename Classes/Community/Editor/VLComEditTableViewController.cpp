/*
 * Runs the screen where one post is composed, from a restored draft to the hand-over to the
 * community kit. The picked pictures live in `chosenImages_`, from which the strip is rebuilt
 * after a change, while the text being edited lives in the row's text view, reached through the
 * weak `cell_`. Both `publish` and `close` settle an open composition first and stay on the screen
 * when it is refused. The answer to a post goes to a free function with its own copies of the
 * topic id and the draft. Button, alert and profile callbacks hold the controller weakly and do
 * nothing once it is gone.
 */
#include "VLComEditTableViewController.h"

#include "VLComEditDrafts.h"
#include "VLComEditTableViewCell.h"

#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviShowToast.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityPosting.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "UIKit/PlaceholderTextView.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITableView.h"

namespace {

constexpr double kHeaderInset = 20;
constexpr double kHeaderFontSize = 20;

// The post's answer, handled after the editor has gone: nothing of the editor is held.
void announcePostResult(const QString& topicId, const VLComEditDrafts::Draft& sent,
                        const QList<CommunityFeedRef>& feeds, const NSError& error) {
  // Null when the answer holds no feed, which the log line and the notification below both allow
  // for.
  const CommunityFeedRef first = feeds.isEmpty() ? nullptr : feeds.first();
  NSLog(QStringLiteral("responseObject:%1---%2----%3")
            .arg(QStringLiteral("CommunityFeedList"), first ? first->feedId : QStringLiteral("(null)"),
                 error.isNull() ? QStringLiteral("%1 feeds").arg(feeds.size()) : error.localizedDescription()));
  // The draft is kept before the notification goes out, so an observer that reopens the editor for
  // this topic can already find it.
  if (!error.isNull()) {
    TaviShowToast::showFetchResultTipWithError(error);
    VLComEditDrafts::keep(topicId, sent);
  }
  NotificationCenter::defaultCenter().postNotificationName(
      VLComEditTableViewController::kNotificationPostFeedResultNotification, first.get());
}

}  // namespace

std::shared_ptr<VLComEditTableViewController> VLComEditTableViewController::initWithTopic(
    const CommunityTopicRef& topic) {
  return std::make_shared<VLComEditTableViewController>(topic);
}

VLComEditTableViewController::VLComEditTableViewController(CommunityTopicRef topic) : topic_(std::move(topic)) {
  // The header starts under the opaque bar, not behind it.
  setEdgesForExtendedLayout(UIRectEdge::None);
}

// The order matters: the list is cleared before the draft refills it, and the draft is in place
// before the table asks for its row. `fetchProfile` comes last because its answer can reload the
// table, which needs the cell class registered by then.
void VLComEditTableViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  chosenImages_.clear();
  restoreDraft();
  setUpBar();
  auto table = tableView();
  table->setTableHeaderView(makeTopicHeader());
  table->registerClass(
      [](const QString& identifier) {
        return VLComEditTableViewCell::initWithStyle(UITableViewCellStyle::Default, identifier);
      },
      VLComEditTableViewCell::kReuseIdentifier);
  table->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  table->setScrollEnabled(false);
  fetchProfile();
}

void VLComEditTableViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  // The back and publish buttons sit in this bar, so it is shown again even when the screen before
  // had hidden it.
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
}

// Drafts are looked up by topic id, so an editor without a topic starts empty. The pictures are
// cut to `kMaxImages` because `openAlbum` subtracts their number from that limit and must not get
// a negative result.
void VLComEditTableViewController::restoreDraft() {
  if (!topic_) return;
  if (auto draft = VLComEditDrafts::take(topic_->topicId)) {
    restoredText_ = draft->text;
    chosenImages_ = draft->images.mid(0, kMaxImages);
  }
}

void VLComEditTableViewController::setUpBar() {
  if (auto navigation = navigationController()) navigation->navigationBar()->setBarTintColor(VLPalette::kBar);
  setTitleViewWithTitle(*this, QStringLiteral("话题"));
  auto back = std::make_shared<UIButton>(CGRect(14, 0, 11, 19));
  back->setImage(UIImage::imageNamed(QStringLiteral("返回.png")), UIControlState::Normal);
  back->imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
  // The controller owns its navigation item, which owns this button and so the handler; a strong
  // capture would close that ring and keep the editor alive for good.
  back->addTarget(
      [weak = weakSelf(this)](UIControl&) {
        if (auto self = weak.lock()) self->close();
      },
      UIControlEvents::TouchUpInside);
  navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back));
  setRightButtonWithTitle(*this, QStringLiteral("发布"), [weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->publish();
  });
}

// Builds the header around a label of fixed width whose height follows from the topic's name. A
// name that fits on one line is centred; a longer one is set to the left with an indent of eight
// spaces.
std::shared_ptr<UIView> VLComEditTableViewController::makeTopicHeader() {
  const double screen = VLScreenClass::width();
  auto header = std::make_shared<UIView>(CGRect(0, 0, screen, 0));
  // The width is final here although the height is still 0, since `wrapsTopicName` and the
  // measuring below read the width from this frame.
  topicName_ = std::make_shared<UILabel>(CGRect(kHeaderInset, kHeaderInset, screen - 2 * kHeaderInset, 0));
  topicName_->setNumberOfLines(0);
  topicName_->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
  topicName_->setFont(UIFont::systemFontOfSize(kHeaderFontSize));
  topicName_->setTextColor(VLPalette::kText);
  const QString name = topic_ ? topic_->name : QString();
  const CGSize unlimited(topicName_->frame().width(), 1e6);
  topicName_->setText(name);
  // The bare name is tested before the indent is added, as the spaces alone could push a name that
  // just fits onto a second line.
  if (wrapsTopicName()) {
    topicName_->setText(kTwoLinePrefix + name);
    topicName_->setTextAlignment(NSTextAlignment::Left);
  } else {
    topicName_->setTextAlignment(NSTextAlignment::Center);
  }
  // Measured only after the text is final, because the indent may have added a line.
  const double height = topicName_->sizeThatFits(unlimited).height();
  topicName_->setFrame({kHeaderInset, kHeaderInset, topicName_->frame().width(), height});
  // The 30 points are the 20 above the label and 10 left under it: a label 58 points high gives a
  // header of 88.
  header->setFrame({0, 0, screen, height + 30});
  header->addSubview(topicName_);
  return header;
}

// The phone measured one line of its 20-point font as 25 points at most; Noto's line is taller, so the test is
// one line's own height rather than that figure.
bool VLComEditTableViewController::wrapsTopicName() const {
  const double width = topicName_->frame().width();
  const double measured = topicName_->sizeThatFits({width, 1e6}).height();
  UILabel oneLine;
  oneLine.setFont(topicName_->font());
  oneLine.setText(QStringLiteral("话"));
  // The half point absorbs rounding: with a line height of 29, a measured 29.3 still counts as one
  // line, while two lines at about 58 do not.
  return measured > oneLine.sizeThatFits({width, 1e6}).height() + 0.5;
}

// Asks twice: the stored user fills the row early if there is one, then the served user replaces
// it. A failed or empty stored answer is passed over in silence, and the second request goes out
// either way. The inner callback captures the weak reference, not `self`, so a slow request does
// not keep a closed editor alive.
void VLComEditTableViewController::fetchProfile() {
  CommunityPosting::fetchStoredSessionUser(
      [weak = weakSelf(this)](const QList<CommunityUserRef>& users, const NSError& error) {
        auto self = weak.lock();
        if (!self) return;
        if (error.isNull() && !users.isEmpty()) self->takeProfileAnswer(users, error);
        CommunityPosting::fetchSessionUser([weak](const QList<CommunityUserRef>& served, const NSError& failure) {
          if (auto editor = weak.lock()) editor->takeProfileAnswer(served, failure);
        });
      });
}

// A failed or empty answer leaves `user_` as it was, so a stored user already shown stays when the
// served fetch fails.
void VLComEditTableViewController::takeProfileAnswer(const QList<CommunityUserRef>& users, const NSError& error) {
  if (!error.isNull()) {
    TaviShowToast::showFetchResultTipWithError(error);
    return;
  }
  if (users.isEmpty()) return;
  user_ = users.first();
  // The served profile may come while the text is edited: the row shows it in place, for a reload would end the
  // editing and type a composition still open.
  if (auto cell = cell_.lock()) {
    cell->setEditViewCellWith(user_);
    return;
  }
  // With no row alive yet, the reload makes the table ask for one, and `cellForRowAtIndexPath`
  // then fills in the user.
  tableView()->reloadData();
}

std::shared_ptr<UITableViewCell> VLComEditTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<VLComEditTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(VLComEditTableViewCell::kReuseIdentifier, indexPath));
  cell->setDelegate(weakSelf(this));
  if (user_) cell->setEditViewCellWith(user_);
  // A living row holds what the user has typed since, so the draft goes in only when no earlier
  // row remains. Without this test a reload would write the restored text over newer typing.
  if (cell_.expired()) {
    cell->comment()->setText(restoredText_);
    cell->setCellImagesWith(chosenImages_);
  }
  cell_ = cell;
  return cell;
}

void VLComEditTableViewController::showAlert(const QString& title, const QString& message) {
  auto alert = UIAlertController::alertControllerWithTitle(title, message, UIAlertControllerStyle::Alert);
  alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("OK"), UIAlertActionStyle::Default, {}));
  presentViewController(alert, true);
}

void VLComEditTableViewController::showTipMessage(const QString& message) {
  showAlert(QStringLiteral("提示"), message);
}

void VLComEditTableViewController::showImagePicker() {
  // This check also guards `openAlbum`, which is reached from the sheet below and so asks for at
  // least one picture.
  if (chosenImages_.size() >= kMaxImages) {
    showAlert(QString(), QStringLiteral("图片选择不能超过9张"));
    return;
  }
  auto sheet =
      UIAlertController::alertControllerWithTitle(QStringLiteral("选择图片"), QString(), UIAlertControllerStyle::Alert);
  sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel, {}));
  if (UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera)) {
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("拍照"), UIAlertActionStyle::Default,
                                                    [weak = weakSelf(this)](UIAlertAction&) {
                                                      if (auto self = weak.lock()) self->openCamera();
                                                    }));
  }
  sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("从相册选择"), UIAlertActionStyle::Default,
                                                  [weak = weakSelf(this)](UIAlertAction&) {
                                                    if (auto self = weak.lock()) self->openAlbum();
                                                  }));
  presentViewController(sheet, true);
}

void VLComEditTableViewController::openCamera() {
  auto picker = std::make_shared<UIImagePickerController>();
  picker->setSourceType(UIImagePickerControllerSourceType::Camera);
  picker->setAllowsEditing(true);
  picker->setDelegate(weakSelf(this));
  presentViewController(picker, true);
}

void VLComEditTableViewController::openAlbum() {
  auto picker = std::make_shared<UIImagePickerController>();
  picker->setAllowsMultipleSelection(true);
  // Only the free places are offered: with 7 pictures chosen the album allows 2 more.
  picker->setMaximumNumberOfSelection(kMaxImages - int(chosenImages_.size()));
  picker->navigationBar()->setBarTintColor(VLPalette::kBar);
  VLNavigationBarStyle::whiteItemsAndTitle(*picker->navigationBar());
  picker->setDelegate(weakSelf(this));
  presentViewController(picker, true);
}

void VLComEditTableViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    UIImagePickerController& picker, const UIImagePickerMediaInfo& info) {
  picker.dismissViewControllerAnimated(true);
  if (info.originalImage) appendImages({info.originalImage});
}

// Entries without an original image are skipped and the rest keep the order in which they were
// picked.
void VLComEditTableViewController::imagePickerControllerDidFinishPickingMultipleMedia(
    UIImagePickerController& picker, const QList<UIImagePickerMediaInfo>& infos) {
  picker.dismissViewControllerAnimated(true);
  QList<std::shared_ptr<UIImage>> images;
  for (const auto& info : infos)
    if (info.originalImage) images.append(info.originalImage);
  appendImages(images);
}

void VLComEditTableViewController::imagePickerControllerDidCancel(UIImagePickerController& picker) {
  picker.dismissViewControllerAnimated(true);
}

void VLComEditTableViewController::willShowViewController(UINavigationController& navigationController,
                                                          UIViewController&, bool) {
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent);
  navigationController.navigationBar()->setTintColor(Qt::white);
  navigationController.navigationBar()->setTitleTextAttributes({.foregroundColor = QColor(Qt::white)});
}

void VLComEditTableViewController::appendImages(const QList<std::shared_ptr<UIImage>>& images) {
  // The clamp to 0 is needed because `mid` takes a negative length to mean everything up to the
  // end. With 7 chosen and 4 picked, the first 2 are added and the others dropped; with 9 chosen,
  // none is.
  chosenImages_ += images.mid(0, std::max<qsizetype>(0, kMaxImages - chosenImages_.size()));
  refreshStrip();
}

// The index counts in `chosenImages_`, not in strip positions, where 0 is the add button. One
// outside the list is ignored.
void VLComEditTableViewController::deleteImage(qint64 index) {
  if (index < 0 || index >= chosenImages_.size()) return;
  chosenImages_.removeAt(index);
  refreshStrip();
}

// Without a living row nothing is drawn; the list is kept and goes into the row when the table
// next makes one.
void VLComEditTableViewController::refreshStrip() {
  if (auto cell = cell_.lock()) cell->setCellImagesWith(chosenImages_);
}

bool VLComEditTableViewController::settleComposition() {
  auto cell = cell_.lock();
  if (!cell || !cell->comment()->markedTextRange()) return true;
  auto text = cell->comment();
  const QString shown = text->text();
  // Typed as it shows, through the length check: a refused composition brings up the limit alert here, over the
  // editor, which stays with the text it had.
  text->unmarkText();
  // A refusal shows only as a changed text. With 299 units settled and 2 composing, the view shows
  // 301; the check refuses them, the text no longer equals `shown`, and the caller is told to
  // stay.
  return text->text() == shown;
}

// The composition is settled before anything is read, so the checks and the post see the final
// text. A failed check returns before the post is sent, leaving text and pictures in place.
void VLComEditTableViewController::publish() {
  if (!settleComposition()) return;
  auto cell = cell_.lock();
  CommunityFeedEntity entity;
  if (user_) entity.uid = user_->uid;
  entity.images = chosenImages_;
  // If the row does not exist, the restored draft is the only text there is.
  entity.text = cell ? cell->comment()->text() : restoredText_;
  if (entity.text.isEmpty() && entity.images.isEmpty()) {
    showAlert(QStringLiteral("警告"), QStringLiteral("文字和图片不能同时为空"));
    return;
  }
  // The service refuses a longer post (20008), and the text would be lost with the closed editor.
  if (entity.text.size() > VLComEditTableViewCell::kMaxTextLength) {
    showTipMessage(VLComEditTableViewCell::kLengthTip);
    return;
  }
  if (topic_) entity.topics = {topic_};
  const QString topicId = topic_ ? topic_->topicId : QString();
  // Copied by value into the callback, since the editor may be destroyed before the answer comes.
  const VLComEditDrafts::Draft sent{entity.text, entity.images};
  CommunityPosting::postFeed(entity, [topicId, sent](const QList<CommunityFeedRef>& feeds, const NSError& error) {
    announcePostResult(topicId, sent, feeds, error);
  });
  // Does not wait for the answer. The second `settleComposition` inside `close` finds nothing left
  // to settle.
  close();
}

// Nothing is saved here: a draft is kept only for a post that failed, so leaving with the back
// button drops the text and pictures.
void VLComEditTableViewController::close() {
  if (!settleComposition()) return;
  auto navigation = navigationController();
  if (!navigation || navigation->viewControllers().size() < 2) {
    dismissViewControllerAnimated(true);
  } else {
    navigation->popViewControllerAnimated(true);
  }
}
