/*
 * Answers the online question through one process-wide function that is handed in from above, and
 * queues the callers that ask before it is set. Once a non-empty question arrives, the queued
 * callbacks run in order, each with a fresh reading.
 */
#include "VLWhetherReachableModel.h"

#include "UIKit/UIAlertView.h"

#include <utility>
#include <vector>

namespace {

VLWhetherReachableModel::Question& question() {
  static VLWhetherReachableModel::Question q;
  return q;
}

std::vector<std::function<void(bool)>>& waitingAnswers() {
  static std::vector<std::function<void(bool)>> answers;
  return answers;
}

}  // namespace

void VLWhetherReachableModel::setReachabilityQuestion(Question q) {
  question() = std::move(q);
  if (!question()) return;
  // The queue is swapped out before the first callback runs, so a callback that calls
  // whenAnswerable again cannot disturb this loop.
  for (auto& answer : std::exchange(waitingAnswers(), {})) answer(whetherReachable());
}

bool VLWhetherReachableModel::whetherReachable() { return question() && question()(); }

void VLWhetherReachableModel::whenAnswerable(std::function<void(bool reachable)> answer) {
  if (!answer) return;
  if (question()) return answer(whetherReachable());
  waitingAnswers().push_back(std::move(answer));
}

std::shared_ptr<UIAlertView> VLWhetherReachableModel::makeNoNetworkAlert() {
  return std::make_shared<UIAlertView>(QStringLiteral("提示"), QStringLiteral("无法连接到网络,请检查网络设置"),
                                       std::weak_ptr<UIAlertViewDelegate>(), QStringLiteral("确定"));
}
