// The leak checker's suppressions, linked into every test program (a program
// has one list). None of these libraries is ours to find leaks in:
// - fontconfig 2.14 loses a few bytes while it parses its configuration
//   files, once per process;
// - libjack loses its connection buffers when a client opens before a
//   freshly started server accepts, as the JACK tests' probe does, and the
//   Berkeley DB under its metadata API (libdb) loses what it had opened
//   when no server answers.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libjack.so\nleak:libdb-5.3.so\n";
}
