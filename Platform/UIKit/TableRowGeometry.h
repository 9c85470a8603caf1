#pragma once
// Where a table's sections, headers, rows and footers lie in its content, from their heights alone: sections
// stack from a given top (below the table header view), each a header, its rows and a footer. Lookups take
// content coordinates and the table's width; every position outside the table gives an empty rect or no index
// path. Row tops are kept sorted, so point and rect lookups are binary searches.

#include "NSIndexPath.h"
#include "UIGeometry.h"

#include <optional>
#include <vector>

class TableRowGeometry {
public:
  struct SectionHeights {
    CGFloat header = 0;
    CGFloat footer = 0;
    std::vector<CGFloat> rows;
  };

  // Negative heights count as 0.
  void layOut(CGFloat top, const std::vector<SectionHeights>& sections);

  qint64 numberOfSections() const { return qint64(sections_.size()); }
  qint64 numberOfRowsInSection(qint64 section) const;
  // Rows per section, in order.
  std::vector<qint64> rowCounts() const;
  bool contains(const NSIndexPath& indexPath) const;
  bool isLastRowInSection(const NSIndexPath& indexPath) const;
  // Below the last section's footer (the top when there are no sections).
  CGFloat bottom() const;

  CGRect rectForSection(qint64 section, CGFloat width) const;
  CGRect rectForRow(const NSIndexPath& indexPath, CGFloat width) const;
  CGRect rectForHeader(qint64 section, CGFloat width) const;
  CGRect rectForFooter(qint64 section, CGFloat width) const;
  // A plain table's header sticks at `pinnedY` while its section passes under it, and leaves with the last row.
  CGFloat floatingHeaderTop(qint64 section, CGFloat pinnedY) const;

  std::optional<NSIndexPath> indexPathForRowAtPoint(const CGPoint& point, CGFloat width) const;
  // Rows of no height are never in a rect.
  std::vector<NSIndexPath> indexPathsForRowsInRect(const CGRect& rect) const;

private:
  struct Section {
    CGFloat top = 0;
    CGFloat headerHeight = 0;
    CGFloat footerHeight = 0;
    std::vector<CGFloat> rowTops;
    std::vector<CGFloat> rowHeights;
    CGFloat rowsTop() const { return top + headerHeight; }
    CGFloat rowsBottom() const;
    CGFloat bottom() const { return rowsBottom() + footerHeight; }
  };
  const Section* section(qint64 index) const;

  CGFloat top_ = 0;
  std::vector<Section> sections_;
};
