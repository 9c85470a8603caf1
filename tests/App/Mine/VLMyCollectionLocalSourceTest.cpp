/*
 * Checks the logged-out collection list without a screen. The tests write rows with
 * collectLocally, call load(), then read rows, counts and category labels back from the source,
 * while the listener adds a word to told_ for each callback it gets. The database and the login
 * session are shared singletons, so the category tree is set before each test and the database
 * closed after it.
 */
#include "MineFixture.h"

#include "Mine/VLMyCollectionLocalSource.h"
#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLDataBase.h"
#include "Other/VLLoginSingle.h"

#include <gtest/gtest.h>

namespace {

// The local source on its own, with a listener that records what it was told.
class VLMyCollectionLocalSourceTest : public MineFixture {
protected:
  void SetUp() override {
    MineFixture::SetUp();
    VLLoginSingle::newinstance()->userAllTypeArray = VLAllTypeInfoModel::newinstance()->allTypeArray;
  }
  void TearDown() override {
    VLDataBase::shareInstance()->closeDb();
    MineFixture::TearDown();
  }

  // Declared before source_, whose callbacks write to it, so it is built first and destroyed last.
  QStringList told_;
  VLMyCollectionLocalSource source_{{
      .rowsReplaced = [this] { told_ << QStringLiteral("rows"); },
      .rowsAppended = [this](qsizetype) { told_ << QStringLiteral("appended"); },
      .rowRemoved = [this](qsizetype) { told_ << QStringLiteral("removed"); },
      .categoriesChanged = [this] { told_ << QStringLiteral("categories"); },
      .pagingStarted = [this] { told_ << QStringLiteral("paging"); },
      .pageLoadEnded = [this] { told_ << QStringLiteral("ended"); },
  }};
};

}  // namespace

TEST_F(VLMyCollectionLocalSourceTest, GroupsTheTableByKnownCategoryNewestFirst) {
  collectLocally(1, 10);
  collectLocally(2, 11);
  collectLocally(3, 10);
  collectLocally(4, 99);  // a category the tree does not hold
  source_.load();
  EXPECT_EQ(told_, (QStringList{QStringLiteral("categories"), QStringLiteral("rows")}));
  EXPECT_EQ(pageIds(source_.rows()), (QList<qint64>{4, 3, 2, 1}));
  // The total counts page 4 although no category holds it: the labels add up to 2 + 1 = 3.
  EXPECT_EQ(source_.allcount(), 4);
  EXPECT_EQ(source_.categoryLabels(), (QStringList{QStringLiteral("法学"), QStringLiteral("外语学")}));
  EXPECT_EQ(source_.categoryTitle(0), QStringLiteral("法学(2)"));
  EXPECT_EQ(source_.categoryTitle(1), QStringLiteral("外语学(1)"));

  source_.showCategory(1);
  EXPECT_EQ(pageIds(source_.rows()), QList<qint64>{2});
  EXPECT_TRUE(source_.showAll());
  EXPECT_EQ(source_.rows().size(), 4);
}

TEST_F(VLMyCollectionLocalSourceTest, AnEmptyTableHasNothingToShowAll) {
  source_.load();
  EXPECT_TRUE(source_.rows().isEmpty());
  EXPECT_FALSE(source_.showAll()) << "the panel keeps its choice";
}

// Rows are stored by their 64-bit page id: a delete by its low 32 bits would take page 1 instead.
TEST_F(VLMyCollectionLocalSourceTest, ForgettingDeletesTheRowOfTheWhole64BitPageIdAndReadsOnce) {
  // This is 4294967297, whose low 32 bits are 1, the id of the other row.
  constexpr qint64 kWide = (qint64(1) << 32) + 1;
  collectLocally(1, 10);
  collectLocally(kWide, 10);
  VLLoginSingle::newinstance()->userCollect = QStringLiteral("1,%1,").arg(kWide);
  source_.load();
  ASSERT_EQ(pageIds(source_.rows()), (QList<qint64>{kWide, 1}));
  // takeRows gets positions, not page ids: position 0 is the newest row, kWide.
  const auto taken = source_.takeRows({0});
  EXPECT_EQ(pageIds(taken), QList<qint64>{kWide});
  // Drops what load() and takeRows() told, so that the count below is of forget() alone.
  told_.clear();
  source_.forget(taken);
  EXPECT_EQ(pageIds(VLMyCollectionLocalSource::readCollection()), QList<qint64>{1});
  EXPECT_EQ(pageIds(source_.rows()), QList<qint64>{1});
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, QStringLiteral("1,"));
  EXPECT_EQ(told_.count(QStringLiteral("rows")), 1) << "the list is read again once";
  told_.clear();
  source_.forget({});
  EXPECT_TRUE(told_.isEmpty()) << "nothing taken, nothing read";
}
