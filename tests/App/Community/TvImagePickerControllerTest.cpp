/*
 * Runs the photo picker, its album grid and the asset library beneath them on real files in a
 * temporary folder. AlbumFolder writes the files and points the photoAlbumFolder setting at them,
 * so it has to exist before a PickerHarness, which presents the picker as soon as it is built. The
 * harness then opens albums and taps photos by index, and the tests read the grid's selection, the
 * alerts and what the finish block received. The ALAsset and ALAssetsLibrary tests mostly skip the
 * screens and ask the library or a single file directly. The setting and the authorization status
 * are shared by the whole process, so they are put back after use.
 */
#include "Community/Editor/TvAssetsCollectionCell.h"
#include "Community/Editor/TvAssetsCollectionController.h"
#include "Community/Editor/TvAssetsCollectionGrid.h"
#include "Community/Editor/TvImagePickerController.h"
#include "Community/Editor/TvImagePickerThumbnailView.h"

#include "AlertDriver.h"
#include "ScreenDriver.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "UIKit/UIImageView.h"
#include "UIKit/ALAssetsLibrary.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// An album folder: `photos` pictures of its own, a subfolder album, a subfolder of videos only and an empty one.
class AlbumFolder {
public:
  AlbumFolder(int photos, int albumPhotos = 2) {
    Settings::setValue(QStringLiteral("photoAlbumFolder"), dir_.path());
    // The number is padded to two digits, so name order matches number order. It also sets the
    // picture's colour and age through write().
    for (int i = 0; i < photos; ++i) write(QStringLiteral("own%1.png").arg(i, 2, 10, QLatin1Char('0')), i);
    QDir(dir_.path()).mkpath(QStringLiteral("旅行"));
    // Numbers from 100 on make the album's pictures newer than the folder's own. With albumPhotos
    // at 0 the subfolder exists but stays empty.
    for (int i = 0; i < albumPhotos; ++i) write(QStringLiteral("旅行/trip%1.png").arg(i), 100 + i);
    QDir(dir_.path()).mkpath(QStringLiteral("视频"));
    QFile video(dir_.filePath(QStringLiteral("视频/clip.mp4")));
    video.open(QIODevice::WriteOnly);
    // The length 12 is given because the data starts with a zero byte, where a plain string would
    // end. The literal is split because "f" is a hex digit and would otherwise be read as part of
    // the \x18 escape.
    video.write(QByteArray("\x00\x00\x00\x18"
                           "ftypmp42",
                           12) +
                QByteArray(64, '\0'));
    QDir(dir_.path()).mkpath(QStringLiteral("空"));
  }
  // Without this the next reader of the setting would be sent to a folder that is gone, since dir_
  // deletes it right after this body.
  ~AlbumFolder() { Settings::removeValue(QStringLiteral("photoAlbumFolder")); }

  // One number sets both colour and age: 30 degrees of hue and one second per step. Colours repeat
  // every 12 pictures, so 0 and 12 look alike, but their times still differ.
  void write(const QString& name, int hue) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((hue * 30) % 360, 200, 200));
    image.save(dir_.filePath(name));
    // Distinct times, oldest first in file order.
    QFile file(dir_.filePath(name));
    // The file is opened again after the save because setFileTime needs an open file, and a later
    // write would replace the time set here.
    file.open(QIODevice::ReadWrite);
    file.setFileTime(QDateTime::currentDateTime().addSecs(hue), QFileDevice::FileModificationTime);
  }
  QString path() const { return dir_.path(); }

private:
  QTemporaryDir dir_;
};

struct PickerHarness {
  ScreenDriver screen;
  std::shared_ptr<TvImagePickerController> picker = std::make_shared<TvImagePickerController>();
  std::shared_ptr<UINavigationController> navigation;
  // Empty until the finish block runs. The first part is the cancelled flag, the second the photos
  // handed over.
  std::optional<std::pair<bool, QList<ALAssetRef>>> finished;
  // Counted separately, since `finished` looks the same after one call as after two.
  int calls = 0;

