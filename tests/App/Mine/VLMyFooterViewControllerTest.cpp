/*
 * Checks the reading history screen, its row cell, and the model that parses collection answers.
 * The history tests write visits to the Footer table, open the screen from the tab and compare its
 * rows with a direct read of the table. Deleting on the screen removes the rows from view and
 * queues them; the table is changed when the screen goes away, so the tests push and pop screens
 * to make that happen. The database is a shared singleton which the helpers open and close around
 * their own use.
 */
#include "MineFixture.h"

#include "Mine/VLMyCollectionAllDataModel.h"
#include "Mine/VLMyCollectionDeleteView.h"
#include "Mine/VLMyFooterViewCell.h"
#include "Mine/VLMyFooterViewController.h"
#include "Mine/VLZMyViewController.h"
#include "UIKit/UILabel.h"
#include "Other/UITopLable.h"
#include "Other/VLDataBase.h"
#include "Other/VLMyCollectionDataModel.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"

#include "CraftedFiles.h"
#include "Foundation/RunLoop.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>
#include <QVariant>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// ID grows with each insert, so it keeps the order of the visits. pageid is not unique, which
// leaves it to the writer to keep one row per page. IF NOT EXISTS lets this run before every
// visit.
const QString kCreateFooter = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS Footer(ID INTEGER PRIMARY KEY AUTOINCREMENT,pageid INTEGER  , title TEXT, type TEXT, "
    "time TEXT,imagestr TEXT,imagedata TEXT,secondType TEXT)");

class VLMyFooterViewControllerTest : public MineFixture {
protected:
  void TearDown() override {
    VLDataBase::shareInstance()->closeDb();
    MineFixture::TearDown();
  }

  // A visit as the article page records it; a null category leaves the type column NULL.
  static void visit(qint64 pageId, const QString& title, const QString& category = QStringLiteral("校园")) {
    auto db = VLDataBase::shareInstance();
    ASSERT_TRUE(db->openDb());
    ASSERT_TRUE(db->createWithString(kCreateFooter));
    // Removes the page's earlier row first, so a page visited again has one row, with a new and
    // higher ID that moves it to the top of the list.
    db->deleteDataWithPageId(QStringLiteral("pageid"), QStringLiteral("Footer"), pageId);
    ASSERT_TRUE(db->insert(
        QStringLiteral(
            "INSERT INTO Footer(pageid,title,type,time,imagestr,imagedata,secondType) VALUES(?,?,?,?,?,?,?)"),
        {pageId, title, category.isNull() ? QVariant() : QVariant(category), QStringLiteral("03:05  03-02"),
         QStringLiteral("http://127.0.0.1:1/none.jpg"), QVariant(), QStringLiteral("11")}));
    db->closeDb();
  }

  static QList<qint64> pageIds(const QList<VLMyFooterViewController::Entry>& entries) {
    QList<qint64> ids;
    for (const auto& entry : entries) ids.append(entry->pageId.toInteger());
    return ids;
  }

  std::shared_ptr<VLMyFooterViewController> open() {
    tab_->pushFooter();
    driver_.runFor(1);
    auto screen = std::dynamic_pointer_cast<VLMyFooterViewController>(top());
    EXPECT_TRUE(screen);
    return screen;
  }

  // Goes through the table's selection method with a position, not a page id. In edit mode a tap
  // on a ticked row takes the tick away again.
  void tapRow(VLMyFooterViewController& screen, qint64 row) {
    screen.didSelectRowAtIndexPath(*screen.tableView(), NSIndexPath(0, row));
    driver_.runFor(0.1);
  }

  static QString selectAllTitle(const VLMyFooterViewController& screen) {
    return screen.deleteView()->allDeteleButton()->currentTitle();
  }
};

}  // namespace

TEST_F(VLMyFooterViewControllerTest, ListsTheVisitsNewestFirstLeavingOutRowsWithoutACategory) {
  visit(7, QStringLiteral("图书馆占座指南"));
  visit(9, QStringLiteral("食堂新菜单"));
  // The null QString is stored as NULL in the type column, and that row must be left out.
  visit(5, QStringLiteral("无类别"), QString());
  visit(7, QStringLiteral("图书馆占座指南"));
  // Page 7 was visited before and after page 9. Its second visit replaced the first, so it comes
  // once, in front.
  EXPECT_EQ(pageIds(VLMyFooterViewController::readFooter()), (QList<qint64>{7, 9}));
  auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(pageIds(screen->rows()), (QList<qint64>{7, 9}));
  EXPECT_EQ(screen->footerLabel()->text(), QStringLiteral("全部加载完毕"));
  driver_.saveScreenshot(QStringLiteral("mine-history.png"));
}

