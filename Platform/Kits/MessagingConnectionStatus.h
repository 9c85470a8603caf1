#pragma once
// Connection states of the instant-messaging kit, with the kit's integer codes.
enum class MessagingConnectionStatus : int {
  Unknown = -1,
  Connected = 0,
  NetworkUnavailable = 1,
  KickedOfflineByOtherClient = 6,  // the account logged in on another device
  Connecting = 10,
  Unconnected = 11,
  SignUp = 12,  // logged out
  TokenIncorrect = 31,
};
