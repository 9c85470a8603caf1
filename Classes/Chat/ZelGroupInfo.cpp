/*
 * Stores a chat group in a keyed archive and restores it from the same four string keys, with a
 * registration object built at static initialisation tying the class name to the type.
 */
#include "ZelGroupInfo.h"

#include "Foundation/KeyedArchiver.h"
#include "Foundation/KeyedUnarchiver.h"

static const KeyedUnarchiver::Registration<ZelGroupInfo> registration(QStringLiteral("ZelGroupInfo"));

void ZelGroupInfo::encodeWithCoder(KeyedArchiver& coder) const {
  coder.encodeObject(groupId, QStringLiteral("groupId"));
  // Saved under "name" rather than the field's own name; changing the key on either side would
  // lose the names in existing archives.
  coder.encodeObject(groupName, QStringLiteral("name"));
  coder.encodeObject(portraitUri, QStringLiteral("portraitUri"));
  coder.encodeObject(number, QStringLiteral("number"));
}

void ZelGroupInfo::initWithCoder(KeyedUnarchiver& coder) {
  groupId = coder.decodeObjectForKey(QStringLiteral("groupId")).toString();
  groupName = coder.decodeObjectForKey(QStringLiteral("name")).toString();
  portraitUri = coder.decodeObjectForKey(QStringLiteral("portraitUri")).toString();
  number = coder.decodeObjectForKey(QStringLiteral("number")).toString();
}
