/*
 * Loads a topic's posts through one request object and hands them on as typed lists, the first
 * page before the next is asked for.
 */
#include "VLTopicFeedPages.h"

#include "TaviShowToast.h"

#include "Kits/CommunityListRequest.h"

void VLTopicFeedPages::load(const QString& topicId, qint64 count, Posts first, Posts next, Failed failed) {
  auto request = CommunityListRequest::topicFeeds(topicId, count, 0, true);
  // The callback captures the request to keep it alive until the first answer, when it is needed
  // again for the next page.
  request->fetchFirstPage(
      [request, first = std::move(first), next = std::move(next), failed = std::move(failed)](
          const CommunityList& list, bool hasNextPage, const NSError& error) {
        if (!error.isNull()) {
          TaviShowToast::showFetchResultTipWithError(error);
          failed();
          return;
        }
        first(communityRecordsOf<CommunityFeedRef>(list));
        if (!hasNextPage) return;
        request->fetchNextPage([next](const CommunityList& page, bool, const NSError&) {
          next(communityRecordsOf<CommunityFeedRef>(page));
        });
      });
}
