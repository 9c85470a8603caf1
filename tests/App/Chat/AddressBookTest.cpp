// The address book and the contact picker: first letters from ICU's readings, the sections and their order, the
// headers by the number of friends at each load, the friend sync for an empty cache, and the picker's answer.
#include "ChatFixture.h"

#include "AlertDriver.h"
#include "ScreenDriver.h"

#include "Chat/ZelAddressBookViewController.h"
#include "Chat/ZelPersonDetailViewController.h"
#include "Chat/ZelSelectPersonViewController.h"
#include "Chat/hanZiFirstLetter.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"

namespace {

// Cases cache friends or sign in first, then open a screen and look at its sections. The order
// matters, because opening waits for sections to appear.
class AddressBookTest : public ChatFixture {
protected:
  // Ids count up from 2000 and the names all start with the same character, so these friends share
  // one first letter however many there are: people(19) gives ids 2000 to 2018.
  static QList<MessagingUserInfo> people(int count) {
    QList<MessagingUserInfo> list;
    for (int index = 0; index < count; ++index)
      list.append({QString::number(2000 + index), QStringLiteral("同学%1").arg(index), ""});
    return list;
  }
  static void cacheFriends(const QList<MessagingUserInfo>& friends) {
    for (const auto& person : friends) cache().insertFriendToDB(person);
  }
  // Shows the screen as the root of a new navigation controller, which replaces the one held from
  // an earlier call. It returns once there is at least one section, so without a cached or synced
  // friend the wait fails.
  template <class Screen>
  std::shared_ptr<Screen> open(std::shared_ptr<Screen> book = std::make_shared<Screen>()) {
    navigation_ = std::make_shared<UINavigationController>(book);
    screen_.show(navigation_);
    EXPECT_TRUE(waitFor([&] { return !book->allKeys().isEmpty(); }));
    return book;
  }
  static QStringList names(const QList<MessagingUserInfo>& users) {
    QStringList list;
    for (const auto& user : users) list.append(user.name);
    return list;
  }
  // The row of a friend in the table.
  static NSIndexPath rowOf(const ZelAddressBookViewController& book, const QString& userId) {
    for (qint64 section = 0; section < book.allKeys().size(); ++section) {
      const auto& list = book.allFriends().value(book.allKeys().at(section));
      for (qint64 row = 0; row < list.size(); ++row) {
        if (list.at(row).userId == userId) return NSIndexPath(section, row);
      }
    }
    // Neither number is a valid index, so a missing friend can't be taken for the first row.
    return NSIndexPath(-1, -1);
  }
  void tapRow(ZelAddressBookViewController& book, const QString& userId) {
    const NSIndexPath path = rowOf(book, userId);
    // A table only hands out cells for rows on screen, so the row is scrolled into view and given
    // time to settle before its cell is fetched. The second pause lets the result of the tap take
    // effect.
    book.tableView()->scrollToRowAtIndexPath(path, UITableViewScrollPosition::Middle, false);
    screen_.runFor(0.5);
    screen_.tap(book.tableView()->cellForRowAtIndexPath(path).get());
    screen_.runFor(0.5);
  }

  ScreenDriver screen_;
  std::shared_ptr<UINavigationController> navigation_;
};

}  // namespace

TEST_F(AddressBookTest, FirstLettersComeFromTheMandarinReadings) {
  // The samples cover ordinary readings, characters with several readings such as 0x957F (zhang or
  // chang, here 'z') and both edges of the range. Outside 0x4E00 to 0x9FA5 the low byte comes back
  // unchanged: 0x9FA6 gives 0xA6, and 'a' stays 'a'.
  struct Case {
    char16_t codeUnit;
    char letter;
  } const telling[] = {{0x4E00, 'y'}, {0x4E2D, 'z'}, {0x56FD, 'g'}, {0x4EBA, 'r'},
                       {0x957F, 'z'}, {0x884C, 'x'}, {0x9FA5, 'y'}, {0x5F20, 'z'},
                       {u'a', 'a'},   {u'7', '7'},   {0x9FA6, char(0xA6)}, {0x4DFF, char(0xFF)}};
  for (const auto& c : telling) {
    SCOPED_TRACE(int(c.codeUnit));
    EXPECT_EQ(hanZiFirstLetter(c.codeUnit), c.letter);
  }
  int overrides = 0;
  const auto* chosen = hanZiReadingOverrides(&overrides);
  EXPECT_EQ(overrides, 10);
  // Each chosen reading is looked up through the public function, which shows that it takes effect
  // there and is not merely listed in the table.
  for (int index = 0; index < overrides; ++index) EXPECT_EQ(hanZiFirstLetter(chosen[index].first), chosen[index].second);
  for (char16_t unit = 0x4E00; unit <= 0x9FA5; ++unit) {
    const char letter = hanZiFirstLetter(unit);
    // No Mandarin syllable in pinyin starts with i, u or v, so one of these would mean a wrong
    // reading. The assert stops at the first bad character instead of reporting thousands.
    ASSERT_TRUE(letter >= 'a' && letter <= 'z' && letter != 'i' && letter != 'u' && letter != 'v')
        << "U+" << std::hex << int(unit) << " gives " << int(letter);
  }
}

