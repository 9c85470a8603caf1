#pragma once
// Shakes a text field sideways to say its input was refused.

class UITextField;

namespace TextFieldShake {

// 0.5 s through ten points around the field's centre, under the animation key "Shark".
void shake(UITextField& field);

}  // namespace TextFieldShake
