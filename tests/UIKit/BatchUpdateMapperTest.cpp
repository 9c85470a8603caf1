/*
 * Checks the arithmetic that carries table rows through a batch of changes. Steps are fed to a
 * mapper, which is then asked where an old row ends up, whether a row is to be reloaded and
 * whether the row counts before and after agree with the changes. Deletions name rows in the old
 * numbering and insertions rows in the new one. Single moves are checked apart, through a static
 * function that needs no recorded steps.
 */
#include "UIKit/BatchUpdateMapper.h"

#include <gtest/gtest.h>

namespace {

using Change = BatchUpdateMapper::Change;

struct Step {
  Change change;
  std::vector<NSIndexPath> paths;
};

// Adds the steps in the order listed; with no steps the mapper stands for an update that changes
// nothing.
BatchUpdateMapper mapperFor(const std::vector<Step>& steps) {
  BatchUpdateMapper mapper;
  for (const Step& step : steps) mapper.add(step.change, step.paths);
  return mapper;
}

TEST(BatchUpdateMapperTest, OldPositionsTakeTheirPlaceInTheNewNumbering) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::pair<NSIndexPath, std::optional<NSIndexPath>>> moves;
  };
  // In the first case, deleting rows 1 and 3 leaves 0, 2 and 4, which close up to 0, 1 and 2. The
  // insertion at 0 then pushes them to 1, 2 and 3. A deleted row has no new place and maps to
  // nullopt.
  const std::vector<Case> cases{
      {"deletions close up, an insertion at the top pushes down",
       {{Change::Delete, {{0, 1}, {0, 3}}}, {Change::Insert, {{0, 0}}}},
       {{{0, 0}, NSIndexPath(0, 1)},
        {{0, 1}, std::nullopt},
        {{0, 2}, NSIndexPath(0, 2)},
        {{0, 3}, std::nullopt},
        {{0, 4}, NSIndexPath(0, 3)}}},
      {"insertions count in the new order",
       {{Change::Insert, {{0, 1}, {0, 2}}}},
       {{{0, 0}, NSIndexPath(0, 0)}, {{0, 1}, NSIndexPath(0, 3)}, {{0, 2}, NSIndexPath(0, 4)}}},
      {"other sections keep their rows",
       {{Change::Delete, {{0, 0}}}, {Change::Insert, {{2, 0}}}},
       {{{0, 1}, NSIndexPath(0, 0)}, {{1, 1}, NSIndexPath(1, 1)}, {{2, 0}, NSIndexPath(2, 1)}}},
      {"a reloaded row keeps its place",
       {{Change::Reload, {{0, 1}}}},
       {{{0, 1}, NSIndexPath(0, 1)}, {{0, 2}, NSIndexPath(0, 2)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BatchUpdateMapper mapper = mapperFor(c.steps);
    for (const auto& [old, expected] : c.moves) {
      SCOPED_TRACE(old.description().toStdString());
      EXPECT_EQ(mapper.map(old), expected);
    }
  }
}

// Being deleted does not count as being reloaded, and a reload in one section does not touch the
// same row in another.
TEST(BatchUpdateMapperTest, OnlyTheNamedRowsAreReloaded) {
  const BatchUpdateMapper mapper = mapperFor({{Change::Reload, {{0, 1}, {1, 0}}}, {Change::Delete, {{0, 2}}}});
  EXPECT_TRUE(mapper.isReloaded({0, 1}));
  EXPECT_TRUE(mapper.isReloaded({1, 0}));
  EXPECT_FALSE(mapper.isReloaded({0, 0}));
  EXPECT_FALSE(mapper.isReloaded({0, 2}));
}

TEST(BatchUpdateMapperTest, CountsAfterTheUpdateMustFollowFromIt) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<qint64> before;
    std::vector<qint64> after;
    bool matches;
  };
  // Each section must satisfy before - deleted + inserted = after: 3 - 2 = 1 and 1 + 1 = 2 in the
  // first case. Equal sums are not enough: deleting row 3 of 3 gives the right count, 2, but only
  // rows 0 to 2 exist. The number of sections must stay the same too.
  const std::vector<Case> cases{
      {"deletions and insertions add up",
       {{Change::Delete, {{0, 0}, {0, 2}}}, {Change::Insert, {{1, 0}}}},
       {3, 1},
       {1, 2},
       true},
      {"reloads change no count", {{Change::Reload, {{0, 0}}}}, {2}, {2}, true},
      {"nothing changed", {}, {0, 4}, {0, 4}, true},
      {"the data source kept a deleted row", {{Change::Delete, {{0, 0}}}}, {3}, {3}, false},
      {"a deleted row that never existed", {{Change::Delete, {{0, 3}}}}, {3}, {2}, false},
      {"a negative row", {{Change::Delete, {{0, -1}}}}, {3}, {2}, false},
      {"a section appeared", {{Change::Insert, {{0, 0}}}}, {3}, {4, 0}, false},
      {"a section went away", {}, {3, 1}, {3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(mapperFor(c.steps).matches(c.before, c.after), c.matches);
  }
}

TEST(BatchUpdateMapperTest, AMoveShiftsTheRowsBetweenAndReversesExactly) {
  struct Case {
    NSIndexPath from;
    NSIndexPath to;
    std::vector<std::pair<NSIndexPath, NSIndexPath>> moves;
  };
  // Moving row 1 to 3 pulls rows 2 and 3 up by one and leaves 0 and 4 alone. Across sections, the
  // rows after the source close up and those from the target on make room.
  const std::vector<Case> cases{
      {{0, 1}, {0, 3}, {{{0, 0}, {0, 0}}, {{0, 1}, {0, 3}}, {{0, 2}, {0, 1}}, {{0, 3}, {0, 2}}, {{0, 4}, {0, 4}}}},
      {{0, 3}, {0, 1}, {{{0, 1}, {0, 2}}, {{0, 2}, {0, 3}}, {{0, 3}, {0, 1}}, {{0, 4}, {0, 4}}}},
      {{0, 1}, {1, 0}, {{{0, 0}, {0, 0}}, {{0, 2}, {0, 1}}, {{1, 0}, {1, 1}}, {{0, 1}, {1, 0}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.description().toStdString() + " to " + c.to.description().toStdString());
    for (const auto& [path, expected] : c.moves) {
      EXPECT_EQ(BatchUpdateMapper::afterMove(c.from, c.to, path), expected) << path.description().toStdString();
      // Swapping from and to must lead each new position back to the old one, so a move can be
      // undone without keeping a table of positions.
      EXPECT_EQ(BatchUpdateMapper::afterMove(c.to, c.from, expected), path);
    }
  }
}

}  // namespace
