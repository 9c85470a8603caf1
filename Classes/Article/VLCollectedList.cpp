/*
 * Works on whole entries, comparing each with the page id's decimal text; appending() does not
 * look for duplicates.
 */
#include "VLCollectedList.h"

#include <QStringList>

namespace {

// Without SkipEmptyParts the closing "," would yield an empty last entry.
QStringList entries(const QString& list) { return list.split(u',', Qt::SkipEmptyParts); }

}  // namespace

bool VLCollectedList::contains(const QString& list, qint64 pageId) {
  return entries(list).contains(QString::number(pageId));
}

QString VLCollectedList::removing(const QString& list, qint64 pageId) {
  QString kept;
  for (const QString& entry : entries(list)) {
    if (entry != QString::number(pageId)) kept += entry + u',';
  }
  return kept;
}

QString VLCollectedList::appending(const QString& list, qint64 pageId) { return list + QString::number(pageId) + u','; }
