#pragma once
// The public fitness screen's pull-down list of the three exercises ("平板支撑", "仰卧起坐", "俯卧撑"), its
// own data source and delegate; the exercise shown carries the check mark and is selected. A tap moves the
// mark and tells the screen selectFitness: with the tapped name. Made through `make`, which wires it to itself.

#include "UIKit/UITableView.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"

#include <QStringList>
#include <memory>

class VLVorlaMyPublicFitnessViewController;

class VLVorlaMyPublicFitnessPullDownTableView : public UITableView,
                                                public UITableViewDataSource,
                                                public UITableViewDelegate {
public:
  static constexpr CGFloat kRowHeight = 40;

  static std::shared_ptr<VLVorlaMyPublicFitnessPullDownTableView> make(const CGRect& frame);
  explicit VLVorlaMyPublicFitnessPullDownTableView(const CGRect& frame);

  const QStringList& fitnessArray() const { return fitnessArray_; }
  QString fitnessName() const { return fitnessName_; }
  // Marks and selects the named row.
  void setFitnessName(const QString& name);
  void setVorlaMyPublicFitnessVC(std::weak_ptr<VLVorlaMyPublicFitnessViewController> screen) {
    vorlaMyPublicFitnessVC_ = std::move(screen);
  }

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return fitnessArray_.size(); }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override {
    return kRowHeight;
  }
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override { return 0.01; }
  std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, qint64 section) override { return 0.01; }
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UIView:
  QString className() const override { return QStringLiteral("VLVorlaMyPublicFitnessPullDownTableView"); }

private:
  void markRow(const QString& name);

  QStringList fitnessArray_;
  QString fitnessName_;
  std::weak_ptr<VLVorlaMyPublicFitnessViewController> vorlaMyPublicFitnessVC_;
};
