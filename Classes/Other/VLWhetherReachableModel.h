#pragma once
// Whether a request can go out now, by the network watcher the application delegate keeps. Screens ask it right
// before a request; until the start-up sequence has made the watcher the answer is NO.

class VLWhetherReachableModel {
public:
  VLWhetherReachableModel() = delete;
  static bool whetherReachable();
};
