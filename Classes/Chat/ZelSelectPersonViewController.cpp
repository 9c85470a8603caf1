/*
 * Turns the inherited address book into a multiple-selection picker. The table's own selection is
 * the single record of who is chosen: building a member's row adds that row to it, taps change it,
 * and clickedDone reads it back and resolves each index path through friendAt. The cells only
 * mirror that state with their marks.
 */
#include "ZelSelectPersonViewController.h"

#include "ZelSelectPersonTableViewCell.h"

#include "Foundation/WeakSelf.h"
#include "Kits/MessagingKit.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UITableView.h"

void ZelSelectPersonViewController::viewDidLoad() {
  ZelAddressBookViewController::viewDidLoad();
  setTitle(QStringLiteral("选择联系人"));
  tableView()->setAllowsMultipleSelection(true);
  // The button's handler holds the screen weakly, since the screen's navigation item keeps the
  // button and a strong capture would make a cycle.
  const auto weak = weakSelf(this);
  navigationItem()->setRightBarButtonItem(std::make_shared<UIBarButtonItem>(
      QStringLiteral("确定"), UIBarButtonItemStyle::Plain, [weak](UIBarButtonItem&) {
        if (auto self = weak.lock()) self->clickedDone();
      }));
}

// Compares by userId alone, so a changed name or portrait does not matter. A path without a friend
// is not a member.
bool ZelSelectPersonViewController::isPresentMember(const NSIndexPath& indexPath) const {
  const auto person = friendAt(indexPath);
  return person && std::any_of(seletedUsers().cbegin(), seletedUsers().cend(),
                               [&person](const MessagingUserInfo& user) { return user.userId == person->userId; });
}

std::shared_ptr<UITableViewCell> ZelSelectPersonViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                      const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<ZelSelectPersonTableViewCell>(
      table.dequeueReusableCellWithIdentifier(ZelSelectPersonTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<ZelSelectPersonTableViewCell>();
  // A path without a friend gives a row with a blank record instead of failing.
  const auto person = friendAt(indexPath).value_or(MessagingUserInfo());
  cell->lblName()->setText(person.name);
  cell->ivAva()->setImageWithURL(QUrl(person.portraitUri), UIImage::imageNamed(QStringLiteral("icon_person")));
  // A reused cell may have been locked for a member, so touches are turned on again before the
  // check below.
  cell->setUserInteractionEnabled(true);
  if (isPresentMember(indexPath)) {
    // Scrolling here would lay the table out again while it asks for this very row.
    table.selectRowAtIndexPath(indexPath, false, UITableViewScrollPosition::None);
    // The selection above is what clickedDone will read; this call sets the mark on the cell in
    // hand, which is then closed to taps.
    cell->setSelected(true);
    cell->setUserInteractionEnabled(false);
  }
  return cell;
}

std::optional<CGFloat> ZelSelectPersonViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return ZelSelectPersonTableViewCell::kHeight;
}

void ZelSelectPersonViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) {
  // The table may have no cell for the path, in which case there is no mark to update.
  if (auto cell = table.cellForRowAtIndexPath(indexPath)) cell->setSelected(true);
}

void ZelSelectPersonViewController::didDeselectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) {
  // A member already in the conversation cannot be taken out here.
  if (isPresentMember(indexPath)) return table.selectRowAtIndexPath(indexPath, false, UITableViewScrollPosition::None);
  if (auto cell = table.cellForRowAtIndexPath(indexPath)) cell->setSelected(false);
}

void ZelSelectPersonViewController::clickedDone() {
  const auto selected = tableView()->indexPathsForSelectedRows();
  if (selected.empty()) {
    std::make_shared<UIAlertView>(QStringLiteral("请选择联系人!"), QString(), std::weak_ptr<UIAlertViewDelegate>(),
                                  QStringLiteral("确定"))
        ->show();
    return;
  }
  // Paths that no longer resolve to a friend are skipped, so the list can be shorter than the
  // selection, or even empty.
  QList<MessagingUserInfo> users;
  for (const NSIndexPath& indexPath : selected) {
    const auto person = friendAt(indexPath);
    if (!person) continue;
    const MessagingUserInfo user{person->userId, person->name, person->portraitUri};
    // The kit gets the record before the completion runs, so a caller that opens the conversation
    // there finds the names and portraits already handed over.
    MessagingKit::sharedKit().refreshUserInfoCache(user, user.userId);
    users.append(user);
  }
  if (clickDoneCompletion_) clickDoneCompletion_(*this, users);
}
