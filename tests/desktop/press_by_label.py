"""Acts as a screen reader would: finds the element with a label, in the window of the name given second if one is,
prints its role, and performs its first action."""

import sys
import time

import pyatspi


def find(label, window_name):
    for application in pyatspi.Registry.getDesktop(0):
        for window in application or []:
            if window and (not window_name or window.name == window_name):
                found = pyatspi.findDescendant(window, lambda element: element.name == label)
                if found:
                    return found
    return None


window_name = sys.argv[2] if len(sys.argv) > 2 else ""
deadline = time.monotonic() + 30
while not (element := find(sys.argv[1], window_name)):
    if time.monotonic() > deadline:
        sys.exit(f"Nothing is labelled {sys.argv[1]!r}" + (f" in {window_name!r}" if window_name else ""))
    time.sleep(0.1)

print(element.getRoleName())
element.queryAction().doAction(0)
