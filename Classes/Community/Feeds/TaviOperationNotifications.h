#pragma once
// The notifications by which the community screens keep in step: the post detail announces a like of the post
// and a posted comment, the post editor a published post, the layer a deleted post; the topic page, the post
// detail and the feed lists load again on them.

#include <QString>

inline const QString kTaviLikeOperationFinishNotification = QStringLiteral("kTaviLikeOperationFinishNotification");
inline const QString kTaviCommentOperationFinishNotification =
    QStringLiteral("kTaviCommentOperationFinishNotification");
inline const QString kTaviFeedDeletedFinishNotification = QStringLiteral("kTaviFeedDeletedFinishNotification");
inline const QString kNotificationPostFeedResultNotification =
    QStringLiteral("kNotificationPostFeedResultNotification");
inline const QString kTaviFavouratesFeedOperationFinishNotification =
    QStringLiteral("kTaviFavouratesFeedOperationFinishNotification");
