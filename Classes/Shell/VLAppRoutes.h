#pragma once
// Fills the route table (VLRoutes) with the maker of every route, and the community's managers with the makers of
// their login and push handlers: the program's main, the picture tour and the test harness call it before anything
// opens a screen, so every opener reaches the real screen.

class VLAppRoutes {
public:
  VLAppRoutes() = delete;

  static void registerAll();
};
