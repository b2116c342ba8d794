// The soak cases measure the resident size. AddressSanitizer holds freed memory back (256 MB
// by default) before it reuses it, which would count as growth: keep that small here.
#if defined(__SANITIZE_ADDRESS__)
#define VELKARO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELKARO_ASAN 1
#endif
#endif

#ifdef VELKARO_ASAN
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16";
}
#endif