  explicit PickerHarness(quint64 minimum, quint64 maximum) {
    auto root = std::make_shared<UIViewController>();
    screen.show(std::make_shared<UINavigationController>(root));
    picker->setMinimumNumberOfSelection(minimum);
    picker->setMaximumNumberOfSelection(maximum);
    // The block captures `this`, so the harness must stay where it was built while the picker can
    // still call it.
    picker->setFinishHandle([this](bool cancelled, const QList<ALAssetRef>& assets) {
      finished = {cancelled, assets};
      ++calls;
    });
    navigation = std::make_shared<UINavigationController>(picker);
    root->presentViewController(navigation, false);
    screen.runFor(1);
  }

  // Goes through the table's delegate method instead of a tap. Row 0 is the saved photos and
  // albums follow; the result is null when no grid ended up on top.
  std::shared_ptr<TvAssetsCollectionController> openAlbum(qint64 row) {
    picker->didSelectRowAtIndexPath(*picker->tableView(), NSIndexPath(0, row));
    screen.runFor(1);
    return std::dynamic_pointer_cast<TvAssetsCollectionController>(navigation->topViewController());
  }

  // Null when the table gives no cell for the row, so a row further down has to be scrolled into
  // view first. The pointer is not owned by the caller.
  TvAssetsCollectionCell* row(TvAssetsCollectionController& grid, qint64 row) {
    return dynamic_cast<TvAssetsCollectionCell*>(grid.tableView()->cellForRowAtIndexPath(NSIndexPath(0, row)).get());
  }

  // Taps the photo at album index `index` (newest first).
  void tick(TvAssetsCollectionController& grid, qint64 index) {
    // Four photos make a row, so index 5 is row 1 and the second tag of that row.
    auto* cell = row(grid, index / 4);
    // A fatal assertion leaves only this helper. The calling test goes on, and its own checks then
    // fail as well.
    ASSERT_TRUE(cell);
    screen.tap(cell->contentView()->viewWithTag(TvAssetsCollectionCell::kTagBase + index % 4));
    // The table holds a touch back a moment to tell a tap from a scroll.
    screen.runFor(0.5);
  }
};

TEST(TvImagePickerController, ListsSavedPhotosThenAlbumsWithPhotosOnly) {
  AlbumFolder album(3);
  PickerHarness harness(1, 9);
  const auto& groups = harness.picker->assetsGroups();
  ASSERT_EQ(groups.size(), 2) << "the video album, the empty one and the photo stream are not listed";
  EXPECT_EQ(groups[0]->type(), ALAssetsGroupType::SavedPhotos);
  // Only the three pictures lying in the folder itself count here. The two in the subfolder belong
  // to its own album.
  EXPECT_EQ(groups[0]->numberOfAssets(), 3);
  EXPECT_EQ(groups[1]->name(), QStringLiteral("旅行"));
  EXPECT_EQ(groups[1]->numberOfAssets(), 2);
  harness.screen.saveScreenshot(QStringLiteral("TvImagePickerController.png"));
}

