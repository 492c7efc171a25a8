"""Reads out what a screen reader finds in the windows of one process: a line for each element that shows, with its
role, its name, whether it is checked or pressed, its description and its value, separated by tabs."""

import sys

import pyatspi

SHOWN = (pyatspi.STATE_SHOWING, pyatspi.STATE_VISIBLE)


def value_of(element):
    try:
        value = element.queryValue()
    except NotImplementedError:
        return ""
    return f"{value.currentValue:.1f} of {value.minimumValue:.1f} to {value.maximumValue:.1f}"


def walk(element, lines):
    states = element.getState()
    if not all(states.contains(state) for state in SHOWN):
        return
    marks = [name for state, name in ((pyatspi.STATE_CHECKABLE, "checkable"), (pyatspi.STATE_CHECKED, "checked"),
                                      (pyatspi.STATE_PRESSED, "pressed")) if states.contains(state)]
    lines.append("\t".join([element.getRoleName(), element.name, " ".join(marks), element.description,
                            value_of(element)]))
    for child in element:
        if child:
            walk(child, lines)


process = int(sys.argv[1])
lines = []
for application in pyatspi.Registry.getDesktop(0):
    if application and application.get_process_id() == process:
        for window in application:
            if window:
                walk(window, lines)
print("\n".join(lines))
