#pragma once
// Reads the contacts server's replies, which are outside input: the "code" convention, user and group cards, and
// ids and statuses through checked conversions (an integral JSON number within 2^53, or decimal text within 64
// bits; anything else is no value). A card without a usable id, and a list entry that is not an object, is
// skipped. Names are bounded (OutsideText).

#include "ZelGroupInfo.h"
#include "ZelUserInfo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <optional>

namespace ZelReplyReader {

// The reply is an object whose "code", written as text, is "200".
bool isSuccess(const QJsonValue& reply);
// The reply is an object whose "code" is "403": a read answers it only to a request without a session.
bool isNotSignedIn(const QJsonValue& reply);
// "result" of an object reply (undefined otherwise).
QJsonValue result(const QJsonValue& reply);
bool hasResult(const QJsonValue& reply);
std::optional<qint64> checkedInteger(const QJsonValue& value);
// A string as it stands, a number as its decimal text, anything else empty.
QString text(const QJsonObject& object, QStringView key);

// id (64-bit decimal), portrait, username; withContact adds email and status.
std::optional<ZelUserInfo> userCard(const QJsonValue& entry, bool withContact = false);
QList<ZelUserInfo> userCards(const QJsonValue& list, bool withContact = false);
// The group card; missing number and maxNumber become "" when `emptyCounts` (the my-groups answer).
std::optional<ZelGroupInfo> groupCard(const QJsonValue& entry, bool emptyCounts = false);
QList<ZelGroupInfo> groupCards(const QJsonValue& list, bool emptyCounts = false);
// Entries whose "status" has the integer value 1.
bool isConfirmedFriend(const QJsonObject& entry);

}  // namespace ZelReplyReader
