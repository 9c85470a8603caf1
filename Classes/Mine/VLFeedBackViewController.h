#pragma once
// The feedback form of one kind: a free text and up to four screenshots picked from the photo library (each
// drawn into 80 x 80), sent in one POST to "<long base>/user/feedback" with the session's user id (-1 when
// logged out). The picture strip shows one tile per picture, newest first, then the add tile while fewer than
// four are attached; tapping a picture tile removes that tile's own picture. An empty text without pictures is
// not sent ("请填写反馈内容"); a refusal ("反馈失败") or a failure ("请检查网络设置") keeps text and pictures;
// success ("反馈成功") pops the form one second later.

#include "Foundation/Subscription.h"
#include "Other/VLRequestSender.h"
#include "UIKit/UICollectionViewDataSource.h"
#include "UIKit/UICollectionViewDelegate.h"
#include "UIKit/UIImagePickerControllerDelegate.h"
#include "UIKit/UITableViewController.h"
#include "UIKit/UITextViewDelegate.h"

#include <QHash>
#include <QJsonObject>
#include <memory>
#include <vector>

class UIButton;
class UICollectionView;
class UIImage;
class UILabel;
class UITextView;

class VLFeedBackViewController : public UITableViewController,
                                 public UIImagePickerControllerDelegate,
                                 public UICollectionViewDataSource,
                                 public UICollectionViewDelegate,
                                 public UITextViewDelegate {
public:
  static constexpr int kMaximumPictures = 4;
  static constexpr int kPictureSide = 80;
  static constexpr double kPopDelay = 1.0;

  explicit VLFeedBackViewController(UITableViewStyle style = UITableViewStyle::Grouped);

  QString proTypeStr() const { return proTypeStr_; }
  void setProTypeStr(const QString& title) { proTypeStr_ = title; }
  qint32 feedbackType() const { return feedbackType_; }
  void setFeedbackType(qint32 type) { feedbackType_ = type; }
  QString placeHolderStr() const { return placeHolderStr_; }
  std::shared_ptr<UILabel> placeHolderLable() const { return placeHolderLable_; }
  std::shared_ptr<UITextView> textView() const { return textView_; }
  std::shared_ptr<UIButton> sendButton() const { return sendButton_; }
  const std::vector<std::shared_ptr<UIButton>>& tiles() const { return tiles_; }
  const std::vector<std::shared_ptr<UIImage>>& pictures() const { return pictures_; }
  qint32 pictureCount() const { return pictureCount_; }

  // The body sent for the text and pictures of now.
  QJsonObject requestBody() const;

  void addImage();
  void deleteImage(UIButton& tile);
  void submit();
  void popFeedVC();

  // UIImagePickerControllerDelegate:
  void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                          const UIImagePickerMediaInfo& info) override;
  void willShowViewController(UINavigationController& navigationController, UIViewController& viewController,
                              bool animated) override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLFeedBackViewController"); }

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return 2; }
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return 1; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override {
    return section == 0 ? 20 : 3;
  }
  std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UIView> viewForFooterInSection(UITableView& tableView, qint64 section) override;

  // UICollectionViewDataSource:
  qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) override;
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;

  // UITextViewDelegate:
  void textViewDidChange(UITextView& textView) override;

  // Both the table and the picture strip: a drag while typing puts the keyboard away.
  void scrollViewWillBeginDragging(UIScrollView& scrollView) override;

private:
  friend class VLFeedBackViewControllerTestAPI;
  std::shared_ptr<UIButton> addTile() const { return addTile_; }
  std::shared_ptr<UITableViewCell> textCell();
  std::shared_ptr<UITableViewCell> picturesCell();
  std::shared_ptr<UIButton> makeTile(const std::shared_ptr<UIImage>& background);
  void sent();

  QString proTypeStr_;
  qint32 feedbackType_ = 0;
  QString placeHolderStr_ = QStringLiteral("说明(选填)");
  std::shared_ptr<UILabel> placeHolderLable_;
  std::shared_ptr<UITextView> textView_;
  std::vector<std::shared_ptr<UIImage>> pictures_;
  std::vector<std::shared_ptr<UIButton>> tiles_;
  // Each picture tile's own picture.
  QHash<const UIButton*, std::shared_ptr<UIImage>> tilePictures_;
  qint32 pictureCount_ = 0;
  std::shared_ptr<UIButton> addTile_;
  std::shared_ptr<UIButton> sendButton_;
  std::shared_ptr<UICollectionView> pictureStrip_;
  std::shared_ptr<UITableViewCell> textCell_;
  std::shared_ptr<UITableViewCell> picturesCell_;
  CGFloat tileSize_ = 0;
  // Toasts sit above the keyboard the text view raises.
  VLRequestSender requests_{this, VLToast::kOverKeyboardOffset};
  Subscription pop_;
};
