// The application's post editor in the picture tour, logged in: opened on a topic whose name takes two lines by
// its page's publish button, from the "话题" tab, with text and three pictures; the source choice; the album in
// multi-picture mode with three ordered ticks; the nine-picture limit; and the album picker (its
// album list, a grid with three ticks and its maximum alert) over an album that also holds a subfolder album, a
// video file and an empty subfolder.

#include "ScreenTour.h"
#include "ScreenTourEditorSupport.h"
#include "ScreenTourSteps.h"

#include "Shell/rootViewController.h"

#include "Community/Editor/TvAssetsCollectionCell.h"
#include "Community/Editor/TvAssetsCollectionController.h"
#include "Community/Editor/TvImagePickerController.h"
#include "Community/Editor/VLComEditTableViewCell.h"
#include "Community/Editor/VLComEditTableViewController.h"
#include "Community/Feeds/TaviHomeFeedViewController.h"
#include "Community/Feeds/TaviNavigationController.h"
#include "Community/Feeds/VLTopicFeedViewController.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "Kits/CommunityListRequest.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/PlaceholderTextView.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UITableView.h"

#include <QDir>
#include <QFile>
#include <QPainter>

namespace {

// albumTicks picks the path at index 3 and albumPicker needs a full row of four, so neither works
// with fewer.
constexpr int kAlbumPictures = 4;
const QString kCameraSourceKey = QStringLiteral("cameraSource");

// A topic whose name is long enough for two header lines.
constexpr int kEditorTopicTab = 1;

// Keeps the longest name of the first page, counted in characters and not measured in lines. The
// comparison is strict, so the earlier of two equally long names stays. The result is null when no
// topic arrives within the limit, and openEditor then gives up.
CommunityTopicRef longTopic() {
  CommunityTopicRef found;
  bool answered = false;
  CommunityListRequest::allTopics(50)->fetchFirstPage([&](const CommunityList& list, bool, const NSError&) {
    for (const auto& record : list) {
      // The list can hold other kinds of record; get_if gives null for those and they are skipped.
      const auto* topic = std::get_if<CommunityTopicRef>(&record);
      if (topic && (!found || (*topic)->name.size() > found->name.size())) found = *topic;
    }
    answered = true;
  });
  RunLoop::main().runUntil([&] { return answered; }, ScreenTour::kAnswerLimit);
  return found;
}

}  // namespace

QImage ScreenTourEditorSupport::drawnPicture(int index) {
  QImage image(800, 600, QImage::Format_RGB32);
  image.fill(VLPalette::samplePhoto(index));
  QPainter painter(&image);
  painter.setPen(Qt::white);
  QFont font;
  font.setPixelSize(VLFontScale::kSampleEditorLetterPixels);
  painter.setFont(font);
  // The number drawn is one more than the index: index 2 shows 3.
  painter.drawText(image.rect(), Qt::AlignCenter, QString::number(index + 1));
  return image;
}

bool ScreenTourEditorSupport::useStillCamera(ScreenTour& tour, int index) {
  const QString path = QDir(Sandbox::root()).filePath(QStringLiteral("tour-camera.jpg"));
  // The path is the same on each call, so a later index replaces the earlier picture. The setting
  // is written only after the file, so a failed first call does not point the camera at a picture
  // that was not made.
  if (!drawnPicture(index).save(path, "JPEG")) {
    return tour.fail(QStringLiteral("the camera's still picture cannot be written"));
  }
  Settings::setValue(kCameraSourceKey, path);
  return true;
}

void ScreenTourEditorSupport::stopStillCamera() { Settings::removeValue(kCameraSourceKey); }

