// The race detector sees only code built for it. The desktop libraries below
// hand work to threads of their own (GLib's thread pools and main-context
// thread, fontconfig's start-up, pango's font matching) and synchronise them
// by means the detector cannot observe, so it reports their own accesses as
// races. Only the library calls themselves are left unchecked: every access
// our code makes, on any thread, is still checked. With GLib's own locking
// unseen, GDK's release of the lock it shares with GLib looks like a release
// of an unheld mutex, and is left unchecked as well. Opening a popup menu takes
// Xlib's display lock and the GL dispatch library's own lock in both orders,
// all on the GUI thread: a lock-order report inside those libraries, not ours.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libglib-2.0.so.0\n"
           "called_from_lib:libgobject-2.0.so.0\n"
           "called_from_lib:libgio-2.0.so.0\n"
           "called_from_lib:libfontconfig.so.1\n"
           "called_from_lib:libpangoft2-1.0.so.0\n"
           "called_from_lib:libgtk-3.so.0\n"
           "called_from_lib:libgdk-3.so.0\n"
           "mutex:libgdk\n"
           "deadlock:libGLX.so.0\n";
}
