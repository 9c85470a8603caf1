/*
 * Runs a search-as-you-type school list. A text change either empties the list or sends a request,
 * whose reply fills schools_, the source for the table's rows. Each search takes a number from
 * lastSearch_, and a reply with an older number is ignored. Tapping a row writes the choice to
 * shared records and then dismisses the screen. The keyboard observers are set up in
 * viewWillAppear and given up in viewWillDisappear.
 */
#include "VLSchoolLocationViewController.h"

#include "VLSchoolLocationAllData.h"
#include "VLSchoolLocationHeadView.h"
#include "VLSchoolLocationModel.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/URLCoding.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLFontScale.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLServerBase.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewCell.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UITextView.h"

namespace {

// Setting this text on the prompt label shows the prompt; setting an empty string hides it.
const QString kSchoolPrompt = QStringLiteral("请手动输入您的学校");
const QString kSchoolCellIdentifier = QStringLiteral("schoolSelect");

}  // namespace

void VLSchoolLocationViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  view()->setBackgroundColor(Qt::white);
  // The bar's button and the tap recognizer keep closures while this controller owns both, so they
  // capture it weakly to avoid a cycle.
  const auto weak = weakSelf(this);
  auto bar = VLNavigationBarStyle::makeBar(QStringLiteral("选择您的学校"), VLFontScale::kLargeTitle, 50, [weak] {
    if (auto self = weak.lock()) self->popPersonal();
  });
  navigationBar_ = bar.bar;
  backButton_ = bar.backButton;
  view()->addSubview(navigationBar_);

  const CGRect screen = UIScreen::mainScreen().bounds();
  headView_ =
      std::make_shared<VLSchoolLocationHeadView>(CGRect(0, navigationBar_->frame().bottom(), screen.width(), 50));
  auto textView = headView_->schoolNameTextView();
  textView->setDelegate(weak);
  promptLabel_ = std::make_shared<UILabel>(CGRect(5, 8, textView->frame().width(), 18));
  promptLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  promptLabel_->setTextColor(VLPalette::kDetailText);
  promptLabel_->setNumberOfLines(1);
  promptLabel_->setText(kSchoolPrompt);
  textView->addSubview(promptLabel_);
  view()->addSubview(headView_);
  buildList();
  // Created here but attached to the view only while the keyboard is up, so that at other times it
  // does not compete with taps on the rows.
  tap_ = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
    if (auto self = weak.lock()) self->endTextEditing();
  });
}

void VLSchoolLocationViewController::buildList() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  const double headBottom = headView_->frame().bottom();
  auto separator = std::make_shared<UIView>(CGRect(20, headBottom, screen.width() - 40, 1));
  separator->setBackgroundColor(VLPalette::kPlaceholder);
  view()->addSubview(separator);
  tableView_ = std::make_shared<UITableView>(
      CGRect(0, separator->frame().bottom(), screen.width(), screen.height() - headBottom), UITableViewStyle::Plain);
  tableView_->setDataSource(weakSelf(this));
  tableView_->setDelegate(weakSelf(this));
  tableView_->setBounces(false);
  tableView_->setScrollsToTop(false);
  // In UIKit an empty footer stops a plain table from drawing separator lines below its last row.
  tableView_->setTableFooterView(std::make_shared<UIView>());
  view()->addSubview(tableView_);
}

void VLSchoolLocationViewController::viewWillAppear(bool animated) {
  UIViewController::viewWillAppear(animated);
  // The screen draws its own bar, so the navigation controller's bar is hidden here and shown
  // again in viewWillDisappear.
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, animated);
  const auto weak = weakSelf(this);
  auto& center = NotificationCenter::defaultCenter();
  keyboardShow_ = center.addObserverForName(UIKeyboardWillShowNotification, nullptr, [weak](const Notification&) {
    if (auto self = weak.lock()) self->view()->addGestureRecognizer(self->tap_);
  });
  keyboardHide_ = center.addObserverForName(UIKeyboardWillHideNotification, nullptr, [weak](const Notification&) {
    if (auto self = weak.lock()) self->view()->removeGestureRecognizer(self->tap_);
  });
}

void VLSchoolLocationViewController::viewWillDisappear(bool animated) {
  UIViewController::viewWillDisappear(animated);
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, animated);
  keyboardShow_ = {};
  keyboardHide_ = {};
  // A row tap raises the flag before it dismisses the screen, so this runs later and wins. It also
  // lowers the flag when no school was chosen; userSchool is left untouched.
  if (registerEnter_) VLCommonSingleValueModel::newinstance()->schoolchangeBool = false;
}

