#pragma once
// A server's request for credentials, as a URL connection hands it to its delegate. The delegate answers during
// the call: continue without a credential (the request goes on and its answer, a 401 say, is reported as it
// is) or cancel (the connection fails). An unanswered challenge continues without a credential. There is no
// answer that waives the platform's own certificate checks.

#include <QString>

class NSURLAuthenticationChallenge {
public:
  enum class Answer { None, ContinueWithoutCredential, Cancel };

  NSURLAuthenticationChallenge(const QString& host, int port, const QString& realm, int previousFailureCount)
      : host_(host), port_(port), realm_(realm), previousFailureCount_(previousFailureCount) {}

  const QString& host() const { return host_; }
  int port() const { return port_; }
  const QString& realm() const { return realm_; }
  int previousFailureCount() const { return previousFailureCount_; }

  void continueWithoutCredential() { answer_ = Answer::ContinueWithoutCredential; }
  void cancel() { answer_ = Answer::Cancel; }
  Answer answer() const { return answer_; }

private:
  QString host_;
  int port_ = 0;
  QString realm_;
  int previousFailureCount_ = 0;
  Answer answer_ = Answer::None;
};