namespace {

using ScreenTourEditorSupport::drawnPicture;
using ScreenTourEditorSupport::openEditor;
using ScreenTourEditorSupport::shownOver;

// A subfolder album with two pictures, an empty subfolder and a video the photo filter leaves out.
void addAlbumsAndVideo() {
  // Both album steps come through here. mkpath also succeeds on a folder that exists, and the file
  // names are fixed, so a second run overwrites the files instead of adding more.
  const QDir root(PhotoAlbum::directory());
  if (root.mkpath(QStringLiteral("旅行"))) {
    for (int i = 0; i < 2; ++i) drawnPicture(i + 6).save(root.filePath(QStringLiteral("旅行/trip%1.jpg").arg(i)));
  }
  root.mkpath(QStringLiteral("空相册"));
  QFile video(root.filePath(QStringLiteral("clip.mp4")));
  // The length of 12 must be given, because the data starts with a zero byte and would otherwise
  // be taken as an empty string. The literal is split because "f" is a hex digit and would be read
  // as part of the escape before it.
  if (video.open(QIODevice::WriteOnly))
    video.write(
        QByteArray("\x00\x00\x00\x18"
                   "ftypmp42",
                   12));
}

bool fillAlbum(ScreenTour& tour) {
  // Tops the album up from the count it already has: with one picture there, indexes 1, 2 and 3
  // are added, and with four or more none.
  for (int i = int(PhotoAlbum::picturePaths().size()); i < kAlbumPictures; ++i)
    UIImageWriteToSavedPhotosAlbum(UIImage::imageWithQImage(drawnPicture(i)));
  tour.settle();
  addAlbumsAndVideo();
  // The count is read again after saving, so pictures that were not written fail here and not as
  // an index past the end in albumTicks.
  return PhotoAlbum::picturePaths().size() >= kAlbumPictures ||
         tour.fail(QStringLiteral("the album cannot be written"));
}

bool composed(ScreenTour& tour) {
  auto editor = openEditor(tour);
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  auto text = editor->composingCell()->comment();
  text->becomeFirstResponder();
  text->insertText(QStringLiteral("周末去操场拍的晚霞，分享给大家"));
  text->resignFirstResponder();
  // The pictures go straight to the editor, so this step needs no filled album. Indexes 3 to 5
  // show the numbers 4, 5 and 6.
  QList<std::shared_ptr<UIImage>> pictures;
  for (int i = 0; i < 3; ++i) pictures.append(UIImage::imageWithQImage(drawnPicture(i + 3)));
  editor->appendImages(pictures);
  tour.settle();
  if (!tour.save(QStringLiteral("community-editor"))) return false;

  editor->showImagePicker();
  tour.settle();
  if (!tour.save(QStringLiteral("community-editor-source"))) return false;
  // Closes the source choice only; the editor stays up until the next step calls backToRoot.
  editor->dismissViewControllerAnimated(false);
  tour.settle();
  return true;
}

bool albumTicks(ScreenTour& tour) {
  if (!fillAlbum(tour)) return false;
  auto editor = openEditor(tour);
  if (!editor) return tour.fail(QStringLiteral("the post editor did not open"));
  editor->showImagePicker();
  tour.settle();
  auto alert = std::dynamic_pointer_cast<UIAlertController>(shownOver(*editor));
  if (!alert) return tour.fail(QStringLiteral("no source choice"));
  // The last action is the one tapped, at index size - 1, and the cast after it tells whether the
  // album really opened.
  alert->actionTapped(qint64(alert->actions().size()) - 1);
  tour.settle();
  // Asked anew, because the screen shown over the editor is now the album and no longer the source
  // choice.
  auto picker = std::dynamic_pointer_cast<UIImagePickerController>(shownOver(*editor));
  if (!picker) return tour.fail(QStringLiteral("the album did not open"));
  const QStringList paths = PhotoAlbum::picturePaths();
  // Chosen out of their album order, so the ticks can be seen to follow the order of choice: the
  // third picture comes first, then the first, then the fourth. fillAlbum has made sure that index
  // 3 exists.
  for (int index : {2, 0, 3}) picker->choosePictureAtPath(paths[index]);
  tour.settle();
  if (!tour.save(QStringLiteral("community-editor-album-ticks"))) return false;
  picker->finishSelection();
  tour.settle();
  QList<std::shared_ptr<UIImage>> more;
  // Six more on top of the three just chosen make nine, the limit, before the picker is asked for
  // again.
  for (int i = 0; i < 6; ++i) more.append(UIImage::imageWithQImage(drawnPicture(i)));
  editor->appendImages(more);
  editor->showImagePicker();
  tour.settle();
  return tour.save(QStringLiteral("community-editor-limit"));
}

// Presents the picker from the root screen without the editor, so this step does not depend on a
// topic being served.
bool albumPicker(ScreenTour& tour) {
  if (!fillAlbum(tour)) return false;
  tour.backToRoot();
  auto root = ScreenTour::rootScreen();
  if (!root) return tour.fail(QStringLiteral("no root screen"));
  auto picker = std::make_shared<TvImagePickerController>();
  picker->setMinimumNumberOfSelection(1);
  // Three is what the taps below count on: three ticks fit, and the fourth goes over.
  picker->setMaximumNumberOfSelection(3);
  auto navigation = std::make_shared<TaviNavigationController>(picker);
  root->presentViewController(navigation, false);
  tour.settle();
  if (picker->assetsGroups().isEmpty()) return tour.fail(QStringLiteral("no albums listed"));
  if (!tour.save(QStringLiteral("album-picker"))) return false;
  picker->didSelectRowAtIndexPath(*picker->tableView(), NSIndexPath(0, 0));
  tour.settle();
  // The grid opens in the same navigation controller, so its top screen tells whether the album's
  // row led there.
  auto grid = std::dynamic_pointer_cast<TvAssetsCollectionController>(navigation->topViewController());
  auto cell = grid ? std::dynamic_pointer_cast<TvAssetsCollectionCell>(
                         grid->tableView()->cellForRowAtIndexPath(NSIndexPath(0, 0)))
                   : nullptr;
  if (!cell || cell->gridViews().size() < 4) return tour.fail(QStringLiteral("the album grid shows no row of four"));
  // A tile's tag is kTagBase plus its place in the row, so these are the third, first and second
  // tiles.
  for (qint64 tag : {2, 0, 1}) cell->tapGridWithTag(TvAssetsCollectionCell::kTagBase + tag);
  tour.settle();
  if (!tour.save(QStringLiteral("album-picker-ticks"))) return false;
  // The fourth tile goes over the maximum of three, which brings up the alert for the next
  // picture.
  cell->tapGridWithTag(TvAssetsCollectionCell::kTagBase + 3);
  tour.settle();
  // The result is held until backToRoot has cleared the alert and the picker, even when the save
  // failed.
  const bool saved = tour.save(QStringLiteral("album-picker-maximum"));
  tour.backToRoot();
  return saved;
}

}  // namespace

