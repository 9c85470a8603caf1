#pragma once
// The tour's sign-up on an activity's detail page, as a student makes it: "立即报名", then, at the first sign-up of
// an account whose height the server does not know, the body alert filled in and confirmed.

class ScreenTour;

class ScreenTourSignUp {
public:
  ScreenTourSignUp() = delete;

  // False when the page shows no sign-up button.
  static bool signUp(ScreenTour& tour);
};
