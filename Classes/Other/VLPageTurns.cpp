/*
 * Numbers loads from one rising counter: on a fresh object, after first() gives 1 then 2, take(1)
 * is false.
 */
#include "VLPageTurns.h"

VLPageTurns::Turn VLPageTurns::first() {
  awaited_ = ++last_;
  return *awaited_;
}

std::optional<VLPageTurns::Turn> VLPageTurns::more() {
  if (awaited_) return std::nullopt;
  awaited_ = ++last_;
  return awaited_;
}

bool VLPageTurns::take(Turn turn) {
  if (awaited_ != turn) return false;
  awaited_.reset();
  return true;
}
