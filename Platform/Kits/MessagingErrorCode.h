#pragma once
// Error codes of the instant-messaging kit: the kit's own (3xxxx below 31000) and the hub's answers
// (docs/MessagingHub.md).
enum class MessagingErrorCode : int {
  ConnectionCancelled = 30001,  // disconnected or reconnected before the answer came
  NetworkUnavailable = 30002,   // not connected, or the connection dropped while the call was pending
  RequestTimeout = 30003,       // no answer within the kit's time-out
  NotAuthenticated = 30004,
  ServerUnavailable = 30011,  // the hub cannot be reached
  TokenIncorrect = 31004,
  InvalidRequest = 33003,
  UnknownOperation = 33004,
  RejectedByBlacklist = 405,
  NotInDiscussion = 21406,
  NotInGroup = 22406,
  Forbidden = 40301,
};
