/*
 * Turns loosely typed JSON replies into checked values and cards. Numbers pass through
 * checkedInteger and strings through text, and the card readers build on both, so a field may
 * arrive as a number or as text. The list readers call the single-card readers and drop each entry
 * that yields no card, so one bad entry does not cost the rest. The functions keep no state.
 */
#include "ZelReplyReader.h"

#include "Foundation/OutsideText.h"

#include <cmath>

namespace ZelReplyReader {

namespace {
constexpr double kLargestExactInteger = 9007199254740992.0;  // 2^53

// Surrounding blanks are allowed, but text with other characters or a value beyond 64 bits gives
// no value: " 42 " reads as 42, "42a" as nothing.
std::optional<qint64> integerOfText(const QString& text) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok);
  return ok ? std::optional(value) : std::nullopt;
}
// A missing text stored as "" rather than NULL.
QString orEmpty(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

}  // namespace

std::optional<qint64> checkedInteger(const QJsonValue& value) {
  if (value.isString()) return integerOfText(value.toString());
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  // Up to 2^53 a double holds each integer exactly; above it, neighbouring ids could fall
  // together. The check also keeps the cast below within range. 7.0 passes, while 7.5 and infinity
  // do not.
  if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > kLargestExactInteger)
    return std::nullopt;
  return qint64(number);
}

QString text(const QJsonObject& object, QStringView key) {
  const QJsonValue value = object.value(key);
  if (value.isString()) return value.toString();
  // Integers are written through qint64, since QString::number on a double keeps six significant
  // digits: 20000000 would become "2e+07".
  if (const auto integer = value.isDouble() ? checkedInteger(value) : std::nullopt) return QString::number(*integer);
  if (value.isDouble()) return QString::number(value.toDouble());
  return {};
}

namespace {
// Comparing as text accepts both the number 200 and the string "200".
bool hasCode(const QJsonValue& reply, QStringView code) {
  return reply.isObject() && text(reply.toObject(), u"code") == code;
}
}  // namespace

bool isSuccess(const QJsonValue& reply) { return hasCode(reply, u"200"); }

bool isNotSignedIn(const QJsonValue& reply) { return hasCode(reply, u"403"); }

QJsonValue result(const QJsonValue& reply) {
  return reply.isObject() ? reply.toObject().value(u"result") : QJsonValue(QJsonValue::Undefined);
}

bool hasResult(const QJsonValue& reply) {
  const QJsonValue value = result(reply);
  return !value.isUndefined() && !value.isNull();
}

std::optional<ZelUserInfo> userCard(const QJsonValue& entry, bool withContact) {
  if (!entry.isObject()) return std::nullopt;
  const QJsonObject card = entry.toObject();
  const auto id = checkedInteger(card.value(u"id"));
  if (!id) return std::nullopt;
  ZelUserInfo user;
  // Written back from the integer, so that " 042 " and 42 give the same id "42".
  user.userId = QString::number(*id);
  user.portraitUri = text(card, u"portrait");
  user.name = OutsideText::name(text(card, u"username"));
  if (withContact) {
    user.email = text(card, u"email");
    const auto status = checkedInteger(card.value(u"status"));
    user.status = status ? QString::number(*status) : QString();
  }
  return user;
}

QList<ZelUserInfo> userCards(const QJsonValue& list, bool withContact) {
  QList<ZelUserInfo> users;
  // toArray gives an empty array for anything that is not one, so such a reply yields an empty
  // list.
  for (const QJsonValue& entry : list.toArray()) {
    if (auto user = userCard(entry, withContact)) users.append(*user);
  }
  return users;
}

std::optional<ZelGroupInfo> groupCard(const QJsonValue& entry, bool emptyCounts) {
  if (!entry.isObject()) return std::nullopt;
  const QJsonObject card = entry.toObject();
  ZelGroupInfo group;
  group.groupId = text(card, u"id");
  // Unlike a user id, a group id may be any non-empty text.
  if (group.groupId.isEmpty()) return std::nullopt;
  group.groupName = OutsideText::title(text(card, u"name"));
  group.portraitUri = orEmpty(text(card, u"portrait"));
  group.creatorId = text(card, u"create_user_id");
  group.introduce = orEmpty(text(card, u"introduce"));
  group.number = text(card, u"number");
  group.maxNumber = text(card, u"max_number");
  group.creatorTime = text(card, u"creat_datetime");
  // Without the flag, a missing count stays a null string, which tells it apart from an empty one.
  if (emptyCounts) {
    group.number = orEmpty(group.number);
    group.maxNumber = orEmpty(group.maxNumber);
  }
  return group;
}

QList<ZelGroupInfo> groupCards(const QJsonValue& list, bool emptyCounts) {
  QList<ZelGroupInfo> groups;
  for (const QJsonValue& entry : list.toArray()) {
    if (auto group = groupCard(entry, emptyCounts)) groups.append(*group);
  }
  return groups;
}

// A missing or unreadable status is an empty optional, which never equals 1.
bool isConfirmedFriend(const QJsonObject& entry) { return checkedInteger(entry.value(u"status")) == 1; }

}  // namespace ZelReplyReader