std::shared_ptr<UIViewController> ScreenTourEditorSupport::shownOver(UIViewController& editor) {
  // The editor's own presentation is asked first; its navigation controller, which may be null, is
  // the fallback.
  if (auto shown = editor.presentedViewController()) return shown;
  auto navigation = editor.navigationController();
  return navigation ? navigation->presentedViewController() : nullptr;
}

std::shared_ptr<VLComEditTableViewController> ScreenTourEditorSupport::openEditor(ScreenTour& tour) {
  tour.backToRoot();
  auto root = ScreenTour::rootScreen();
  auto topic = longTopic();
  // The tab is selected last, so nothing is switched when the root or the topic is missing.
  if (!root || !topic || !tour.selectTab(kEditorTopicTab)) return nullptr;
  // The "话题" tab's row of the topic, then the topic page's publish button, as a user goes.
  auto navigation = tour.visibleNavigationController();
  auto topics = navigation ? std::dynamic_pointer_cast<TaviHomeFeedViewController>(navigation->topViewController())
                           : nullptr;
  // runUntil's result tells a filled list from a timeout; an empty list ends the attempt here.
  if (!topics || !RunLoop::main().runUntil([&] { return !topics->dataSource().isEmpty(); }, ScreenTour::kAnswerLimit))
    return nullptr;
  // The first row of the topic only: a server may list one topic many times, and each tap opens a page.
  for (qsizetype row = 0; row < topics->dataSource().size(); ++row) {
    // The topic came from a request of its own, so its row is found by topicId and not by
    // position. If no row matches, nothing is tapped, the topics stay on top, and the cast to the
    // topic page below yields null.
    if (topics->dataSource().at(row)->topicId != topic->topicId) continue;
    topics->didSelectRowAtIndexPath(*topics->tableView(), NSIndexPath(0, row));
    break;
  }
  tour.settle();
  auto page = std::dynamic_pointer_cast<VLTopicFeedViewController>(navigation->topViewController());
  if (!page || !ScreenTour::touchView(page->editButton(), 0.1)) return nullptr;
  tour.settle();
  // Presented from the root of the tab screen, as every presentation is.
  auto presented = std::dynamic_pointer_cast<UINavigationController>(root->presentedViewController());
  // The presented screen is a navigation controller with the editor on top, which is why shownOver
  // also looks at that controller.
  auto editor = presented ? std::dynamic_pointer_cast<VLComEditTableViewController>(presented->topViewController())
                          : nullptr;
  // composed uses composingCell without a check, so an editor that has no such cell yet counts as
  // not opened.
  return editor && editor->composingCell() ? editor : nullptr;
}

namespace ScreenTourSteps {

// Each step opens its own screens and the two album steps fill the album themselves, so none
// relies on what another left behind.
void addCommunityEditorSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("community-editor"), composed);
  tour.addStep(QStringLiteral("community-editor-album"), albumTicks);
  tour.addStep(QStringLiteral("album-picker"), albumPicker);
}

}  // namespace ScreenTourSteps
