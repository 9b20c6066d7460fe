// The race detector sees only code built for it. The desktop libraries below
// hand work to threads of their own and synchronise them by means the
// detector cannot observe, so it reports their own accesses as races. Only
// what happens inside those libraries is left unchecked: every access our code
// makes, on any thread, is still checked. One reason a line:
extern "C" const char* __tsan_default_suppressions()
{
    return
        // GLib's thread pools and main-context thread, synchronised inside GLib.
        "called_from_lib:libglib-2.0.so.0\n"
        // GObject's type and signal registries, locked by GLib.
        "called_from_lib:libgobject-2.0.so.0\n"
        // GIO's worker thread (file monitors, D-Bus, settings back ends).
        "called_from_lib:libgio-2.0.so.0\n"
        // fontconfig's start-up, which loads its caches on a thread of its own.
        "called_from_lib:libfontconfig.so.1\n"
        // pango's font matching, handed to fontconfig's thread.
        "called_from_lib:libpangoft2-1.0.so.0\n"
        // GTK and GDK, which take GLib's locks the detector does not see.
        "called_from_lib:libgtk-3.so.0\n"
        "called_from_lib:libgdk-3.so.0\n"
        // With GLib's own locking unseen, GDK's release of the lock it shares
        // with GLib looks like a release of an unheld mutex.
        "mutex:libgdk\n"
        // A popup menu takes Xlib's display lock and the GL dispatch library's
        // lock in both orders, all on the GUI thread.
        "deadlock:libGLX.so.0\n"
        // Xlib's display lock and the toolkit's event locks are taken in both
        // orders inside menus' and dialogs' event loops, all on the GUI thread,
        // which cannot deadlock with itself; no other thread draws.
        "deadlock:libX11.so.6\n"
        // PulseAudio's client library, under SDL's audio driver, passes packets
        // and memory blocks between its threads through lock-free queues.
        "race:libpulsecommon\n"
        // dconf's settings module frees on its worker thread what the GUI thread
        // sorted under GLib's locks.
        "race:libdconfsettings.so\n";
}
