// LD_PRELOAD=libvelmora_signal_after_rename.so with VELMORA_SIGNAL_AFTER_RENAME=SUFFIX: right after
// a rename() whose new name ends with SUFFIX has put a file in place, the process sends itself
// SIGINT, as a user's Ctrl-C that comes the moment an output is complete.
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

extern "C" {

int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const int result = real(from, to);
    const char* suffix = std::getenv("VELMORA_SIGNAL_AFTER_RENAME");
    if (result == 0 && suffix && *suffix && to) {
        const std::size_t n = std::strlen(to), m = std::strlen(suffix);
        if (n >= m && std::strcmp(to + n - m, suffix) == 0) ::kill(::getpid(), SIGINT);
    }
    return result;
}

}
