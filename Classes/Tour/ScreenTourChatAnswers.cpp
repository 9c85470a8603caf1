/*
 * Sends the hub one discussion query, then runs the main loop until a callback sets the shared
 * flag or the limit passes.
 */
#include "ScreenTourChatAnswers.h"

#include "Foundation/RunLoop.h"
#include "Kits/MessagingKit.h"

#include <memory>

void ScreenTourChatAnswers::waitForDiscussion(const QString& discussionId) {
  // Shared, since an answer after the limit still runs the callback.
  auto answered = std::make_shared<bool>(false);
  // An error also sets the flag, so a failed query ends the wait early.
  MessagingKit::sharedKit().getDiscussion(
      discussionId, [answered](const MessagingDiscussion&) { *answered = true; }, [answered](int) { *answered = true; });
  auto& loop = RunLoop::main();
  loop.beginExternalWork();
  loop.runUntil([answered] { return *answered; }, kDiscussionLimit);
  loop.endExternalWork();
}
