#pragma once
// Whether a request can go out now, by the network watcher the application delegate keeps. Screens ask it right
// before a request; until the start-up sequence has made the watcher the answer is NO. The delegate sits above
// every subsystem, so it hands its question down here when it starts watching.

#include <functional>
#include <memory>

class UIAlertView;

class VLWhetherReachableModel {
public:
  // True when the watcher reports a connection; called on the main thread at each whetherReachable.
  using Question = std::function<bool()>;

  VLWhetherReachableModel() = delete;
  static void setReachabilityQuestion(Question question);
  static bool whetherReachable();
  // Runs `answer` with whetherReachable once the watcher can answer: at once when it can, else as soon as the
  // start-up sequence hands its question down. A screen that reads the network while it loads uses this, since
  // before the watcher starts the answer is NO whatever the network does.
  static void whenAnswerable(std::function<void(bool reachable)> answer);
  // A new alert ("提示", "无法连接到网络,请检查网络设置", "确定") for a screen to show when whetherReachable says no.
  static std::shared_ptr<UIAlertView> makeNoNetworkAlert();
};