TEST_F(AddressBookTest, SectionsPutTheRestUnderHashFirstAndKeepTheFriendsOrder) {
  // Friends 1, 5 and 9 all fall under Z and must keep this order. A digit, a null name, an empty
  // name and a character just past the range have no letter and go under "#", while "alice" is
  // raised to A.
  const QList<MessagingUserInfo> friends = {
      {"1", "张三", ""}, {"2", "9号", ""}, {"3", "alice", ""}, {"4", "Bob", ""}, {"5", "周五", ""},
      {"6", QString(), ""}, {"7", "", ""}, {"8", QString(QChar(0x9FA6)) + "x", ""}, {"9", "中国", ""}};
  const auto sections = ZelAddressBookViewController::groupFriends(friends);
  EXPECT_EQ(sections.allKeys, QStringList({"#", "A", "B", "Z"}));
  EXPECT_EQ(names(sections.allFriends.value("Z")), QStringList({"张三", "周五", "中国"}));
  // Compares ids, because Qt treats a null and an empty string as equal and names could not tell
  // friends 6 and 7 apart.
  QStringList others;
  for (const auto& person : sections.allFriends.value("#")) others.append(person.userId);
  EXPECT_EQ(others, QStringList({"2", "6", "7", "8"}));
  EXPECT_EQ(ZelAddressBookViewController::hanZiToPinYinWithString("中国人"), "ZGR");
  // Null stays null and empty stays empty; since == can't separate the two, isNull is asked.
  EXPECT_TRUE(ZelAddressBookViewController::hanZiToPinYinWithString(QString()).isNull());
  EXPECT_EQ(ZelAddressBookViewController::hanZiToPinYinWithString(""), "");
}

TEST_F(AddressBookTest, HeadersAndTheIndexShowFromTwentyFriendsAtEachLoad) {
  connectKit();
  // One below the limit: with 19 friends the headers and the index stay hidden, and the friend
  // added later makes 20.
  cacheFriends(people(19));
  auto book = open<ZelAddressBookViewController>();
  EXPECT_TRUE(book->hideSectionHeader());
  EXPECT_TRUE(book->sectionIndexTitlesForTableView(*book->tableView()).isEmpty());
  EXPECT_TRUE(book->titleForHeaderInSection(*book->tableView(), 0).isEmpty());

  cache().insertFriendToDB({"3000", "新朋友", ""});
  // Has the open screen load again, as it would when it comes back into view.
  book->viewWillAppear(false);
  ASSERT_TRUE(waitFor([&] { return !book->hideSectionHeader() && book->friends().size() == 20; }));
  // 新 reads xin, so the key X shows that the grouping, and not just the friend list, has taken in
  // the new friend.
  waitFor([&] { return book->allFriends().contains("X"); });
  EXPECT_EQ(book->sectionIndexTitlesForTableView(*book->tableView()), book->allKeys());
  EXPECT_EQ(book->titleForHeaderInSection(*book->tableView(), 0), book->allKeys().first());

  // A screen opened with 20 friends already cached must show headers from its first load.
  auto fresh = open<ZelAddressBookViewController>();
  EXPECT_FALSE(fresh->hideSectionHeader());
}

TEST_F(AddressBookTest, AnEmptyCacheSyncsTheFriendsAndARowOpensTheDetail) {
  signIn();
  // Nothing was cached beforehand, so the rows can only come from the sync after signing in.
  auto book = open<ZelAddressBookViewController>();
  EXPECT_EQ(book->friends().size(), AccountStore::sampleMembers().size());
  tapRow(*book, "1101");
  auto detail = std::dynamic_pointer_cast<ZelPersonDetailViewController>(navigation_->topViewController());
  ASSERT_TRUE(detail);
  EXPECT_EQ(detail->userInfo().userId, "1101");
  EXPECT_EQ(detail->userInfo().name, "阿杰");
}

TEST_F(AddressBookTest, ThePickerKeepsPresentMembersSelectedAndAnswersThem) {
  connectKit();
  cacheFriends({{"1101", "阿杰", ""}, {"1102", "林小夕", ""}, {"1103", "跑步的猫", ""}});
  auto picker = std::make_shared<ZelSelectPersonViewController>();
  picker->setSeletedUsers({{"1102", "林小夕", ""}});
  // Stays without a value until the completion runs, which keeps "never answered" apart from
  // "answered with nobody".
  std::optional<QList<MessagingUserInfo>> answer;
  picker->setClickDoneCompletion([&](ZelSelectPersonViewController&, const QList<MessagingUserInfo>& users) { answer = users; });
  open(picker);
  EXPECT_EQ(picker->title(), "选择联系人");
  // 1102 is already a member, so a tap on it must not take it out of the answer; the tap on 1103
  // adds a new one.
  tapRow(*picker, "1102");
  tapRow(*picker, "1103");
  picker->clickedDone();
  ASSERT_TRUE(answer.has_value());
  QStringList chosen;
  for (const auto& user : *answer) chosen.append(user.userId);
  // The order of the answer is not part of what is checked, so the ids are sorted first.
  chosen.sort();
  EXPECT_EQ(chosen, QStringList({"1102", "1103"}));
  EXPECT_EQ(MessagingKit::sharedKit().getUserInfoCache("1103").value_or(MessagingUserInfo()).name, "跑步的猫");
}

TEST_F(AddressBookTest, DoneWithNothingSelectedAsksForAContact) {
  connectKit();
  cacheFriends({{"1101", "阿杰", ""}});
  auto picker = open(std::make_shared<ZelSelectPersonViewController>());
  bool answered = false;
  picker->setClickDoneCompletion([&](auto&, const auto&) { answered = true; });
  // With nothing selected, the alert has to take the place of the completion, which must not run
  // at all.
  picker->clickedDone();
  screen_.runFor(1);
  EXPECT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::title(), "请选择联系人!");
  EXPECT_FALSE(answered);
}
