#pragma once
// A copy of a dictionary whose nested dictionaries are copies too. Qt containers copy on write, so the copy
// never changes the original, at any level.

#include <QVariantMap>

QVariantMap mutableDeepCopy(const QVariantMap& dictionary);
