#pragma once
// What a pull-to-refresh controller asks of its list. Both requests are optional: a delegate says which it
// answers, and a request it does not answer ends at once in the finished state. The finish handler must be
// called once, when the loading is over; its error is not looked at.

#include "Foundation/NSError.h"

#include <functional>

class TaviRefreshView;

class TaviRefreshViewDelegate {
public:
  using FinishHandler = std::function<void(const NSError& error)>;

  virtual ~TaviRefreshViewDelegate() = default;

  virtual bool answersRefreshData() const { return false; }
  virtual bool answersLoadMoreData() const { return false; }
  virtual void refreshData(TaviRefreshView& sender, FinishHandler loadingFinishHandler) {}
  virtual void loadMoreData(TaviRefreshView& sender, FinishHandler loadingFinishHandler) {}
};
