#pragma once
// A vertical list of sections and rows. Only the rows (and section headers and footers) inside the visible part
// of the content have views: a cell scrolled off goes back to a queue by its reuse identifier and is handed out
// again by dequeueReusableCellWithIdentifier for a row coming into view. Row heights come from the delegate or
// rowHeight and are all known at a reload, so the content size is exact.
//
// Taps select rows; a swipe to the left on an editable row shows its delete button, or the row actions its
// delegate gives; in editing mode the control at the left of a row shows the delete button too, and the grip at
// the right of a movable row drags it to a new place. A tap elsewhere, a scroll or setEditing(false) puts the
// revealed buttons away.
//
// While the data source gives section index titles, they show as a narrow column at the right edge over the
// visible rows (TableSectionIndexView); a touch or drag on a title scrolls its section to the top, and the column
// takes the touch from the scrolling.

#include "BatchUpdateMapper.h"
#include "NSIndexPath.h"
#include "ReusePool.h"
#include "TableRowGeometry.h"
#include "UIScrollView.h"
#include "UITableViewCell.h"
#include "UITableViewDataSource.h"
#include "UITableViewDelegate.h"

#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

class TableSectionIndexView;

enum class UITableViewStyle { Plain, Grouped };
enum class UITableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class UITableViewScrollPosition { None, Top, Middle, Bottom };

class UITableView : public UIScrollView {
public:
  using CellFactory = std::function<std::shared_ptr<UITableViewCell>(const QString& reuseIdentifier)>;
  using ViewFactory = std::function<std::shared_ptr<UIView>(const QString& reuseIdentifier)>;

  static constexpr CGFloat kDefaultRowHeight = 44;
  static constexpr double kRowAnimationDuration = 0.3;

  explicit UITableView(const CGRect& frame = {}, UITableViewStyle style = UITableViewStyle::Plain);
  ~UITableView() override;

  UITableViewStyle style() const { return style_; }

  std::weak_ptr<UITableViewDataSource> dataSource() const { return dataSource_; }
  void setDataSource(std::weak_ptr<UITableViewDataSource> dataSource);
  std::weak_ptr<UITableViewDelegate> delegate() const { return tableDelegate_; }
  // The table's delegate is its scroll delegate too.
  void setDelegate(std::weak_ptr<UITableViewDelegate> delegate);

  CGFloat rowHeight() const { return rowHeight_; }
  void setRowHeight(CGFloat height);
  CGFloat sectionHeaderHeight() const { return sectionHeaderHeight_; }
  void setSectionHeaderHeight(CGFloat height);
  CGFloat sectionFooterHeight() const { return sectionFooterHeight_; }
  void setSectionFooterHeight(CGFloat height);
  CGFloat estimatedRowHeight() const { return estimatedRowHeight_; }
  void setEstimatedRowHeight(CGFloat height) { estimatedRowHeight_ = height; }

  UITableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
  void setSeparatorStyle(UITableViewCellSeparatorStyle style);
  QColor separatorColor() const { return separatorColor_; }
  void setSeparatorColor(const QColor& color);
  UIEdgeInsets separatorInset() const { return separatorInset_; }
  void setSeparatorInset(const UIEdgeInsets& inset);

  // Full-width views above the first section and below the last; their heights are their frames'.
  std::shared_ptr<UIView> tableHeaderView() const { return tableHeaderView_; }
  void setTableHeaderView(std::shared_ptr<UIView> view);
  std::shared_ptr<UIView> tableFooterView() const { return tableFooterView_; }
  void setTableFooterView(std::shared_ptr<UIView> view);
  std::shared_ptr<UIView> backgroundView() const { return backgroundView_; }
  void setBackgroundView(std::shared_ptr<UIView> view);

