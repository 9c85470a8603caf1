#pragma once
// The words no user may take into a name: "管理员" and "官方", which would make the user look like the service's
// staff to everybody the name is shown to. They are looked for in whatever form a name writes them: traditional
// characters (管理員), compatibility and full-width forms, or with blanks, marks or invisible characters between
// them. Every route that sets the name of a user (account, community, chat contacts) asks this one check. Safe
// from any thread.

#include <QString>

class ReservedNames {
public:
  ReservedNames() = delete;

  static bool claimsOfficialRole(const QString& name);
};
