// What the sanitizers wrongly report in the libraries that we use. Linked into the tests and the examples.

/// Qt and the libraries under it lock in ways that ThreadSanitizer cannot see, since they are not built with it.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libQt6Core.so\n"
           "called_from_lib:libQt6Gui.so\n"
           "called_from_lib:libQt6DBus.so\n"
           "called_from_lib:libglib-2.0.so\n"
           "called_from_lib:libdbus-1.so\n"
           // A queued call is made on one thread and deleted on another, under the lock of the event queue.
           "race:QMetaCallEvent::~QMetaCallEvent\n"
           // FFmpeg counts the references to a buffer with atomics of its own.
           "race:av_buffer_unref\n"
           // libpulse makes its static mutexes on first use, and publishes them with an atomic swap.
           "race:pa_xmalloc\n";
}

/// Fontconfig keeps its configuration behind offsets, which LeakSanitizer does not see as pointers. The Wayland
/// client library keeps the proxies of a connection that Qt leaves open at exit, and Mesa what it set up for EGL in
/// a driver that is gone by then (seen only when the whole stack is unwound).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libwayland-client.so\n"
           "leak:libEGL_mesa.so\n";
}
