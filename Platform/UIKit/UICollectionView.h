#pragma once
// A scrolling view of items placed by a layout object (a flow layout for grids and strips, or a custom one).
// Like a table it makes views only for the elements the layout puts inside the visible part of the content and
// reuses cells and supplementary views by identifier. Taps select items; an item can be moved interactively
// (the owner drives the movement, typically from a long press).

#include "BatchUpdateMapper.h"
#include "NSIndexPath.h"
#include "ReusePool.h"
#include "UICollectionReusableView.h"
#include "UICollectionViewCell.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegate.h"
#include "UICollectionViewLayout.h"
#include "UIScrollView.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

enum class UICollectionViewScrollPosition {
  None,
  Top,
  CenteredVertically,
  Bottom,
  Left,
  CenteredHorizontally,
  Right,
};

class UICollectionView : public UIScrollView {
public:
  using ViewFactory = std::function<std::shared_ptr<UICollectionReusableView>()>;

  UICollectionView(const CGRect& frame, std::shared_ptr<UICollectionViewLayout> layout);
  // With a flow layout of the defaults.
  explicit UICollectionView(const CGRect& frame = {});
  ~UICollectionView() override;

  std::shared_ptr<UICollectionViewLayout> collectionViewLayout() const { return layout_; }
  void setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout, bool animated = false);

  std::weak_ptr<UICollectionViewDataSource> dataSource() const { return dataSource_; }
  void setDataSource(std::weak_ptr<UICollectionViewDataSource> dataSource);
  std::weak_ptr<UICollectionViewDelegate> delegate() const { return collectionDelegate_; }
  void setDelegate(std::weak_ptr<UICollectionViewDelegate> delegate);

  std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<UIView> view);

  // Reuse: a registered class makes a new view when none is queued.
  void registerClass(ViewFactory factory, const QString& forCellWithReuseIdentifier);
  template <class Cell>
  void registerClass(const QString& forCellWithReuseIdentifier) {
    registerClass([] { return std::make_shared<Cell>(); }, forCellWithReuseIdentifier);
  }
  void registerClassForSupplementaryViewOfKind(ViewFactory factory, const QString& elementKind,
                                               const QString& withReuseIdentifier);
  template <class View>
  void registerClassForSupplementaryViewOfKind(const QString& elementKind, const QString& withReuseIdentifier) {
    registerClassForSupplementaryViewOfKind([] { return std::make_shared<View>(); }, elementKind, withReuseIdentifier);
  }
  // The identifier must be registered (a debug check); a release program gets a plain cell and a log line.
  std::shared_ptr<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier(const QString& identifier,
                                                                               const NSIndexPath& forIndexPath);
  std::shared_ptr<UICollectionReusableView> dequeueReusableSupplementaryViewOfKind(const QString& elementKind,
                                                                                   const QString& withReuseIdentifier,
                                                                                   const NSIndexPath& forIndexPath);

  // Data
  void reloadData();
  qint64 numberOfSections();
  qint64 numberOfItemsInSection(qint64 section);
  void insertItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
  void deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
  void reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
  // The data already moved: the item's cell moves to match.
  void moveItemAtIndexPath(const NSIndexPath& indexPath, const NSIndexPath& toIndexPath);
  // Updates made inside the block are checked and applied together.
  void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool finished)> completion = {});

  // Visible elements only.
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(const NSIndexPath& indexPath);
  std::optional<NSIndexPath> indexPathForCell(const UICollectionViewCell* cell) const;
  std::optional<NSIndexPath> indexPathForItemAtPoint(const CGPoint& point);
  std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells();
  std::vector<NSIndexPath> indexPathsForVisibleItems();
  std::shared_ptr<UICollectionReusableView> supplementaryViewForElementKind(const QString& elementKind,
                                                                            const NSIndexPath& atIndexPath) const;
  UICollectionViewLayout::Attributes layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath);
  UICollectionViewLayout::Attributes layoutAttributesForSupplementaryElementOfKind(const QString& kind,
                                                                                   const NSIndexPath& atIndexPath);

  void scrollToItemAtIndexPath(const NSIndexPath& indexPath, UICollectionViewScrollPosition atScrollPosition,
                               bool animated);

  // Selection
  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  std::vector<NSIndexPath> indexPathsForSelectedItems() const;
  void selectItemAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                             UICollectionViewScrollPosition scrollPosition);
  void deselectItemAtIndexPath(const NSIndexPath& indexPath, bool animated);

  // Interactive movement: the item follows the point and the others make room, in another section too; the end
  // asks the data source to move it (which may refuse and reload). False when the data source does not allow
  // moving that item.
  bool beginInteractiveMovementForItemAtIndexPath(const NSIndexPath& indexPath);
  void updateInteractiveMovementTargetPosition(const CGPoint& targetPosition);
  void endInteractiveMovement();
  void cancelInteractiveMovement();

  // The layout asks for a new preparation.
  void layoutDidInvalidate();

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("UICollectionView"); }

