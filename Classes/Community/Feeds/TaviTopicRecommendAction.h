#pragma once
// The recommended-topics step of a new community user's walk: "话题推荐", twenty topics, presented with the
// next-step button on the "话题" tab's bar, which the topic pages and the recommended users pushed there read on as
// they do from "发现"; as a success step, the same list pushed without it.

#include "TaviAction.h"

class TaviTopicRecommendAction : public TaviAction {
public:
  static constexpr qint64 kCount = 20;

  // TaviActionDelegate:
  bool answers(TaviActionStep step) const override { return true; }
  void performAction(const std::any& object, const std::shared_ptr<UIViewController>& viewController,
                     TaviLoginCompletion completion) override;
  void loginSuccessPerformAction(const std::any& object, const std::any& response,
                                 const std::shared_ptr<UIViewController>& viewController,
                                 TaviLoginCompletion completion) override;

protected:
  friend class TaviAction;
  TaviTopicRecommendAction() = default;

private:
  static std::shared_ptr<UIViewController> topicList(bool showNextStep, TaviLoginCompletion completion);
};
