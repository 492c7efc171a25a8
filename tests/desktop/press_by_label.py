"""Acts as a screen reader would: finds the element with a label, prints its role, and performs its first action."""

import sys
import time

import pyatspi


def find(label):
    for application in pyatspi.Registry.getDesktop(0):
        found = application and pyatspi.findDescendant(application, lambda element: element.name == label)
        if found:
            return found
    return None


deadline = time.monotonic() + 30
while not (element := find(sys.argv[1])):
    if time.monotonic() > deadline:
        sys.exit(f"Nothing is labelled {sys.argv[1]!r}")
    time.sleep(0.1)

print(element.getRoleName())
element.queryAction().doAction(0)
