#pragma once
// The one list of the kits and their scriptable backends that a case must find fresh: nothing set up, scripted
// or recorded. Every case starts with it (KitsReset.cpp); the shell's fixture calls it again for a new process.

class KitResets {
public:
  KitResets() = delete;

  static void resetAll();
};
