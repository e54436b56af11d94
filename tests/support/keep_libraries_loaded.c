// Sanitizer builds only. The GL driver is unloaded when its display closes, after which
// LeakSanitizer can name neither the library nor its functions, so no line of tests/lsan.supp
// can match what the driver keeps until exit. Keeping every library mapped until exit lets the
// suppressions name it; nothing of ours is loaded this way, so none of our leaks is hidden.
int dlclose(void* handle);

int dlclose(void* handle) {
  (void)handle;
  return 0;
}
