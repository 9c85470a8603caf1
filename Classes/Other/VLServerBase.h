#pragma once
// The content server's two bases under the configured server root: the longer one for nearly everything, the
// shorter one for activities and third-party account logins.

#include <QString>

class VLServerBase {
public:
  VLServerBase() = delete;

  // The setting "serverRoot" (VORLA_SERVER_ROOT), without a trailing "/".
  static QString serverRoot();
  // root + "/vorlaversion1/version1_3"
  static QString longBase();
  // root + "/vorlaversion1"
  static QString shortBase();
};