TEST(TvImagePickerController, StackedThumbnailsDrawOneSquarePerPhotoUpToThree) {
  struct Case {
    int photos;
    QList<CGRect> squares;
  };
  // The full square is 70 wide at (0, 4) and comes last. Each one before it is 4 narrower and
  // moved 2 right and 2 up, so it stays centred and shows above the next. Five photos give the
  // same three squares as three do.
  const Case cases[] = {
      {1, {CGRect(0, 4, 70, 70)}},
      {2, {CGRect(2, 2, 66, 66), CGRect(0, 4, 70, 70)}},
      {3, {CGRect(4, 0, 62, 62), CGRect(2, 2, 66, 66), CGRect(0, 4, 70, 70)}},
      {5, {CGRect(4, 0, 62, 62), CGRect(2, 2, 66, 66), CGRect(0, 4, 70, 70)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.photos);
    AlbumFolder album(c.photos);
    // The group is built straight on the folder, so neither the library nor the picker takes part
    // in this test.
    auto group = std::make_shared<ALAssetsGroup>(ALAssetsGroupType::SavedPhotos, QStringLiteral("x"), album.path());
    TvImagePickerThumbnailView view(CGRect(8, 4, 70, 74));
    view.setAssetsGroup(group);
    EXPECT_EQ(view.squares(), c.squares);
  }
}

TEST(TvImagePickerController, NinePhotosMakeRowsOfFourFourAndOne) {
  AlbumFolder album(9);
  PickerHarness harness(1, 9);
  auto grid = harness.openAlbum(0);
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->tableView()->numberOfRowsInSection(0), 3);
  for (qint64 row = 0; row < 3; ++row) ASSERT_TRUE(harness.row(*grid, row)) << row;
  EXPECT_EQ(harness.row(*grid, 0)->gridViews().size(), 4u);
  EXPECT_EQ(harness.row(*grid, 2)->gridViews().size(), 1u);
  // The row is 375 wide, less two outer margins of 5 and three gaps of 5, which leaves 350 / 4 =
  // 87.5 a photo. The cast through float follows single-precision layout arithmetic.
  const double side = double(float((375 - 10 - 15) / 4.0));
  auto* first = harness.row(*grid, 0)->gridViews()[1];
  // The second photo starts at 5 + 87.5 + 5 = 97.5. The first row keeps 5 free at its top and has
  // frames 80 high, while the next row starts at 0 with 75.
  EXPECT_EQ(first->frame(), CGRect(5 + side + 5, 5, side, 80));
  EXPECT_EQ(harness.row(*grid, 1)->gridViews()[0]->frame(), CGRect(5, 0, side, 75));
  EXPECT_EQ(grid->assets().first()->path(), QDir(album.path()).filePath(QStringLiteral("own08.png"))) << "newest first";
}

// The thumbnails of the rows below the visible ones are loaded ahead on a worker thread, so that a scroll finds
// them in memory: they are made before the user scrolls, and then drawn without reading the disk cache.
TEST(TvImagePickerController, TheGridLoadsTheRowsBelowTheScreenAheadOfTheScroll) {
  AlbumFolder album(60);
  PickerHarness harness(1, 9);
  auto grid = harness.openAlbum(0);
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->tableView()->numberOfRowsInSection(0), 15);
  const QString cache = Sandbox::cachesDirectory() + QStringLiteral("/PhotoThumbnails");
  // The worker counts as the run loop's outside work until its last thumbnail is in memory.
  ASSERT_TRUE(RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 10));
  // At least 60 and not exactly 60, because the cache folder is not emptied before the test and
  // may hold other thumbnails.
  EXPECT_GE(QDir(cache).entryList(QDir::Files).size(), 60) << "every row's thumbnails, the unseen rows' too";
  // With the folder gone, a thumbnail read or made again could not go unnoticed: the last check
  // looks for the folder having come back.
  ASSERT_TRUE(QDir(cache).removeRecursively());
  // Picture 0 has hue 0 and the earliest time, so with the newest first it is the last photo of
  // the last row, row 14.
  const QColor oldest = QColor::fromHsv(0, 200, 200);
  grid->tableView()->setContentOffset(CGPoint(0, grid->tableView()->maximumContentOffset().y()));
  harness.screen.runFor(1);
  auto* last = harness.row(*grid, 14);
  ASSERT_TRUE(last);
  const QImage drawn = last->gridViews().back()->imageView()->image()->qImage();
  // The picture is a single colour, so the middle pixel stands for all of it and scaling cannot
  // change the result.
  EXPECT_EQ(drawn.pixelColor(20, 20).rgb(), oldest.rgb());
  EXPECT_FALSE(QFileInfo::exists(cache)) << "the last rows came from memory, not from the disk cache or the photos";
}

