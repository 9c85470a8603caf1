#pragma once
// What the chat's tour pictures wait for before a picture: an answer of the messaging hub, which is real input, so
// the clock follows real time meanwhile.

#include <QString>

class ScreenTourChatAnswers {
public:
  ScreenTourChatAnswers() = delete;

  // Returns once the hub answered a question about the discussion asked now, at most kDiscussionLimit seconds: the
  // hub answers a connection's questions in order, so what a screen asked about it before is answered and posted.
  static void waitForDiscussion(const QString& discussionId);

  static constexpr double kDiscussionLimit = 3.0;
};
