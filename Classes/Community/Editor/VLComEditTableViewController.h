#pragma once
// The application's own editor of a new community post in one topic: the topic's name as the table header, one
// composing row (VLComEditTableViewCell) with the session user's avatar and name, at most 300 UTF-16 units of
// text and up to nine pictures taken with the camera or picked from the album. "发布" hands the post to the
// community kit and closes the editor at once (dismissed when it is its stack's root, else popped). The answer,
// whatever it is, is announced with "kNotificationPostFeedResultNotification" (object: the created post, or none).
// A failed post shows the community error toast over whatever screen is visible, and its text and pictures come
// back in the next editor opened for that topic (VLComEditDrafts). The service takes the author from the
// community session, so a post sent before the profile answered still goes out as the user.
//
// Openers reach it through the route VLComEditRoute: the app topic page presents it in a new navigation
// controller, the community topic page pushes it.

#include "VLComEditTableViewCell.h"
#include "VLComEditTableViewCellDelegate.h"

#include "Foundation/NSError.h"
#include "Kits/CommunityFeed.h"
#include "Kits/CommunityTopic.h"
#include "Kits/CommunityUser.h"
#include "UIKit/UIImagePickerControllerDelegate.h"
#include "UIKit/UITableViewController.h"

#include <QList>
#include <memory>

class UILabel;
class UIImage;
class VLComEditTableViewCell;

class VLComEditTableViewController : public UITableViewController,
                                     public VLComEditTableViewCellDelegate,
                                     public UIImagePickerControllerDelegate {
public:
  static inline const QString kNotificationPostFeedResultNotification =
      QStringLiteral("kNotificationPostFeedResultNotification");
  static constexpr int kMaxImages = 9;
  static constexpr double kRowHeight = VLComEditTableViewCell::kRowHeight;
  static inline const QString kTwoLinePrefix = QStringLiteral("        ");

  static std::shared_ptr<VLComEditTableViewController> initWithTopic(const CommunityTopicRef& topic);
  explicit VLComEditTableViewController(CommunityTopicRef topic);

  CommunityTopicRef topic() const { return topic_; }
  std::shared_ptr<UILabel> topicName() const { return topicName_; }
  CommunityUserRef user() const { return user_; }
  const QList<std::shared_ptr<UIImage>>& chosenImages() const { return chosenImages_; }
  std::shared_ptr<VLComEditTableViewCell> composingCell() const { return cell_.lock(); }

  // "发布": refuses an empty text without pictures and a text past the limit, else sends and closes.
  void publish();
  // The back button, and after publishing.
  void close();
  // Both first type the letters still composing, as the text view shows them; a composition the length check
  // refuses keeps the editor open with its text, under the limit alert.
  // Appends picked pictures (never past nine) and rebuilds the strip.
  void appendImages(const QList<std::shared_ptr<UIImage>>& images);

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLComEditTableViewController"); }

  // UITableViewDataSource / UITableViewDelegate:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return 1; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }

  // VLComEditTableViewCellDelegate:
  void showTipMessage(const QString& message) override;
  void showImagePicker() override;
  void deleteImage(qint64 index) override;

  // UIImagePickerControllerDelegate:
  void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                          const UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidFinishPickingMultipleMedia(UIImagePickerController& picker,
                                                          const QList<UIImagePickerMediaInfo>& infos) override;
  void imagePickerControllerDidCancel(UIImagePickerController& picker) override;
  void willShowViewController(UINavigationController& navigationController, UIViewController& viewController,
                              bool animated) override;

private:
  void setUpBar();
  std::shared_ptr<UIView> makeTopicHeader();
  // Whether the label's text takes more than one line at its width.
  bool wrapsTopicName() const;
  void fetchProfile();
  void takeProfileAnswer(const QList<CommunityUserRef>& users, const NSError& error);
  void showAlert(const QString& title, const QString& message);
  void openCamera();
  void openAlbum();
  void refreshStrip();
  void restoreDraft();
  // Types a composition still open in the text view; false when the length check refused it.
  bool settleComposition();

  CommunityTopicRef topic_;
  std::shared_ptr<UILabel> topicName_;
  CommunityUserRef user_;
  QList<std::shared_ptr<UIImage>> chosenImages_;
  QString restoredText_;
  std::weak_ptr<VLComEditTableViewCell> cell_;
};
