#pragma once
// The messaging hub's sample content: the sample groups and, for the demo account, seeded conversations (a
// private chat with the second account and one with a sample student over two days, with a picture, a
// location-share start and a message of a kind the kit does not know; a discussion of four it created; a
// discussion of four a sample student created with the invitation closed; a group chat; a waiting friend request
// from a sample student). Messages are written from the sender's side, in delivery order.

#include <QJsonObject>
#include <QList>

class MessagingDirectory;

class MessagingSample {
public:
  MessagingSample() = delete;

  // Fills the directory's groups and discussions and answers the seeded messages, oldest first.
  static QList<QJsonObject> fill(MessagingDirectory& directory, qint64 nowMs);
};
