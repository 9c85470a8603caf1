#pragma once
// The community user's message centre: three pages that slide sideways under a three-item title control, the
// posts that mention the user ("@我", the base's feed table), the comments received or sent ("评论") and the
// likes received ("点赞"). A dot marks a page whose unread count stands; a first-page server load of a page
// without an error clears its count. Openers make it plainly, set the mentions request with
// setFetchFeedsController and push it.

#include "Community/Feeds/TaviFeedTableViewController.h"

class TaviNoticeSystemViewController : public TaviFeedTableViewController {
public:
  TaviNoticeSystemViewController() = default;

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("TaviNoticeSystemViewController"); }
};
