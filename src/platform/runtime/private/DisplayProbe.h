#pragma once

#include <string>
#include <vector>

/// The displays that Qt would try, when not one of them answers: ":99", "wayland-1". Those are the displays of the
/// platforms that QT_QPA_PLATFORM names, xcb and wayland, or else the ones that the environment names. Empty when one
/// answers, when none is named, or when QT_QPA_PLATFORM names another platform. Only whether a server listens is
/// asked, and no wait is longer than a moment; it is asked once in the process. Any thread.
const std::vector<std::string>& unreachableDisplays();

/// Whether Qt would have no display to try at all: the environment names none, or none for the platform that
/// QT_QPA_PLATFORM names. Any thread.
bool namesNoDisplay();