TEST_F(VLMyFooterViewControllerTest, TicksAndSelectAllKeepTheTitleInStep) {
  for (qint64 page : {1, 2, 3}) visit(page, QStringLiteral("文章%1").arg(page));
  auto screen = open();
  ASSERT_TRUE(screen);
  screen->setEditing(true, true);
  driver_.runFor(1);
  ASSERT_TRUE(screen->isEditMode());
  // The top of the delete bar lies above the bottom edge of the screen, so the bar has come into
  // view.
  EXPECT_LT(screen->deleteView()->frame().y(), UIScreen::mainScreen().bounds().height());
  // Two of three rows are ticked, so the button still offers to select all; the third tick turns
  // it to unselect, and taking one away turns it back.
  for (qint64 row : {0, 1}) tapRow(*screen, row);
  EXPECT_EQ(selectAllTitle(*screen), VLMyCollectionDeleteView::kSelectAll);
  tapRow(*screen, 2);
  EXPECT_EQ(selectAllTitle(*screen), VLMyCollectionDeleteView::kUnselectAll);
  driver_.saveScreenshot(QStringLiteral("mine-history-edit.png"));
  tapRow(*screen, 1);
  EXPECT_EQ(selectAllTitle(*screen), VLMyCollectionDeleteView::kSelectAll);
  // Rows 0 and 2 are ticked at this point. With one row unticked the button ticks all of them;
  // pressed again with all ticked, it clears them all.
  screen->allDelelte();
  EXPECT_EQ(selectAllTitle(*screen), VLMyCollectionDeleteView::kUnselectAll);
  for (const auto& flag : screen->checkFlags()) EXPECT_TRUE(flag.isChecked);
  screen->allDelelte();
  for (const auto& flag : screen->checkFlags()) EXPECT_FALSE(flag.isChecked);

  // Leaving edit mode clears the ticks; the rows stay.
  tapRow(*screen, 0);
  screen->setEditing(false, true);
  driver_.runFor(1);
  EXPECT_FALSE(screen->isEditMode());
  EXPECT_EQ(screen->rows().size(), 3);
  for (const auto& flag : screen->checkFlags()) EXPECT_FALSE(flag.isChecked);
}

TEST_F(VLMyFooterViewControllerTest, DeletedRowsLeaveTheTableWhenTheScreenGoesAwayAndARevisitKeepsItsRow) {
  for (qint64 page : {1, 2, 3}) visit(page, QStringLiteral("文章%1").arg(page));
  auto screen = open();
  ASSERT_TRUE(screen);
  screen->setEditing(true, true);
  driver_.runFor(1);
  screen->deleteCollect();
  EXPECT_EQ(screen->rows().size(), 3) << "nothing marked, nothing deleted";
  // Newest first the rows are 3, 2, 1, so positions 0 and 2 are pages 3 and 1.
  tapRow(*screen, 0);
  tapRow(*screen, 2);
  screen->deleteCollect();
  driver_.runFor(1);
  EXPECT_EQ(pageIds(screen->rows()), QList<qint64>{2});
  // Held in row order until the screen goes away; up to then the table still has all three.
  EXPECT_EQ(pageIds(screen->pendingDeletes()), (QList<qint64>{3, 1}));
  EXPECT_EQ(pageIds(VLMyFooterViewController::readFooter()), (QList<qint64>{3, 2, 1})) << "not before leaving";

  // Something pushed over the list runs the deletes.
  navigation_->pushViewController(std::make_shared<UIViewController>(), false);
  driver_.runFor(1);
  EXPECT_EQ(pageIds(VLMyFooterViewController::readFooter()), QList<qint64>{2});
  // The queue must be empty after a successful run, or the next time the screen goes away the same
  // deletes would run again.
  EXPECT_TRUE(screen->pendingDeletes().isEmpty());

  // Page 3 is visited again from there; coming back and leaving again keeps its new row.
  visit(3, QStringLiteral("文章3"));
  // The first pop comes back to the list and the second leaves it. A delete of page 3 still in the
  // queue would now take the row the new visit wrote.
  navigation_->popViewControllerAnimated(false);
  driver_.runFor(1);
  navigation_->popViewControllerAnimated(false);
  driver_.runFor(1);
  EXPECT_EQ(pageIds(VLMyFooterViewController::readFooter()), (QList<qint64>{3, 2}));
}

