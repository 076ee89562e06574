// Entry point of the window program.
#include <cstdio>
#include <exception>
#include <new>

#include "app/qt/program.h"

// Nothing is meant to throw out of the window; should something still do, say so and fail
// rather than abort.
int main(int argc, char* argv[]) {
    try {
        return ScalvaneMain(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("scalvane: out of memory\n", stderr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "scalvane: %s\n", failure.what());
    } catch (...) {
        std::fputs("scalvane: unexpected failure\n", stderr);
    }
    return 1;
}
