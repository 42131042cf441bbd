// What ThreadSanitizer must not report when the threading tests run under it.
//
// glibc's tzset guards its state with a lock of its own, which ThreadSanitizer cannot see, so
// two threads writing log lines at once (each line is stamped with the local time) look like a
// race inside tzset_internal.

extern "C" const char *__tsan_default_suppressions();

extern "C" const char *__tsan_default_suppressions() { return "race:tzset_internal\n"; }