// A batch that fails in part keeps only its failed deletes: a later run must not take the new row of a page
// visited since.
TEST_F(VLMyFooterViewControllerTest, APartlyFailedBatchKeepsOnlyTheDeletesThatFailed) {
  for (qint64 page : {1, 2, 3}) visit(page, QStringLiteral("文章%1").arg(page));
  auto db = VLDataBase::shareInstance();
  ASSERT_TRUE(db->openDb());
  // Makes each delete of page 3 fail while the others go through. It is created after the visits,
  // because visit() itself deletes a page's old row.
  ASSERT_TRUE(db->createWithString(QStringLiteral(
      "CREATE TRIGGER keepThree BEFORE DELETE ON Footer WHEN old.pageid = 3 BEGIN SELECT RAISE(ABORT, 'kept'); END")));
  db->closeDb();
  auto screen = open();
  ASSERT_TRUE(screen);
  screen->setEditing(true, true);
  driver_.runFor(1);
  tapRow(*screen, 0);
  tapRow(*screen, 2);
  screen->deleteCollect();
  driver_.runFor(1);
  navigation_->pushViewController(std::make_shared<UIViewController>(), false);
  driver_.runFor(1);
  // Page 1 is deleted and page 3 is not: the failure of one delete does not undo or stop the
  // other.
  EXPECT_EQ(pageIds(VLMyFooterViewController::readFooter()), (QList<qint64>{3, 2}));
  EXPECT_EQ(pageIds(screen->pendingDeletes()), QList<qint64>{3});

  // With the trigger gone, the delete of page 3 can succeed when the screen is left again.
  ASSERT_TRUE(db->openDb());
  ASSERT_TRUE(db->createWithString(QStringLiteral("DROP TRIGGER keepThree")));
  db->closeDb();
  visit(1, QStringLiteral("文章1"));
  navigation_->popViewControllerAnimated(false);
  driver_.runFor(1);
  navigation_->popViewControllerAnimated(false);
  driver_.runFor(1);
  // Page 3 went with the repeated delete. Page 1 keeps the row of its new visit, which it would
  // lose if its finished delete had stayed in the queue.
  EXPECT_EQ(pageIds(VLMyFooterViewController::readFooter()), (QList<qint64>{1, 2}));
}

TEST_F(VLMyFooterViewControllerTest, TheRowCheckMarkFollowsEditMode) {
  VLMyFooterViewCell cell;
  cell.setChecked(true);
  EXPECT_EQ(cell.checkImageView(), nullptr) << "made on the first entry into edit mode";
  // Taken before edit mode so that the loop below can tell the views added by it from those the
  // cell already had.
  const auto before = cell.subviews();
  cell.setEditing(true, false);
  ASSERT_TRUE(cell.checkImageView());
  for (const auto& view : cell.subviews()) {
    const bool added = std::find(before.begin(), before.end(), view) == before.end();
    if (added && view != cell.checkImageView() && view != cell.backgroundView()) {
      EXPECT_TRUE(view->isHidden()) << "only the row's own mark shows";
    }
  }
  // The first entry shows the hollow mark even though setChecked(true) came before it; the second
  // entry, further down, shows the white one.
  EXPECT_EQ(cell.checkImageView()->image(), UIImage::imageNamed(QStringLiteral("chosen_hollow")));
  const auto background = cell.backgroundView();
  cell.setEditing(true, false);
  EXPECT_EQ(cell.backgroundView(), background) << "the same state changes nothing";
  cell.setEditing(false, false);
  cell.setEditing(true, false);
  EXPECT_EQ(cell.checkImageView()->image(), UIImage::imageNamed(QStringLiteral("chosen_white")));
}