protected:
  // UIScrollView:
  void contentOffsetDidChange() override;
  void tapDidBegin(const CGPoint& location) override;
  void tapDidEnd(const CGPoint& location) override;
  void tapDidCancel() override;

private:
  using SupplementaryKey = std::pair<QString, NSIndexPath>;
  struct Update {
    BatchUpdateMapper::Change change;
    std::vector<NSIndexPath> indexPaths;
  };
  struct Movement {
    NSIndexPath from;
    NSIndexPath to;
    CGPoint position;
  };

  std::shared_ptr<UICollectionViewDataSource> liveDataSource() const { return dataSource_.lock(); }
  std::shared_ptr<UICollectionViewDelegate> liveDelegate() const { return collectionDelegate_.lock(); }
  void attachLayout();
  void ensureLayout();
  void loadCounts();
  void tile();
  std::shared_ptr<UICollectionViewCell> makeCell(const NSIndexPath& indexPath);
  void apply(UICollectionReusableView& view, const UICollectionViewLayoutAttributes& attributes);
  void enqueueCell(const NSIndexPath& indexPath, const std::shared_ptr<UICollectionViewCell>& cell);
  void enqueueSupplementary(const std::shared_ptr<UICollectionReusableView>& view);
  void dropAllViews();
  void applyUpdates(std::vector<Update> updates);
  bool isValid(const NSIndexPath& indexPath) const;
  // During an interactive movement the items between the two places shift by one.
  NSIndexPath dataToShown(const NSIndexPath& dataPath) const;
  NSIndexPath shownToData(const NSIndexPath& shownPath) const;
  // The data has moved as movement_ says: the visible cells and the selection take their new index paths.
  void finishMovement();

  std::shared_ptr<UICollectionViewLayout> layout_;
  std::weak_ptr<UICollectionViewDataSource> dataSource_;
  std::weak_ptr<UICollectionViewDelegate> collectionDelegate_;
  std::shared_ptr<UIView> backgroundView_;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;

  bool loaded_ = false;
  bool layoutPrepared_ = false;
  bool tiling_ = false;
  CGSize preparedSize_;
  std::vector<qint64> itemCounts_;
  std::map<NSIndexPath, std::shared_ptr<UICollectionViewCell>> cells_;
  std::map<SupplementaryKey, std::shared_ptr<UICollectionReusableView>> supplementaries_;
  // Cells by identifier, supplementary views by kind + "/" + identifier.
  ReusePool<UICollectionReusableView> pool_{[](UICollectionReusableView& view) { view.prepareForReuse(); }};
  std::set<NSIndexPath> selected_;
  std::optional<NSIndexPath> highlighted_;
  int batchDepth_ = 0;
  std::vector<Update> pendingUpdates_;
  std::optional<Movement> movement_;
};