  bool allowsSelection() const { return allowsSelection_; }
  void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
  bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
  bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
  void setAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }

  bool isEditing() const { return editing_; }
  void setEditing(bool editing, bool animated = false);

  // The data source's section index, read at each reload. Its titles draw in the index colour (the tint when
  // none is set) over the index background (none when none is set).
  QStringList sectionIndexTitles() const { return sectionIndexTitles_; }
  QColor sectionIndexColor() const { return sectionIndexColor_; }
  void setSectionIndexColor(const QColor& color);
  QColor sectionIndexBackgroundColor() const { return sectionIndexBackgroundColor_; }
  void setSectionIndexBackgroundColor(const QColor& color);

  // Reuse. A registered class makes a new cell when the queue for its identifier is empty.
  void registerClass(CellFactory factory, const QString& forCellReuseIdentifier);
  template <class Cell>
  void registerClass(const QString& forCellReuseIdentifier) {
    registerClass(
        [](const QString& identifier) { return std::make_shared<Cell>(UITableViewCellStyle::Default, identifier); },
        forCellReuseIdentifier);
  }
  void registerClassForHeaderFooterView(ViewFactory factory, const QString& reuseIdentifier);
  // A queued cell (after prepareForReuse), a new one of the registered class, or null.
  std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const QString& identifier);
  // As above, for an identifier that must be registered (a debug check); a release program gets a default-style
  // cell and a log line.
  std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const QString& identifier,
                                                                     const NSIndexPath& forIndexPath);
  std::shared_ptr<UIView> dequeueReusableHeaderFooterViewWithIdentifier(const QString& identifier);

  // Data
  void reloadData();
  void beginUpdates();
  void endUpdates();
  void insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation withRowAnimation);
  void deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation withRowAnimation);
  void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation withRowAnimation);
  void reloadSections(const std::vector<qint64>& sections, UITableViewRowAnimation withRowAnimation);
  // The data already moved: the table moves the row's cell to match.
  void moveRowAtIndexPath(const NSIndexPath& indexPath, const NSIndexPath& toIndexPath);

  qint64 numberOfSections();
  qint64 numberOfRowsInSection(qint64 section);

  // Geometry, in content coordinates.
  CGRect rectForSection(qint64 section);
  CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath);
  CGRect rectForHeaderInSection(qint64 section);
  CGRect rectForFooterInSection(qint64 section);
  std::optional<NSIndexPath> indexPathForRowAtPoint(const CGPoint& point);
  std::vector<NSIndexPath> indexPathsForRowsInRect(const CGRect& rect);

  // Visible cells only: a row out of view has no cell.
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath);
  std::optional<NSIndexPath> indexPathForCell(const UITableViewCell* cell) const;
  std::vector<std::shared_ptr<UITableViewCell>> visibleCells();
  std::vector<NSIndexPath> indexPathsForVisibleRows();
  std::shared_ptr<UIView> headerViewForSection(qint64 section) const;
  std::shared_ptr<UIView> footerViewForSection(qint64 section) const;

  void scrollToRowAtIndexPath(const NSIndexPath& indexPath, UITableViewScrollPosition atScrollPosition, bool animated);

  // Selection
  std::optional<NSIndexPath> indexPathForSelectedRow() const;
  std::vector<NSIndexPath> indexPathsForSelectedRows() const;
  void selectRowAtIndexPath(const std::optional<NSIndexPath>& indexPath, bool animated,
                            UITableViewScrollPosition scrollPosition);
  void deselectRowAtIndexPath(const NSIndexPath& indexPath, bool animated);

  // The row whose delete button or row actions show, if any.
  std::optional<NSIndexPath> deleteConfirmationIndexPath() const { return deleteConfirmation_; }

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("UITableView"); }
  // UIResponder:
  void touchesMoved(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchList& touches, UIEvent* event) override;

protected:
  // UIScrollView:
  void contentOffsetDidChange() override;
  void tapDidBegin(const CGPoint& location) override;
  void tapDidEnd(const CGPoint& location) override;
  void tapDidCancel() override;
  bool shouldBeginDragAt(const CGPoint& location) const override;

