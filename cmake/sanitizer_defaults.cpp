// Run-time defaults of the sanitizer build, linked into every executable of it: halt at the
// first report with a failing status, check leaks at exit, and leave alone what fontconfig
// (below Qt's fonts) and libdbus (the D-Bus connection Qt's X platform opens in a real window)
// keep allocated for the life of the process.
extern "C" {

const char* __asan_default_options() {
    return "detect_leaks=1:halt_on_error=1:abort_on_error=0:strict_string_checks=1:"
           "detect_stack_use_after_return=1:check_initialization_order=1:"
           "strict_init_order=1";
}

const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}

}  // extern "C"
