/*
 * Shows the friends grouped by the first letter of their name. On each appearance getAllData takes
 * them from the database, or from a sync when the table is empty, and showFriends has groupFriends
 * sort them into sections off the calling thread. install then stores the result and reloads the
 * table, whose callbacks look up the letter in allKeys_ by section and the friends in allFriends_
 * by letter. The two must therefore change together.
 */
#include "ZelAddressBookViewController.h"

#include "ZeDataBaseManager.h"
#include "ZelAddressBookTableViewCell.h"
#include "ZelIMDataSource.h"
#include "ZelPersonDetailViewController.h"
#include "ZelStoryboard.h"
#include "hanZiFirstLetter.h"

#include "Foundation/Dispatch.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLNavigationBarStyle.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"

ZelAddressBookViewController::ZelAddressBookViewController() : UITableViewController(UITableViewStyle::Plain) {}

const QStringList& ZelAddressBookViewController::sectionKeys() {
  static const QStringList keys = [] {
    QStringList letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter) letters.append(QString(QChar(letter)));
    letters.append(QStringLiteral("#"));
    return letters;
  }();
  return keys;
}

// Gives one upper-case character per UTF-16 unit of the name, so the key is as long as the name.
// groupFriends uses just the first.
QString ZelAddressBookViewController::hanZiToPinYinWithString(const QString& name) {
  if (name.isNull()) return {};
  if (name.isEmpty()) return QStringLiteral("");
  QString key(name.size(), Qt::Uninitialized);
  for (qsizetype index = 0; index < name.size(); ++index)
    key[index] = QChar(char16_t(uchar(hanZiFirstLetter(name.at(index).unicode())))).toUpper();
  return key;
}

// Works on its argument alone and touches no member, so it can run on a worker.
ZelAddressBookViewController::Sections ZelAddressBookViewController::groupFriends(
    const QList<MessagingUserInfo>& friends) {
  Sections sections;
  for (const MessagingUserInfo& person : friends) {
    const QString key = hanZiToPinYinWithString(person.name);
    // An empty name gives a null character, which falls outside A to Z and lands with the others.
    const QChar first = key.isEmpty() ? QChar() : key.at(0);
    if (first >= u'A' && first <= u'Z') sections.allFriends[QString(first)].append(person);
    else sections.tempOtherArr.append(person);
  }
  if (!sections.tempOtherArr.isEmpty()) sections.allFriends.insert(QStringLiteral("#"), sections.tempOtherArr);
  // "#" sorts before the letters, as the numeric comparison put it.
  sections.allKeys = sections.allFriends.keys();
  std::sort(sections.allKeys.begin(), sections.allKeys.end());
  return sections;
}

// Groups in place and stores the keys and the others, but leaves it to the caller to store the
// returned groups.
QHash<QString, QList<MessagingUserInfo>> ZelAddressBookViewController::sortedArrayWithPinYinDic(
    const QList<MessagingUserInfo>& friends) {
  Sections sections = groupFriends(friends);
  allKeys_ = sections.allKeys;
  tempOtherArr_ = sections.tempOtherArr;
  return sections.allFriends;
}

void ZelAddressBookViewController::viewDidLoad() {
  UITableViewController::viewDidLoad();
  if (auto navigation = navigationController()) VLNavigationBarStyle::whiteItemsAndTitle(*navigation->navigationBar());
  setTitle(QStringLiteral("通讯录"));
  // An empty footer keeps a plain table from drawing separators for blank rows below the last
  // friend.
  tableView()->setTableFooterView(std::make_shared<UIView>(CGRect()));
}

void ZelAddressBookViewController::viewWillAppear(bool animated) {
  UITableViewController::viewWillAppear(animated);
  getAllData();
}

void ZelAddressBookViewController::getAllData() {
  keys_ = sectionKeys();
  // Until install runs the sections are empty, and the table callbacks cope by reading through
  // value(), which gives an empty result for a missing key.
  allFriends_.clear();
  allKeys_.clear();
  friends_ = ZeDataBaseManager::shareInstance().getAllFriends();
  if (!friends_.isEmpty()) return showFriends(friends_);
  const auto weak = weakSelf(this);
  ZelIMDataSource::shareInstance().syncFriendList([weak](const QList<ZelUserInfo>& synced) {
    if (auto self = weak.lock()) self->showFriends({synced.cbegin(), synced.cend()});
  });
}

