#include "VLWhetherReachableModel.h"

#include "UIKit/UIAlertView.h"

namespace {

VLWhetherReachableModel::Question& question() {
  static VLWhetherReachableModel::Question q;
  return q;
}

}  // namespace

void VLWhetherReachableModel::setReachabilityQuestion(Question q) { question() = std::move(q); }

bool VLWhetherReachableModel::whetherReachable() { return question() && question()(); }

std::shared_ptr<UIAlertView> VLWhetherReachableModel::makeNoNetworkAlert() {
  return std::make_shared<UIAlertView>(QStringLiteral("提示"), QStringLiteral("无法连接到网络,请检查网络设置"),
                                       std::weak_ptr<UIAlertViewDelegate>(), QStringLiteral("确定"));
}