TEST(TvImagePickerController, TheMaximumRefusesATickAndUntickingAllowsAnother) {
  AlbumFolder album(9);
  PickerHarness harness(1, 3);
  auto grid = harness.openAlbum(0);
  ASSERT_TRUE(grid);
  for (qint64 index : {0, 1, 2}) harness.tick(*grid, index);
  // The fourth tap goes over the maximum of 3. It must bring the alert and leave the three earlier
  // ticks alone.
  harness.tick(*grid, 3);
  ASSERT_TRUE(AlertDriver::isShowing());
  EXPECT_EQ(AlertDriver::title(), QStringLiteral("警告"));
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("当前最多选择3张图片"));
  harness.screen.saveScreenshot(QStringLiteral("TvAssetsCollectionController-maximum.png"));
  AlertDriver::pressButton(QStringLiteral("好的"));
  EXPECT_FALSE(harness.row(*grid, 0)->gridViews()[3]->isSelected());
  EXPECT_EQ(grid->assetsSelection().size(), 3);
  harness.tick(*grid, 1);
  harness.tick(*grid, 3);
  EXPECT_FALSE(AlertDriver::isShowing());
  EXPECT_TRUE(harness.row(*grid, 0)->gridViews()[3]->isSelected());
  // The selection went from 0, 1, 2 to 0, 2 by the untick, and then to 0, 2, 3.
  EXPECT_EQ(grid->assetsSelectionArray(), (QList<qint64>{0, 2, 3}));
}

TEST(TvImagePickerController, DoneHandsThePhotosInTickOrderOnce) {
  AlbumFolder album(9);
  PickerHarness harness(1, 9);
  auto grid = harness.openAlbum(0);
  ASSERT_TRUE(grid);
  // The indexes neither rise nor fall throughout, so a result sorted by position or by date would
  // not match.
  for (qint64 index : {5, 2, 7}) harness.tick(*grid, index);
  harness.screen.saveScreenshot(QStringLiteral("TvAssetsCollectionController.png"));
  grid->done();
  // The second call comes before the run loop has turned, while the grid is still there, and must
  // not reach the block again.
  grid->done();
  harness.screen.runFor(1);
  ASSERT_TRUE(harness.finished);
  EXPECT_EQ(harness.calls, 1);
  EXPECT_FALSE(harness.finished->first);
  ASSERT_EQ(harness.finished->second.size(), 3);
  const auto& assets = grid->assets();
  EXPECT_EQ(harness.finished->second, (QList<ALAssetRef>{assets[5], assets[2], assets[7]}));
}

TEST(TvImagePickerController, DoneWithNothingTickedShowsTheMinimumAlertAndOneTickIsEnough) {
  AlbumFolder album(4);
  PickerHarness harness(2, 9);
  auto grid = harness.openAlbum(0);
  ASSERT_TRUE(grid);
  grid->done();
  ASSERT_TRUE(AlertDriver::isShowing());
  // The alert comes from an empty selection, and the minimum only fills its text. That is why the
  // single tick below is accepted although the minimum is 2.
  EXPECT_EQ(AlertDriver::message(), QStringLiteral("当前至少选择2张图片")) << "filled with the minimum given";
  EXPECT_FALSE(harness.finished);
  AlertDriver::pressButtonAtIndex(0);
  harness.tick(*grid, 0);
  grid->done();
  harness.screen.runFor(1);
  EXPECT_FALSE(AlertDriver::isShowing());
  ASSERT_TRUE(harness.finished);
  EXPECT_EQ(harness.finished->second.size(), 1);
}

TEST(TvImagePickerController, CancelCallsTheBlockOnceWithTheFlag) {
  AlbumFolder album(2);
  PickerHarness harness(1, 9);
  harness.picker->cancel();
  harness.screen.runFor(1);
  // The flag is what marks a cancel. The list is empty as well, so a block has to look at the flag
  // first.
  ASSERT_TRUE(harness.finished);
  EXPECT_TRUE(harness.finished->first);
  EXPECT_TRUE(harness.finished->second.isEmpty());
  EXPECT_EQ(harness.calls, 1);
}

