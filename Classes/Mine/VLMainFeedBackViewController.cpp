/*
 * Lists feedback categories in a grouped table and opens a form for the tapped one. A static table
 * of kinds drives it: kindAt turns a table position into an entry, which gives a cell its title
 * and gives a tap its form type and analytics event. A position without an entry yields a default
 * Kind, whose feedbackType of 0 stops the tap. Page views are begun on appearing and ended on
 * disappearing from one shared list of names, so the two stay paired.
 */
#include "VLMainFeedBackViewController.h"

#include "VLFeedBackViewController.h"
#include "VLMineNavigationItem.h"

#include "Kits/AnalyticsKit.h"
#include "Other/VLScreenClass.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"

namespace {

// Order matters twice: the entry at position i must have feedbackType i + 1 for kindOfType, and
// kindAt takes the first three entries as section 0 and the fourth and fifth as sections 1 and 2.
const QList<VLMainFeedBackViewController::Kind>& feedbackKinds() {
  static const QList<VLMainFeedBackViewController::Kind> kinds{
      {QStringLiteral("内容问题"), 1, QStringLiteral("clickSideSlideFeedBack_content"),
       QStringLiteral("clickSideSlideFeedBack_content_submit")},
      {QStringLiteral("程序问题"), 2, QStringLiteral("clickSideSlideFeedBack_procedure"),
       QStringLiteral("clickSideSlideFeedBack_procedure_submit")},
      {QStringLiteral("使用问题"), 3, QStringLiteral("clickSideSlideFeedBack_use"),
       QStringLiteral("clickSideSlideFeedBack_use_submit")},
      {QStringLiteral("其他问题"), 4, QStringLiteral("clickSideSlideFeedBack_otherError"),
       QStringLiteral("clickSideSlideFeedBack_otherError_submit")},
      {QStringLiteral("对Vorla的建议"), 5, QStringLiteral("clickSideSlideFeedBack_toVorlaAdvice"),
       QStringLiteral("clickSideSlideFeedBack_toVorlaAdvice_submit")}};
  return kinds;
}

// The fourth name ends in "其他错误" while that kind's title is "其他问题", so these names cannot be built
// from the titles.
const QStringList& menuPageNames() {
  static const QStringList names{QStringLiteral("点击侧滑的反馈_内容问题"), QStringLiteral("点击侧滑的反馈_程序问题"),
                                 QStringLiteral("点击侧滑的反馈_使用问题"), QStringLiteral("点击侧滑的反馈_其他错误"),
                                 QStringLiteral("点击侧滑的反馈_对Vorla的建议")};
  return names;
}

}  // namespace

VLMainFeedBackViewController::Kind VLMainFeedBackViewController::kindAt(const NSIndexPath& indexPath) {
  // Section 0 uses its row directly; later sections add 2 to their own number, so section 1 gives
  // 3, the fourth kind, and section 2 gives 4, the fifth.
  const qint64 index = indexPath.section() == 0 ? indexPath.row() : indexPath.section() + 2;
  const bool shown = indexPath.row() >= 0 && (indexPath.section() == 0 ? indexPath.row() < 3 : indexPath.row() == 0);
  // A section past the last gives an index of 5 or more, where QList::value returns a default Kind
  // instead of failing.
  return shown ? feedbackKinds().value(index) : Kind{};
}

VLMainFeedBackViewController::Kind VLMainFeedBackViewController::kindOfType(qint32 type) {
  // Type 4 reads index 3; type 0 gives index -1 and type 6 gives index 5, both outside the list,
  // so they return a default Kind.
  return feedbackKinds().value(type - 1);
}

void VLMainFeedBackViewController::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  tableView_ = std::make_shared<UITableView>(view()->bounds(), UITableViewStyle::Grouped);
  tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedSelf(this)));
  tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedSelf(this)));
  tableView_->setShowsVerticalScrollIndicator(false);
  tableView_->setScrollsToTop(false);
  view()->addSubview(tableView_);
  VLMineNavigationItem::install(*this, QStringLiteral("意见反馈"), QStringLiteral("返回.png"));
}

void VLMainFeedBackViewController::viewWillAppear(bool) {
  for (const QString& name : menuPageNames()) AnalyticsKit::beginLogPageView(name);
  VLMineNavigationItem::showBar(*this);
  tableView_->reloadData();
}

void VLMainFeedBackViewController::viewWillDisappear(bool) {
  for (const QString& name : menuPageNames()) AnalyticsKit::endLogPageView(name);
}

std::optional<CGFloat> VLMainFeedBackViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return VLScreenClass::isNarrow() ? 60 : 70;
}

std::shared_ptr<UITableViewCell> VLMainFeedBackViewController::cellForRowAtIndexPath(UITableView&,
                                                                                     const NSIndexPath& indexPath) {
  auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Value1, QString());
  cell->textLabel()->setText(kindAt(indexPath).title);
  cell->detailTextLabel()->setText(QStringLiteral("点击进入反馈"));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::Gray);
  cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
  return cell;
}

void VLMainFeedBackViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
  const Kind kind = kindAt(indexPath);
  auto navigation = navigationController();
  if (kind.feedbackType == 0 || !navigation) return;
  auto form = std::make_shared<VLFeedBackViewController>(UITableViewStyle::Grouped);
  // The title and type are set before the push, so the form has them by the time it is shown.
  form->setProTypeStr(kind.title);
  form->setFeedbackType(kind.feedbackType);
  AnalyticsKit::event(kind.tapEvent);
  navigation->pushViewController(form, true);
}
