#pragma once
// A request that changes nothing, sent by a kit to the messaging hub, and its answer awaited. The hub answers it
// after every frame it wrote to that connection before, and the kit hands on a connection's frames in their order:
// once it is answered, the kit has handled everything the hub had sent it (a message, a second delivery, a kick,
// an event). A case waits for that before it says something did not come.

class MessagingKit;

class MessagingRoundTrip {
public:
  MessagingRoundTrip() = delete;

  // Whether the hub answered within `seconds`; false at once when the kit answers for it (no connection, or the
  // connection lost or replaced meanwhile).
  static bool completes(MessagingKit& kit, double seconds = 10.0);
};