TEST(ALAssetsLibrary, KindsFiltersAndAnUnreadableFolder) {
  AlbumFolder album(2);
  auto saved = ALAssetsLibrary::groupsOfType(ALAssetsGroupType::SavedPhotos);
  ASSERT_TRUE(std::holds_alternative<QList<ALAssetsGroupRef>>(saved));
  auto albums = std::get<QList<ALAssetsGroupRef>>(ALAssetsLibrary::groupsOfType(ALAssetsGroupType::Album));
  // The library lists all three subfolders, the video album and the empty one too. Leaving those
  // out is the picker's doing.
  ASSERT_EQ(albums.size(), 3);
  auto videos = *std::find_if(albums.begin(), albums.end(), [](auto& g) { return g->name() == u"视频"; });
  EXPECT_EQ(videos->numberOfAssets(), 1);
  EXPECT_EQ(videos->assets().first()->type(), ALAssetType::Video);
  // The filter acts on a group that already exists: the same album now counts 0 where it counted
  // its one video before.
  videos->setAssetsFilter(ALAssetsFilter::AllPhotos);
  EXPECT_EQ(videos->numberOfAssets(), 0);
  // A photo stream gives an empty list and not an error, so the std::get here holds a list.
  EXPECT_TRUE(
      std::get<QList<ALAssetsGroupRef>>(ALAssetsLibrary::groupsOfType(ALAssetsGroupType::PhotoStream)).isEmpty());

  QFile::setPermissions(QDir(album.path()).filePath(QStringLiteral("旅行")), QFileDevice::WriteOwner);
  // Root can read the folder whatever its permissions are, so the next check only runs where the
  // change really took effect.
  const bool rootIgnoresPermissions = QFileInfo(QDir(album.path()).filePath(QStringLiteral("旅行"))).isReadable();
  if (!rootIgnoresPermissions) {
    // An unreadable album is left out, 2 of 3 remaining, and does not make the whole request fail.
    EXPECT_EQ(std::get<QList<ALAssetsGroupRef>>(ALAssetsLibrary::groupsOfType(ALAssetsGroupType::Album)).size(), 2);
  }

  // A missing main folder is different from an unreadable album inside it: both kinds now answer
  // with an error and not with a shorter list.
  Settings::setValue(QStringLiteral("photoAlbumFolder"), QString(album.path() + QStringLiteral("/missing")));
  EXPECT_TRUE(std::holds_alternative<NSError>(ALAssetsLibrary::groupsOfType(ALAssetsGroupType::SavedPhotos)));
  EXPECT_TRUE(std::holds_alternative<NSError>(ALAssetsLibrary::groupsOfType(ALAssetsGroupType::Album)));
}

TEST(ALAssetsLibrary, ARefusedLibraryFailsEveryKindAndTheListStaysEmpty) {
  AlbumFolder album(2);
  // Set before the harness is built, because the picker asks for its groups while it is being
  // shown.
  ALAssetsLibrary::setAuthorizationStatus(ALAuthorizationStatus::Denied);
  PickerHarness harness(1, 9);
  EXPECT_TRUE(harness.picker->assetsGroups().isEmpty());
  // The status is static and would otherwise refuse the library to later tests. The check above is
  // an EXPECT, so this line runs even when that check fails.
  ALAssetsLibrary::setAuthorizationStatus(ALAuthorizationStatus::Authorized);
}

TEST(ALAsset, AFileThatDoesNotDecodeGivesNoPictureAndNoCrash) {
  AlbumFolder album(0, 0);
  QFile broken(QDir(album.path()).filePath(QStringLiteral("broken.jpg")));
  broken.open(QIODevice::WriteOnly);
  broken.write("\xFF\xD8\xFF\xE0 not really a jpeg");
  broken.close();
  ALAsset asset(broken.fileName());
  // The file still counts as a photo, so it can appear in a grid, and code that asks for its
  // pictures has to accept null.
  EXPECT_EQ(asset.type(), ALAssetType::Photo);
  EXPECT_EQ(asset.thumbnail(), nullptr);
  EXPECT_EQ(asset.defaultRepresentation().fullScreenImage(), nullptr);
}

