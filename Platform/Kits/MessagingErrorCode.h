#pragma once
// Connect error codes of the instant-messaging kit.
enum class MessagingErrorCode : int {
  ConnectionCancelled = 30001,  // disconnected or reconnected before the answer came
  NetworkUnavailable = 30002,
  ServerUnavailable = 30011,
};
