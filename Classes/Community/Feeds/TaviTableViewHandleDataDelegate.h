#pragma once
// How a community table puts the answers of its list request into its rows: the kit's stored results, the
// first server page and the next one. Each hook gets the answer's records, its error (null on success) and a
// finish block that it calls once when the rows are up to date (the block may be empty).

#include "Foundation/NSError.h"
#include "Kits/CommunityRecord.h"

#include <functional>

class TaviTableViewHandleDataDelegate {
public:
  using FinishBlock = std::function<void()>;

  virtual ~TaviTableViewHandleDataDelegate() = default;

  virtual void handleCoreDataDataWithData(const CommunityList& data, const NSError& error,
                                          FinishBlock dataHandleFinish) = 0;
  virtual void handleServerDataWithData(const CommunityList& data, const NSError& error,
                                        FinishBlock dataHandleFinish) = 0;
  virtual void handleLoadMoreDataWithData(const CommunityList& data, const NSError& error,
                                          FinishBlock dataHandleFinish) = 0;
};
