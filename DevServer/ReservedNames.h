#pragma once
// The one rule for every name a user sets (account, community nickname and custom field, chat contacts, contacts
// groups, chat discussions). No name may claim the service's staff: "管理员" and "官方" are looked for in whatever
// form a name writes them: traditional characters (管理員), compatibility and full-width forms, look-alike
// characters (筦理员, 管理貟), or with anything but ideographs between them (blanks, marks, letters and signs of
// any script, invisible characters such as U+3164) or ideographs that read as marks, those of one stroke (丶, 丿,
// 一) and the components of two (丷, 冫, 𠂆, 亠): the words are looked for in the name's other ideographs alone. And no
// name may hold a bidirectional control (U+202A-U+202E, U+2066-U+2069, U+200E, U+200F, U+061C), which would reorder
// what is shown around it. Safe from any thread.

#include <QString>

class ReservedNames {
public:
  ReservedNames() = delete;

  // Whether the rule refuses the name: either of the two below.
  static bool refuses(const QString& name);
  static bool claimsOfficialRole(const QString& name);
  static bool holdsDirectionControl(const QString& name);
};
