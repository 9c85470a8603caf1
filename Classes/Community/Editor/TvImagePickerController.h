#pragma once
// The album picker's first level: the photo library's albums that hold photos (saved photos, then the photo
// stream, then ordinary albums, each kind in the order found), listed once every kind has answered. Choosing one
// pushes its grid (TvAssetsCollectionController). `finishHandle` is called once per close, after the picker
// started to dismiss itself: (true, none) on cancel, (false, the ticked photos in tick order) on done. A library
// failure is logged "Error: ..." and the list stays empty.
//
// Callers ask isAccessible first, set the minimum, maximum and finishHandle, wrap the picker in a navigation
// controller and present it.

#include "Other/VLPalette.h"
#include "UIKit/ALAssetsLibrary.h"
#include "UIKit/UITableViewController.h"

#include <QList>
#include <functional>

class TvImagePickerController : public UITableViewController {
public:
  // The community's dark bar, under which its light bar items and the grid's white title show.
  static inline const QColor kBarTintColor = VLPalette::kBar;
  using FinishHandle = std::function<void(bool cancelled, const QList<ALAssetRef>& assets)>;
  static constexpr double kRowHeight = 86;

  TvImagePickerController();

  static bool isAccessible();
  // The kinds, in the order they are listed.
  static QList<ALAssetsGroupType> groupTypes();

  const ALAssetsLibrary& assetsLibrary() const { return assetsLibrary_; }
  const QList<ALAssetsGroupRef>& assetsGroups() const { return assetsGroups_; }
  void setAssetsGroups(const QList<ALAssetsGroupRef>& groups);
  quint64 minimumNumberOfSelection() const { return minimumNumberOfSelection_; }
  void setMinimumNumberOfSelection(quint64 minimum) { minimumNumberOfSelection_ = minimum; }
  quint64 maximumNumberOfSelection() const { return maximumNumberOfSelection_; }
  void setMaximumNumberOfSelection(quint64 maximum) { maximumNumberOfSelection_ = maximum; }
  void setFinishHandle(FinishHandle handle) { finishHandle_ = std::move(handle); }

  void done(const QList<ALAssetRef>& assets);
  void cancel();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("TvImagePickerController"); }

  // UITableViewDataSource / UITableViewDelegate:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return assetsGroups_.size(); }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  void loadGroups();
  void finish(bool cancelled, const QList<ALAssetRef>& assets);

  ALAssetsLibrary assetsLibrary_;
  QList<ALAssetsGroupRef> assetsGroups_;
  quint64 minimumNumberOfSelection_ = 0;
  quint64 maximumNumberOfSelection_ = 0;
  FinishHandle finishHandle_;
};