TEST_F(VLMyFooterViewControllerTest, ASavedRowShowsTheDownloadedPictureLoggedInAndTheStoredOneLoggedOut) {
  // The item has both a picture address and stored bytes, so the login state alone decides which
  // of them the row uses.
  VLMyCollectionDataModel item;
  item.pageTitle = QStringLiteral("图书馆占座指南");
  item.imageSrc = rootUrl() + QStringLiteral("/images/cover1.jpg");
  // A stored cover far larger than the row is decoded at about the row's size, off the main thread, once.
  QImage cover(1600, 1200, QImage::Format_RGB32);
  cover.fill(Qt::darkGreen);
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  cover.save(&bytes, "JPG");
  item.imageData = bytes.data();
  auto cell = std::make_shared<VLMyFooterViewCell>();
  cell->setUsualCellWithModel(item);
  EXPECT_FALSE(cell->customImageView()->image()) << "decoded while the row was filled";
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return cell->customImageView()->image() != nullptr; }, 10));
  const auto shown = cell->customImageView()->image();
  const CGSize row = cell->customImageView()->bounds().size();
  const double scale = UIScreen::mainScreen().scale();
  // Points times the screen scale, rounded up, give the pixels the row needs. A row picture 100
  // points wide at scale 2 needs 200 pixels, so a decoded width from 200 to 400 passes, far below
  // the 1600 of the stored cover.
  const QSize rowPixels(int(std::ceil(row.width() * scale)), int(std::ceil(row.height() * scale)));
  EXPECT_TRUE(shown->qImage().width() >= rowPixels.width() && shown->qImage().height() >= rowPixels.height());
  EXPECT_LE(shown->qImage().width(), 2 * rowPixels.width()) << "decoded whole";
  auto other = std::make_shared<VLMyFooterViewCell>();
  other->setUsualCellWithModel(item);
  // Compared by pointer and without running the loop, so a second decoding could not pass.
  EXPECT_EQ(other->customImageView()->image(), shown) << "the second row showing it takes it from the cache";
  logIn(42, QStringLiteral("小薇"));
  cell->setUsualCellWithModel(item);
  // Logged in, the address is handed to the image view. The check stops there and does not wait
  // for a download.
  EXPECT_EQ(cell->customImageView()->imageURL(), QUrl(item.imageSrc));
  EXPECT_EQ(cell->titleLable()->text(), item.pageTitle);
}

// A cover from an article is outside input: one whose header shows a picture too costly to decode (an 8000 x 8000
// progressive JPEG) is refused unread, and a row filled again meanwhile keeps its own cover.
TEST_F(VLMyFooterViewControllerTest, AStoredCoverPastThePictureBoundsIsRefusedAndALateOneIsNotShown) {
  // 8000 x 8000 is 64 million pixels, about 256 MB at 4 bytes each, which is why the size in the
  // header has to be enough to refuse it.
  VLMyCollectionDataModel huge;
  huge.imageData = CraftedFiles::progressiveJpegClaimingSize(QSize(8000, 8000));
  // Every decoding ended and its answer handed to the row.
  const auto decoded = [] {
    RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 10);
    RunLoop::main().runFor(0.1);
  };
  auto cell = std::make_shared<VLMyFooterViewCell>();
  cell->setUsualCellWithModel(huge);
  decoded();
  // The decoding has been waited for, so a missing picture here means a refusal and not one still
  // on its way.
  EXPECT_FALSE(cell->customImageView()->image());

  VLMyCollectionDataModel small;
  small.imageData = CraftedFiles::palettePng(QSize(400, 300), Qt::red);
  cell->setUsualCellWithModel(small);
  // The row is filled again with an empty item before the loop runs, so the small cover's answer
  // arrives when the row no longer shows that item and has to be dropped.
  cell->setUsualCellWithModel(VLMyCollectionDataModel());
  decoded();
  EXPECT_FALSE(cell->customImageView()->image()) << "the earlier filling's cover reached the row";
}

TEST(VLMyCollectionAllDataModel, MissingListsAreEmptyAndEachParseReplacesAll) {
  VLMyCollectionAllDataModel model;
  // The second entry is an empty object. It still becomes a row, so the array has 2.
  model.setDataWithDictionary(QJsonObject{
      {"count", 12}, {"collectList", QJsonArray{QJsonObject{{"pageId", 7}, {"collectId", 70}}, QJsonObject{}}}});
  EXPECT_EQ(model.allcount, 12);
  ASSERT_EQ(model.collectArray.size(), 2);
  EXPECT_EQ(model.collectArray[0]->collectId.toInteger(), 70);
  EXPECT_TRUE(model.secondTypeArray.isEmpty());
  // This answer has neither count nor collectList, so the total falls from 12 to 0 and the two
  // earlier rows go. Values kept from the last parse would mix two answers.
  model.setDataWithDictionary(QJsonObject{{"secondCollectList", QJsonArray{QJsonObject{{"pageId", 9}}}}});
  EXPECT_EQ(model.allcount, 0);
  EXPECT_TRUE(model.collectArray.isEmpty());
  // The rows under secondCollectList are the ones that land in secondTypeArray.
  EXPECT_EQ(model.secondTypeArray.size(), 1);
}
