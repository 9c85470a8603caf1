/*
 * Takes any non-empty body as an answer; the call blocks until reply or time-out.
 */
#include "ServerProbe.h"

#include "Network/SynchronousRequest.h"

#include <QUrl>

bool ServerProbe::answers(const QString& url) {
  const auto result = SynchronousRequest::sendSynchronousRequest(QUrl(url), kTimeoutInterval);
  return !QString::fromUtf8(result.data).isEmpty();
}