private:
  struct SectionTitles {
    QString header;
    QString footer;
  };
  struct Update {
    BatchUpdateMapper::Change change;
    std::vector<NSIndexPath> indexPaths;
    UITableViewRowAnimation animation;
  };

  std::shared_ptr<UITableViewDataSource> liveDataSource() const { return dataSource_.lock(); }
  std::shared_ptr<UITableViewDelegate> liveDelegate() const { return tableDelegate_.lock(); }
  void ensureLoaded();
  void rebuildGeometry();
  CGFloat computedRowHeight(const NSIndexPath& indexPath);
  TableRowGeometry::SectionHeights sectionHeights(qint64 section, const SectionTitles& titles);
  CGFloat headerTop(qint64 section) const;
  // The row counts the data source gives now.
  std::vector<qint64> dataSourceRowCounts();
  // Creates, reuses and drops views so that exactly the visible rows, headers and footers have them.
  void tile();
  void tileRows(const CGRect& visible);
  void tileHeadersAndFooters(const CGRect& visible);
  void placeTableHeaderAndFooter();
  std::shared_ptr<UITableViewCell> makeCell(const NSIndexPath& indexPath);
  void configureCell(UITableViewCell& cell, const NSIndexPath& indexPath);
  void enqueueCell(const NSIndexPath& indexPath, const std::shared_ptr<UITableViewCell>& cell);
  std::shared_ptr<UIView> makeHeaderFooter(qint64 section, bool header);
  void enqueueHeaderFooter(const std::shared_ptr<UIView>& view);
  void dropAllViews();
  void endUpdatesNow();
  void applyUpdates(std::vector<Update> updates);
  void tapRow(const NSIndexPath& indexPath);
  void showDeleteConfirmation(const std::optional<NSIndexPath>& indexPath);
  // A tap while a row's buttons show: presses one or puts them away.
  void tapWithDeleteConfirmation(const CGPoint& location);
  void finishReorder(bool commit);
  // The index column over the visible part at the right edge, above the rows; made at the first titles.
  void placeSectionIndex();
  bool sectionIndexShows() const;
  void scrollToSectionIndexTitle(qint64 index);

  UITableViewStyle style_ = UITableViewStyle::Plain;
  std::weak_ptr<UITableViewDataSource> dataSource_;
  std::weak_ptr<UITableViewDelegate> tableDelegate_;
  CGFloat rowHeight_ = kDefaultRowHeight;
  CGFloat sectionHeaderHeight_ = 22;
  CGFloat sectionFooterHeight_ = 22;
  CGFloat estimatedRowHeight_ = 0;
  UITableViewCellSeparatorStyle separatorStyle_ = UITableViewCellSeparatorStyle::SingleLine;
  QColor separatorColor_ = QColor(200, 199, 204);
  UIEdgeInsets separatorInset_{0, 15, 0, 0};
  std::shared_ptr<UIView> tableHeaderView_;
  std::shared_ptr<UIView> tableFooterView_;
  std::shared_ptr<UIView> backgroundView_;
  bool allowsSelection_ = true;
  bool allowsMultipleSelection_ = false;
  bool allowsSelectionDuringEditing_ = false;
  bool editing_ = false;
  QStringList sectionIndexTitles_;
  QColor sectionIndexColor_;
  QColor sectionIndexBackgroundColor_;
  std::shared_ptr<TableSectionIndexView> sectionIndex_;

  bool loaded_ = false;
  bool tiling_ = false;
  TableRowGeometry geometry_;
  std::vector<SectionTitles> sectionTitles_;
  std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> cells_;
  std::map<qint64, std::shared_ptr<UIView>> headers_;
  std::map<qint64, std::shared_ptr<UIView>> footers_;
  ReusePool<UITableViewCell> cellPool_{[](UITableViewCell& cell) { cell.prepareForReuse(); }};
  ReusePool<UIView> headerFooterPool_;
  std::set<NSIndexPath> selected_;
  std::optional<NSIndexPath> highlighted_;
  std::optional<NSIndexPath> deleteConfirmation_;
  // The delegate's actions for that row; empty for the plain delete button.
  std::vector<std::shared_ptr<UITableViewRowAction>> rowActions_;
  int updateDepth_ = 0;
  std::vector<Update> pendingUpdates_;

  // Swipe and reorder tracking.
  CGPoint touchStartInContent_;
  bool swipeHandled_ = false;
  std::optional<NSIndexPath> reorderFrom_;
  std::optional<NSIndexPath> reorderTo_;
  CGFloat reorderGrabOffset_ = 0;
};
