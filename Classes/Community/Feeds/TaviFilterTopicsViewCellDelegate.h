#pragma once
// Marks a delegate of the topic row; the row asks it nothing.

class TaviFilterTopicsViewCellDelegate {
public:
  virtual ~TaviFilterTopicsViewCellDelegate() = default;
};
