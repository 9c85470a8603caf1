#pragma once
// The content server's sample phone accounts that the tour logs in with (DevServer/AccountRoutes.h): the sample
// user, a second user to chat with, and the user who posts the community's announcements. One password for all.

#include <QString>

namespace ScreenTourAccounts {

inline const QString kSamplePhone = QStringLiteral("13800138000");
inline const QString kSecondPhone = QStringLiteral("13800138001");
inline const QString kAnnouncerPhone = QStringLiteral("13800138006");
inline const QString kPassword = QStringLiteral("vorla123");

}  // namespace ScreenTourAccounts
