#include "VLWhetherReachableModel.h"

namespace {

VLWhetherReachableModel::Question& question() {
  static VLWhetherReachableModel::Question q;
  return q;
}

}  // namespace

void VLWhetherReachableModel::setReachabilityQuestion(Question q) { question() = std::move(q); }

bool VLWhetherReachableModel::whetherReachable() { return question() && question()(); }
