#pragma once
// The image picker's first page: the album's pictures in a grid of four columns, newest first, titled "照片"
// with a "取消" button; "无照片或视频" when the album is empty. A tap chooses the picture (the picker decides
// whether the crop page comes next). The list is read again each time the page appears.

#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegate.h"
#include "UILabel.h"
#include "UIViewController.h"

#include <QStringList>

class UIImagePickerController;

class PhotoGridViewController : public UIViewController,
                                public UICollectionViewDataSource,
                                public UICollectionViewDelegate {
public:
  static constexpr int kColumns = 4;
  static constexpr double kSpacing = 2.0;

  PhotoGridViewController();

  const QStringList& paths() const { return paths_; }
  void reload();

  // UIViewController:
  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  QString className() const override { return QStringLiteral("PhotoGridViewController"); }

  // UICollectionViewDataSource:
  qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) override;
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;
  // UICollectionViewDelegate:
  void didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;

private:
  std::shared_ptr<UIImagePickerController> picker() const;

  std::shared_ptr<UICollectionView> grid_;
  std::shared_ptr<UILabel> emptyLabel_;
  QStringList paths_;
};