TEST(ALAsset, AnExifOrientationSixIsReportedAndDrawnUpright) {
  AlbumFolder album(0, 0);
  // A 40 x 20 JPEG whose EXIF orientation (6) says "rotate 90 degrees clockwise to show".
  QImage wide(40, 20, QImage::Format_RGB32);
  wide.fill(Qt::red);
  QByteArray jpeg;
  // The JPEG is encoded into memory first, so that the orientation data can be put into the bytes
  // before the file is written.
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  wide.save(&buffer, "JPEG");
  const QByteArray exif = QByteArray::fromHex(
      "FFE10022457869660000"
      "4D4D002A00000008"
      "0001"
      "011200030000000100060000"
      "00000000");
  // Offset 2 is just behind the JPEG's two-byte start marker, ahead of the segments the encoder
  // wrote.
  jpeg.insert(2, exif);
  const QString path = QDir(album.path()).filePath(QStringLiteral("turned.jpg"));
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(jpeg);
  file.close();
  const ALAsset asset(path);
  EXPECT_EQ(asset.defaultRepresentation().orientation(), ALAssetOrientation::Right);
  auto upright = asset.defaultRepresentation().fullScreenImage();
  ASSERT_TRUE(upright);
  // The turn has been applied to the pixels, so the 40 x 20 file comes out 20 wide and 40 high.
  EXPECT_EQ(upright->qImage().size(), QSize(20, 40));
}

// A picture of one bit a pixel taller than the screen comes in the screen's size and in its own two colours, never
// as Qt's dithered black and white.
TEST(ALAsset, AOneBitPictureLargerThanTheScreenKeepsItsTwoColours) {
  AlbumFolder album(0, 0);
  QImage picture(1000, 3000, QImage::Format_Mono);
  // Neither entry is black or white, so a picture that lost its colour table on the way would fail
  // the colour checks below.
  picture.setColorTable({qRgb(201, 31, 117), qRgb(23, 171, 131)});
  picture.fill(0);
  // The lower half switches to the second colour, which gives each half one colour to look up
  // after scaling.
  for (int y = picture.height() / 2; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, 1);
  const QString path = QDir(album.path()).filePath(QStringLiteral("scan.png"));
  ASSERT_TRUE(picture.save(path));
  auto shown = ALAsset(path).defaultRepresentation().fullScreenImage();
  ASSERT_TRUE(shown);
  const QImage pixels = shown->qImage();
  // The screen's bounds are in points, so they are multiplied by the scale to compare with the
  // picture's pixels.
  const QSize screen = (UIScreen::mainScreen().bounds().size() * UIScreen::mainScreen().scale()).toSize();
  EXPECT_LE(pixels.height(), std::max(screen.width(), screen.height()));
  // The samples lie at a quarter and three quarters of the height, far from the edge at the middle
  // where scaling may blend the two colours.
  EXPECT_EQ(pixels.pixelColor(pixels.width() / 2, pixels.height() / 4), QColor(201, 31, 117));
  EXPECT_EQ(pixels.pixelColor(pixels.width() / 2, pixels.height() * 3 / 4), QColor(23, 171, 131));
}

}  // namespace

// The album list's Cancel and the grid's white title and light bar items show under the community's dark bar, and
// the grid's title is whole.
TEST(TvImagePickerController, BarItemsAndTheWholeTitleShowOnTheDarkBar) {
  AlbumFolder album(5);
  PickerHarness harness(1, 9);
  EXPECT_EQ(harness.navigation->navigationBar()->barTintColor(), TvImagePickerController::kBarTintColor);
  EXPECT_TRUE(harness.screen.findByText(QStringLiteral("取消")));
  auto grid = harness.openAlbum(0);
  ASSERT_TRUE(grid);
  auto* title = dynamic_cast<UILabel*>(grid->navigationItem()->titleView().get());
  ASSERT_TRUE(title);
  EXPECT_EQ(title->text(), QStringLiteral("相机胶卷"));
  // Measured with a width limit of 1e6, the text gives its full natural width, and the label must
  // be at least that wide.
  EXPECT_GE(title->frame().width(), title->sizeThatFits({1e6, 40}).width()) << "not cut to \"相…\"";
  // Checked again here because the list and the grid share one navigation bar, and opening the
  // grid must not change its colour.
  EXPECT_EQ(harness.navigation->navigationBar()->barTintColor(), TvImagePickerController::kBarTintColor);
  EXPECT_FALSE(harness.screen.saveScreenshot(QStringLiteral("album-picker-grid-bar.png")).isEmpty());
}
