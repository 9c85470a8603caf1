#pragma once
// The one list of the kits and their scriptable backends that a case must find fresh: nothing set up, scripted
// or recorded. The kits' own suite resets them before every case; the shell's fixture at its own moment.

class KitResets {
public:
  KitResets() = delete;

  static void resetAll();
};
