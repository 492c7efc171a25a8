"""A dbusmock template: a screen saver that keeps count of its inhibitors."""

import itertools

BUS_NAME = MAIN_IFACE = "org.freedesktop.ScreenSaver"
MAIN_OBJ = "/org/freedesktop/ScreenSaver"
SYSTEM_BUS = False


def load(mock, _parameters):
    mock.cookies = itertools.count(7)
    mock.held = set()
    mock.AddMethods(MAIN_IFACE, [
        ("Inhibit", "ss", "u", "ret = next(self.cookies); self.held.add(ret)"),
        ("UnInhibit", "u", "", "self.held.remove(args[0])"),
        ("CountInhibitors", "", "s", "ret = str(len(self.held))"),
    ])
