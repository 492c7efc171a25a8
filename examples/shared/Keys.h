/*
 * Holds the help on keys as raw strings, whose line breaks and spaces are printed as typed.
 * Nothing ties the text to the code that handles the keys, so a change to either has to be carried
 * over by hand.
 */
#pragma once

// What --help says about the keys that a view takes while it, or one of its controls, has the keyboard focus.

inline constexpr const char* playerViewKeys = R"(Keys, while the view has the keyboard focus:
  Space            plays or pauses
  Left, Right      steps back or forward by a picture; with Alt, goes to the start or the end;
                   with Ctrl, scans backward or forward, faster with each press
  Up, Down         turns the sound up or down; with Alt, to full or to silence
  Home, End        goes to the start or the end
  J, K, L          J plays backward and L forward, faster with each press, and K pauses; with K held,
                   J and L step by a picture, and play at half speed while they are held too
  Escape           leaves full screen
  Tab, Shift+Tab   move the focus through the controls; Space then presses the one that has it
)";

// Laid out like the text above: each description starts after 19 characters, and the last line
// ends with a line break.
inline constexpr const char* captureViewKeys = R"(Keys, while the view has the keyboard focus:
  Space            starts recording, resumes a paused recording, or stops one
  Up, Down         turns the sound of the microphone's preview up or down; with Alt, to full or to silence
  Tab, Shift+Tab   move the focus through the controls; Space then presses the one that has it
)";