void VLSchoolLocationViewController::popPersonal() { dismissViewControllerAnimated(true); }

void VLSchoolLocationViewController::endTextEditing() { headView_->endEditing(); }

// Searching

void VLSchoolLocationViewController::textViewDidChange(UITextView& textView) {
  if (!textView.text().isEmpty()) {
    promptLabel_->setText(QString());
    locationRequest();
    return;
  }
  promptLabel_->setText(kSchoolPrompt);
  // Taking a new number without sending anything makes a pending reply stale. If search 3 is under
  // way when the text is emptied, the number becomes 4 and reply 3 cannot refill the list.
  ++lastSearch_;
  schools_.clear();
  tableView_->reloadData();
}

void VLSchoolLocationViewController::locationRequest() {
  // The selection is a row index into the old results and could mark a different school in the new
  // ones.
  selectedRow_.reset();
  const quint64 search = ++lastSearch_;
  // Only the answer to the last search is shown.
  auto shown = [this, search](const QJsonObject& reply) {
    if (lastSearch_ != search) return;
    // The parser object is made on the first reply and reused; each reply replaces its list, so no
    // schools carry over.
    if (!allData_) allData_ = std::make_shared<VLSchoolLocationAllData>();
    allData_->setDataWithDictionary(reply);
    schools_ = allData_->schoolSelectArray;
    headView_->allowEditing();
    tableView_->reloadData();
  };
  // Accepted and refused replies take the same path, so a refusal without a school array empties
  // the list. A failed request keeps the rows already shown, and a failure of an older search is
  // ignored.
  requests_
      .get(VLServerBase::longBase() + QStringLiteral("/user/searchSchool/") +
           URLCoding::pathSegment(headView_->schoolName()))
      .onAccepted(shown)
      .onRefused(shown)
      .onFailed([this, search] {
        if (lastSearch_ == search) locationResult();
      })
      .send();
}

void VLSchoolLocationViewController::locationResult() {
  headView_->allowEditing();
  promptLabel_->setText(kSchoolPrompt);
}

// The list

qint64 VLSchoolLocationViewController::numberOfRowsInSection(UITableView&, qint64) { return schools_.size(); }

std::optional<CGFloat> VLSchoolLocationViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return kRowHeight;
}

std::shared_ptr<UITableViewCell> VLSchoolLocationViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                       const NSIndexPath& indexPath) {
  // A reused cell still carries another row's content, so text, style and accessory are all set
  // again on each call.
  auto cell = tableView.dequeueReusableCellWithIdentifier(kSchoolCellIdentifier);
  if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kSchoolCellIdentifier);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  // A row outside the list would give a null pointer here, so schools_ must not change without a
  // reloadData after it, as both places that change it do.
  cell->textLabel()->setText(schools_.value(indexPath.row())->schoolName);
  cell->textLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  cell->textLabel()->setTextColor(VLPalette::kText);
  const auto mark = UIImage::imageNamed(QStringLiteral("chosen_hollow"));
  // If the image cannot be loaded, the button falls back to 20 by 20.
  auto accessory = std::make_shared<UIButton>(CGRect(CGPoint(), mark ? mark->size() : CGSize(20, 20)));
  // Rows that are not selected still get a new, blank button, which removes the mark a reused cell
  // may have had.
  if (selectedRow_ == indexPath) accessory->setBackgroundImage(mark, UIControlState::Normal);
  cell->setAccessoryView(accessory);
  return cell;
}

void VLSchoolLocationViewController::didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) {
  if (indexPath.row() < 0 || indexPath.row() >= schools_.size()) return;
  // The shared records are written before popPersonal, because viewWillDisappear may lower the
  // flag again and has to run after it was raised.
  VLLoginSingle::newinstance()->userSchool = schools_.at(indexPath.row())->schoolName;
  VLCommonSingleValueModel::newinstance()->schoolchangeBool = true;
  selectedRow_ = indexPath;
  tableView.reloadData();
  popPersonal();
}

// Dragging the list closes the keyboard, which gives the results more room.
void VLSchoolLocationViewController::scrollViewWillBeginDragging(UIScrollView&) { endTextEditing(); }
