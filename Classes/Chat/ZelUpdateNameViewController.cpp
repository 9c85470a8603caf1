/*
 * Edits a discussion's name in a one-row table and saves it through the messaging kit. A single
 * text field lives as long as the screen and is placed into whichever cell the table last asked
 * for. Text flows from displayText_ into the field on each row build, and from the field to the
 * kit on save. The opener sets the target id, text and completion beforehand and hears back only
 * after the kit accepts.
 */
#include "ZelUpdateNameViewController.h"

#include "Kits/MessagingKit.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLToast.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITapGestureRecognizer.h"

namespace {
// Height of the empty strip between the navigation bar and the field's row.
constexpr double kHeaderHeight = 15;
}  // namespace

// Laid out below the bar, so the field is not under it.
ZelUpdateNameViewController::ZelUpdateNameViewController() : UITableViewController(UITableViewStyle::Grouped) {
  setEdgesForExtendedLayout(UIRectEdge::None);
}

void ZelUpdateNameViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  // Tints the bar of the whole navigation controller, so the colour is not confined to this
  // screen.
  if (auto navigation = navigationController()) navigation->navigationBar()->setTintColor(UIColor::whiteColor());
  navigationItem()->setTitleView(VLNavigationBarStyle::titleView(QStringLiteral("讨论组名称"), 19, 50));
  auto back = VLNavigationBarStyle::backButton([weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->backBarButtonItemClicked();
  });
  back->setContentMode(UIViewContentMode::ScaleAspectFit);
  navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back));
  navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(
      QStringLiteral("保存"), UIBarButtonItemStyle::Plain, [weak = weakSelf(this)](UIBarButtonItem&) {
        if (auto self = weak.lock()) self->rightBarButtonItemClicked();
      }));
  tableView()->setScrollsToTop(false);
  tableView()->setTableHeaderView(std::make_shared<UIView>(CGRect(0, 0, view()->bounds().width(), kHeaderHeight)));
  // A tap anywhere in the view puts the keyboard away.
  auto tap = std::make_shared<UITapGestureRecognizer>([weak = weakSelf(this)](UIGestureRecognizer&) {
    if (auto self = weak.lock()) self->tfName_->resignFirstResponder();
  });
  // Touches still reach the views below; otherwise this recognizer could cancel taps meant for the
  // row or the field.
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);
}

std::shared_ptr<UITableViewCell> ZelUpdateNameViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                    const NSIndexPath&) {
  const double width = tableView.bounds().width();
  // A new cell is made for each request, and adding the shared field to it takes the field out of
  // the previous one.
  auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, QString());
  cell->setFrame(CGRect(0, 0, width, kRowHeight));
  // On a 320-wide table the field starts at 10 and is 300 wide.
  tfName_->setFrame(CGRect(kFieldInset, 0, width - 2 * kFieldInset, kRowHeight));
  tfName_->setDelegate(std::weak_ptr<UITextFieldDelegate>(sharedSelf(this)));
  // Building the row resets the field to the opener's text; typing never changes displayText_, so
  // a reload drops unsaved input.
  tfName_->setText(displayText_);
  tfName_->setClearButtonMode(UITextFieldViewMode::Always);
  tfName_->setTextAlignment(NSTextAlignment::Left);
  cell->contentView()->addSubview(tfName_);
  return cell;
}

void ZelUpdateNameViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  // The reload comes before the focus because rebuilding the row moves the field to another cell.
  tableView()->reloadData();
  tfName_->becomeFirstResponder();
}

void ZelUpdateNameViewController::viewWillDisappear(bool animated) {
  UITableViewController::viewWillDisappear(animated);
  // Ends editing on every way out, so the keyboard does not outlast the screen.
  tfName_->resignFirstResponder();
}

void ZelUpdateNameViewController::backBarButtonItemClicked() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void ZelUpdateNameViewController::rightBarButtonItemClicked() {
  const QString name = tfName_->text();
  if (name.isEmpty()) {
    VLToast::show(view(), kEmptyName);
    std::make_shared<UIAlertView>(QString(), kEmptyName, std::weak_ptr<UIAlertViewDelegate>(), QStringLiteral("确定"))
        ->show();
    return;
  }
  const auto weak = weakSelf(this);
  // The name is captured by value, as the local is gone by the time the kit answers.
  MessagingKit::sharedKit().setDiscussionName(
      targetId_, name,
      [weak, name] {
        // The strong reference keeps the screen alive through the completion and the pop. If it
        // has already gone, the rename stands but the opener is not told.
        auto self = weak.lock();
        if (!self) return;
        // The opener gets the name before the pop, so it can update its text before it shows
        // again.
        if (self->setDisplayTextCompletion_) self->setDisplayTextCompletion_(name);
        self->backBarButtonItemClicked();
      },
      [weak](int) {
        if (auto self = weak.lock()) VLToast::show(self->view(), kRenameRefused);
      });
}
