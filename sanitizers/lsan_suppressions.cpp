// Leak checking in the sanitizer build ignores what the desktop libraries keep
// for the life of the process (font caches, type registrations): those are not
// ours to free, and reporting them would hide the leaks that are.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libharfbuzz.so\n"
           "leak:libX11.so\n"
           "leak:libdbus-1.so\n"
           "leak:libSDL2-2.0.so\n"
           "leak:libpulse.so\n"
           "leak:libasound.so\n";
}

extern "C" const char* __lsan_default_options()
{
    return "print_suppressions=0";
}
