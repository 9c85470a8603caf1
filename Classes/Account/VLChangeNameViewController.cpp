/*
 * Edits the nickname in a single text field that sits in a one-row table, with a length counter
 * laid over it. Text changes reach textFiledEditChanged through a notification subscription that
 * lasts from viewWillAppear to viewWillDisappear; it cuts the text and then refreshes the counter.
 * The result goes back through the shared VLCommonSingleValueModel record, not through a callback,
 * so saveChanges fills the record before it pops the screen.
 */
#include "VLChangeNameViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLFontScale.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLToast.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIColor.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UITextField.h"

namespace {

// The counter's frame in the view, over the table (the view's top lies under the navigation bar).
constexpr double kCounterTop = 130;
constexpr double kCounterWidth = 100;
constexpr double kCounterHeight = 20;

}  // namespace

// The character tested is the last one that would stay. With an emoji in units 49 and 50 of a
// 51-unit text, unit 49 is a high surrogate, so 49 units are kept and the whole emoji goes.
// Shorter texts return first, which also keeps the index in range.
QString VLChangeNameViewController::limitedName(const QString& text) {
  if (text.size() <= kNameLimit) return text;
  const bool splitsPair = text.at(kNameLimit - 1).isHighSurrogate();
  return text.left(splitsPair ? kNameLimit - 1 : kNameLimit);
}

void VLChangeNameViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // The callbacks below are held by controls that the controller itself holds, so a strong pointer
  // in them would keep it alive in a cycle.
  const auto weak = weakSelf(this);
  backButton_ = VLNavigationBarStyle::setUpItem(
      *navigationItem(), QStringLiteral("昵称"), VLFontScale::kLargeTitle,
      [weak] {
        if (auto self = weak.lock()) self->popPersonal();
      },
      50);
  navigationItem()->setRightBarButtonItem(
      std::make_shared<UIBarButtonItem>(QStringLiteral("确定"), UIBarButtonItemStyle::Plain, [weak](UIBarButtonItem&) {
        if (auto self = weak.lock()) self->saveChanges();
      }));

  const CGRect screen = UIScreen::mainScreen().bounds();
  nameEditTableview_ = std::make_shared<UITableView>(screen, UITableViewStyle::Grouped);
  nameEditTableview_->setScrollsToTop(false);
  nameEditTableview_->setTableHeaderView(std::make_shared<UIView>(CGRect(0, 0, 5, 15)));
  nameEditTableview_->setDataSource(weak);
  nameEditTableview_->setDelegate(weak);
  view()->addSubview(nameEditTableview_);

  // Made once here and handed to the cell later, so the typed text does not depend on the life of
  // a cell. The width leaves 10 points on both sides.
  nameTextField_ = std::make_shared<UITextField>(CGRect(10, 0, nameEditTableview_->frame().width() - 20, 45));
  nameTextField_->setTintColor(VLPalette::kAccent);
  nameTextField_->setClearButtonMode(UITextFieldViewMode::Always);
  nameTextField_->setTextAlignment(NSTextAlignment::Left);
  nameTextField_->setText(VLCommonSingleValueModel::newinstance()->userName);
  // The frame ends at the right screen edge: on a screen 375 wide it spans 275 to 375.
  countLabel_ = std::make_shared<UILabel>(
      CGRect(screen.width() - kCounterWidth, kCounterTop, kCounterWidth, kCounterHeight));
  countLabel_->setTextAlignment(NSTextAlignment::Center);
  countLabel_->setTextColor(VLPalette::kTertiaryText);
  // Reads the field and writes the label, so both must exist and the name must be set by now.
  updateCount();
  // Added after the table, so the counter is drawn on top of it.
  view()->addSubview(countLabel_);

  auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
    if (auto self = weak.lock()) self->nameTextField_->resignFirstResponder();
  });
  // Touches still reach the table and the field, although the tap also closes the keyboard.
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);
}

void VLChangeNameViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  if (auto navigation = navigationController()) {
    navigation->setNavigationBarHidden(false, animated);
    navigation->navigationBar()->setTintColor(Qt::white);
  }
  const auto weak = weakSelf(this);
  // Passing the field as the sender keeps the edits of other text fields out.
  textChanges_ = NotificationCenter::defaultCenter().addObserverForName(
      UITextFieldTextDidChangeNotification, nameTextField_.get(), [weak](const Notification&) {
        if (auto self = weak.lock()) self->textFiledEditChanged();
      });
}

void VLChangeNameViewController::viewDidAppear(bool animated) {
  UIViewController::viewDidAppear(animated);
  // A field can take the keyboard once it is in a window, so this waits until the screen has
  // appeared.
  nameTextField_->becomeFirstResponder();
}

void VLChangeNameViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  // Gives up the subscription taken in viewWillAppear, which makes a new one if the screen comes
  // back.
  textChanges_ = {};
}

qint64 VLChangeNameViewController::numberOfRowsInSection(UITableView&, qint64) { return 1; }

std::optional<CGFloat> VLChangeNameViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return 45;
}

std::shared_ptr<UITableViewCell> VLChangeNameViewController::cellForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, QStringLiteral("nameEdit"));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  // Adding the field moves it out of an earlier cell, as a view has one parent at a time.
  cell->contentView()->addSubview(nameTextField_);
  // The table gets its data source before viewDidLoad makes the label, hence the check.
  if (countLabel_) updateCount();
  return cell;
}

void VLChangeNameViewController::textFiledEditChanged() {
  // An open pinyin composition is not text yet.
  if (Keyboard::shared().primaryLanguage() == u"zh-Hans" && nameTextField_->markedTextRange()) return;
  const QString text = nameTextField_->text();
  // The text is written back only when it is too long, because setting it can move the cursor. The
  // counter is refreshed afterwards and so shows the length after the cut.
  if (text.size() > kNameLimit) nameTextField_->setText(limitedName(text));
  updateCount();
}

void VLChangeNameViewController::updateCount() {
  // Counts UTF-16 units like the limit does, so an emoji made of a surrogate pair adds 2.
  countLabel_->setText(QStringLiteral("%1/%2").arg(nameTextField_->text().size()).arg(kNameLimit));
}

void VLChangeNameViewController::saveChanges() {
  nameTextField_->resignFirstResponder();
  const QString name = nameTextField_->text();
  if (name.isEmpty()) {
    VLToast::show(view(), QStringLiteral("不能为空"));
    return;
  }
  auto record = VLCommonSingleValueModel::newinstance();
  // Flag and name are both in the record before the pop, so the screen underneath finds them when
  // it appears again.
  record->namechangeBool = true;
  record->userName = name;
  popPersonal();
}

void VLChangeNameViewController::popPersonal() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