void ZelAddressBookViewController::showFriends(const QList<MessagingUserInfo>& friends) {
  friends_ = friends;
  // Set at once, ahead of the sections: a short list shows neither headers nor the side index.
  hideSectionHeader_ = friends.size() <= kMostFriendsWithoutSections;
  const auto weak = weakSelf(this);
  // The list is captured by value, so the worker does not share friends_ with the screen; the weak
  // pointer drops the result when the screen is gone.
  Dispatch::globalAsync<Sections>([friends] { return groupFriends(friends); },
                                  [weak](Sections sections) {
                                    if (auto self = weak.lock()) self->install(sections);
                                  });
}

void ZelAddressBookViewController::install(const Sections& sections) {
  allFriends_ = sections.allFriends;
  allKeys_ = sections.allKeys;
  tempOtherArr_ = sections.tempOtherArr;
  tableView()->reloadData();
}

// Takes out the friends with the same userId, from friends_ alone: the sections and the table stay
// as they are until showFriends runs again.
void ZelAddressBookViewController::removeSelectedUsers(const QList<MessagingUserInfo>& users) {
  friends_.removeIf([&users](const MessagingUserInfo& person) {
    return std::any_of(users.cbegin(), users.cend(),
                       [&person](const MessagingUserInfo& user) { return user.userId == person.userId; });
  });
}

std::optional<MessagingUserInfo> ZelAddressBookViewController::friendAt(const NSIndexPath& indexPath) const {
  // An unknown section gives an empty key and so an empty list, and the row check then answers
  // nullopt.
  const auto& section = allFriends_.value(allKeys_.value(indexPath.section()));
  if (indexPath.row() < 0 || indexPath.row() >= section.size()) return std::nullopt;
  return section.at(indexPath.row());
}

qint64 ZelAddressBookViewController::numberOfRowsInSection(UITableView&, qint64 section) {
  return allFriends_.value(allKeys_.value(section)).size();
}

std::shared_ptr<UITableViewCell> ZelAddressBookViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                     const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<ZelAddressBookTableViewCell>(
      table.dequeueReusableCellWithIdentifier(ZelAddressBookTableViewCell::kReuseIdentifier));
  if (!cell) cell = std::make_shared<ZelAddressBookTableViewCell>();
  // A path without a friend still gets a cell, with a blank name and the placeholder picture.
  const auto person = friendAt(indexPath).value_or(MessagingUserInfo());
  cell->lblName()->setText(person.name);
  cell->imgvAva()->setImageWithURL(QUrl(person.portraitUri), UIImage::imageNamed(QStringLiteral("contact")));
  return cell;
}

QString ZelAddressBookViewController::titleForHeaderInSection(UITableView&, qint64 section) {
  return hideSectionHeader_ ? QString() : allKeys_.value(section);
}

QStringList ZelAddressBookViewController::sectionIndexTitlesForTableView(UITableView&) {
  return hideSectionHeader_ ? QStringList() : allKeys_;
}

std::optional<CGFloat> ZelAddressBookViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return ZelAddressBookTableViewCell::kHeight;
}

std::optional<CGFloat> ZelAddressBookViewController::heightForHeaderInSection(UITableView&, qint64) {
  // A height of zero closes the gap a hidden header would leave.
  return hideSectionHeader_ ? 0.0 : 22.0;
}

void ZelAddressBookViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) {
  table.deselectRowAtIndexPath(indexPath, true);
  const auto person = friendAt(indexPath);
  auto detail = std::dynamic_pointer_cast<ZelPersonDetailViewController>(
      ZelStoryboard::instantiateViewControllerWithIdentifier(QStringLiteral("ZelPersonDetailViewController")));
  // The tap is dropped when the friend has gone, the scene is of another type or there is no
  // navigation controller.
  if (!person || !detail || !navigationController()) return;
  detail->setUserInfo({person->userId, person->name, person->portraitUri});
  navigationController()->pushViewController(detail, true);
}
