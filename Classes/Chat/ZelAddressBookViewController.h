#pragma once
// "通讯录": the friends of the chat cache in sections by the first letter of the Mandarin reading of their names
// (hanZiFirstLetter), "#" for the rest, with a section index. With 19 friends or fewer a load hides the headers
// and the index; each load decides again. When the cache has no friends the provider syncs them. Grouping runs on
// a background queue per load and is installed on the main queue right before the table reloads. A tapped friend
// opens the person detail. The contact picker (ZelSelectPersonViewController) is this list with selection.

#include "Kits/MessagingUserInfo.h"
#include "UIKit/UITableViewController.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ZelAddressBookViewController : public UITableViewController {
public:
  // The friends of each section key, the keys in table order, and the "#" list.
  struct Sections {
    QHash<QString, QList<MessagingUserInfo>> allFriends;
    QStringList allKeys;
    QList<MessagingUserInfo> tempOtherArr;
  };
  static constexpr int kMostFriendsWithoutSections = 19;

  ZelAddressBookViewController();

  // The sort key: per code unit the upper-cased letter of hanZiFirstLetter; a null name gives a null key.
  static QString hanZiToPinYinWithString(const QString& name);
  // The sections of `friends` under `keys` ("A" ... "Z", "#"); linear in the number of friends.
  static Sections groupFriends(const QList<MessagingUserInfo>& friends);
  static const QStringList& sectionKeys();

  const QStringList& keys() const { return keys_; }
  const QList<MessagingUserInfo>& friends() const { return friends_; }
  const QHash<QString, QList<MessagingUserInfo>>& allFriends() const { return allFriends_; }
  const QStringList& allKeys() const { return allKeys_; }
  const QList<MessagingUserInfo>& tempOtherArr() const { return tempOtherArr_; }
  const QList<MessagingUserInfo>& seletedUsers() const { return seletedUsers_; }
  void setSeletedUsers(const QList<MessagingUserInfo>& users) { seletedUsers_ = users; }
  bool hideSectionHeader() const { return hideSectionHeader_; }

  QHash<QString, QList<MessagingUserInfo>> sortedArrayWithPinYinDic(const QList<MessagingUserInfo>& friends);
  void getAllData();
  void removeSelectedUsers(const QList<MessagingUserInfo>& users);
  // The friend at a row of the table.
  std::optional<MessagingUserInfo> friendAt(const NSIndexPath& indexPath) const;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("ZelAddressBookViewController"); }

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return allKeys_.size(); }
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  QString titleForHeaderInSection(UITableView& tableView, qint64 section) override;
  QStringList sectionIndexTitlesForTableView(UITableView& tableView) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

protected:
  // Groups `friends` in the background, then installs the sections and reloads.
  void showFriends(const QList<MessagingUserInfo>& friends);

private:
  void install(const Sections& sections);

  QStringList keys_;
  QList<MessagingUserInfo> friends_;
  QHash<QString, QList<MessagingUserInfo>> allFriends_;
  QStringList allKeys_;
  QList<MessagingUserInfo> tempOtherArr_;
  QList<MessagingUserInfo> seletedUsers_;
  bool hideSectionHeader_ = false;
  quint64 loads_ = 0;
};
