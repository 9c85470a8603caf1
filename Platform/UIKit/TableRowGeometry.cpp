/*
 * Turns a table's heights into absolute positions once, in layOut, and answers lookups from them.
 * Each section records its top, header and footer heights, and the top and height of its rows, so
 * a rect is read off without adding up what lies above. Point and rect lookups walk the sections
 * in order and search the sorted row tops inside each. Changed heights show only after layOut runs
 * again.
 */
#include "TableRowGeometry.h"

#include <algorithm>

CGFloat TableRowGeometry::Section::rowsBottom() const {
  return rowHeights.empty() ? rowsTop() : rowTops.back() + rowHeights.back();
}

// Rebuilds everything from `top`. With top 10, a header of 20, rows of 40 and 30 and a footer of
// 5, the rows start at 30 and 70, the rows end at 100, and the next section starts at 105.
void TableRowGeometry::layOut(CGFloat top, const std::vector<SectionHeights>& sections) {
  top_ = top;
  sections_.assign(sections.size(), Section{});
  CGFloat y = top;
  for (size_t s = 0; s < sections.size(); ++s) {
    Section& section = sections_[s];
    section.top = y;
    section.headerHeight = std::max<CGFloat>(0, sections[s].header);
    section.footerHeight = std::max<CGFloat>(0, sections[s].footer);
    // rowsTop() adds the header height, so that must be set before this.
    CGFloat rowY = section.rowsTop();
    section.rowTops.reserve(sections[s].rows.size());
    section.rowHeights.reserve(sections[s].rows.size());
    for (CGFloat height : sections[s].rows) {
      section.rowTops.push_back(rowY);
      section.rowHeights.push_back(std::max<CGFloat>(0, height));
      rowY += section.rowHeights.back();
    }
    y = section.bottom();
  }
}

// The pointer goes into sections_, so it must not be kept across layOut.
const TableRowGeometry::Section* TableRowGeometry::section(qint64 index) const {
  if (index < 0 || size_t(index) >= sections_.size()) return nullptr;
  return &sections_[size_t(index)];
}

qint64 TableRowGeometry::numberOfRowsInSection(qint64 index) const {
  const Section* s = section(index);
  return s ? qint64(s->rowTops.size()) : 0;
}

std::vector<qint64> TableRowGeometry::rowCounts() const {
  std::vector<qint64> counts;
  for (const Section& s : sections_) counts.push_back(qint64(s.rowTops.size()));
  return counts;
}

// A section out of range has 0 rows, so it fails here without a check of its own; callers may
// index both vectors after a true answer.
bool TableRowGeometry::contains(const NSIndexPath& indexPath) const {
  return indexPath.row() >= 0 && indexPath.row() < numberOfRowsInSection(indexPath.section());
}

bool TableRowGeometry::isLastRowInSection(const NSIndexPath& indexPath) const {
  return contains(indexPath) && indexPath.row() + 1 == numberOfRowsInSection(indexPath.section());
}

CGFloat TableRowGeometry::bottom() const { return sections_.empty() ? top_ : sections_.back().bottom(); }

CGRect TableRowGeometry::rectForSection(qint64 index, CGFloat width) const {
  const Section* s = section(index);
  return s ? CGRect(0, s->top, width, s->bottom() - s->top) : CGRect();
}

CGRect TableRowGeometry::rectForRow(const NSIndexPath& indexPath, CGFloat width) const {
  if (!contains(indexPath)) return {};
  const Section& s = sections_[size_t(indexPath.section())];
  return CGRect(0, s.rowTops[size_t(indexPath.row())], width, s.rowHeights[size_t(indexPath.row())]);
}

CGRect TableRowGeometry::rectForHeader(qint64 index, CGFloat width) const {
  const Section* s = section(index);
  return s ? CGRect(0, s->top, width, s->headerHeight) : CGRect();
}

CGRect TableRowGeometry::rectForFooter(qint64 index, CGFloat width) const {
  const Section* s = section(index);
  return s ? CGRect(0, s->rowsBottom(), width, s->footerHeight) : CGRect();
}

CGFloat TableRowGeometry::floatingHeaderTop(qint64 index, CGFloat pinnedY) const {
  const Section* s = section(index);
  if (!s) return 0;
  // For a section top of 100, a header of 20 and rows ending at 300, a pinnedY of 50 gives 100,
  // 200 gives 200 and 290 gives 280, where the last row pushes the header out. The max keeps
  // rounding from putting the upper limit below the lower, which std::clamp does not allow.
  return std::clamp(pinnedY, s->top, std::max(s->top, s->rowsBottom() - s->headerHeight));
}

std::optional<NSIndexPath> TableRowGeometry::indexPathForRowAtPoint(const CGPoint& point, CGFloat width) const {
  if (point.x() < 0 || point.x() >= width) return std::nullopt;
  for (size_t s = 0; s < sections_.size(); ++s) {
    const Section& section = sections_[s];
    if (point.y() < section.rowsTop() || point.y() >= section.rowsBottom()) continue;
    // Finds the first row that starts below the point; the one before it is the candidate. With
    // tops 30 and 70, y = 70 gives row 1. Where a row of no height shares its top with the next,
    // the later row is taken.
    auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), point.y());
    if (it == section.rowTops.begin()) continue;
    const size_t row = size_t(it - section.rowTops.begin()) - 1;
    if (point.y() < section.rowTops[row] + section.rowHeights[row]) return NSIndexPath(qint64(s), qint64(row));
  }
  return std::nullopt;
}

std::vector<NSIndexPath> TableRowGeometry::indexPathsForRowsInRect(const CGRect& rect) const {
  std::vector<NSIndexPath> found;
  for (size_t s = 0; s < sections_.size(); ++s) {
    const Section& section = sections_[s];
    if (section.rowTops.empty() || section.rowsBottom() <= rect.top() || section.rowsTop() >= rect.bottom()) continue;
    auto it = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), rect.top());
    // Starts at the last row whose top is at or above the rect's top, as that row may reach into
    // it.
    size_t row = it == section.rowTops.begin() ? 0 : size_t(it - section.rowTops.begin()) - 1;
    for (; row < section.rowTops.size() && section.rowTops[row] < rect.bottom(); ++row) {
      if (section.rowHeights[row] <= 0 || section.rowTops[row] + section.rowHeights[row] <= rect.top()) continue;
      found.emplace_back(qint64(s), qint64(row));
    }
  }
  return found;
}
