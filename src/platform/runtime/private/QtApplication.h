#pragma once

/// Makes sure that a Qt application exists, as windows, fonts and the session bus need one. A host's own is used
/// when there is one; ours draws off screen when there is no display, or when none of those named answers. Main
/// thread.
void ensureQtApplication();
