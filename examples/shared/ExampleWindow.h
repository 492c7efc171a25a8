#pragma once

#include "platform/toolkit/PNWindow.h"
#include "shared/CommandLine.h"

/// Shows a window that is one view, with the keyboard focus in it. A window that is only for a screenshot stays off
/// screen, and so needs no display.
std::shared_ptr<PNWindow> showExampleWindow(const std::shared_ptr<PNView>& view, DWSize size, std::string title,
                                            bool isForScreenshot);

/// Adds the control strip below the window, which owns it.
void showControlStrip(PNWindow& window);

/// The platforms that QT_QPA_PLATFORM names, in the order in which Qt tries them, without their options. An entry that
/// begins with its options, such as ":x", is given whole, and so is a value that names no platform, such as ";".
std::vector<std::string> namedPlatforms();

/// What to say when QT_QPA_PLATFORM names a platform that cannot show the window, or when the environment names
/// displays, but none of those that Qt would try answers. It makes no Qt application.
std::optional<std::string> unreachableDisplayFault();

/// Fails unless there is a display to show windows on. Without one, a window is only good for a screenshot.
void requireDisplay(const CommandLine& arguments);

/// Lets the windows of a screenshot be drawn off screen whatever platform QT_QPA_PLATFORM names. Before the first
/// window.
void prepareForScreenshot();

/// Runs the application until the user closes the window, or until `isOver` holds.
void runUntilClosed(PNWindow& window, const std::function<bool()>& isOver = {});

/// Runs the run loop until `isReady` holds and the animations have ended, then saves the window, with its control
/// strip, as a PNG file. Says why on the standard error stream when it cannot.
bool saveScreenshot(PNWindow& window, const std::string& path, const std::function<bool()>& isReady);
