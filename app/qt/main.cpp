// Entry point of the window program.
#include <cstdio>
#include <exception>
#include <new>

#include "app/qt/start.h"
#include "platform/standard_descriptors.h"
#include "resources/translation/translate.h"

// Nothing is meant to throw out of the window; should something still do, say so and fail
// rather than abort.
int main(int argc, char* argv[]) {
    // Before Qt, the settings or the data file open anything.
    if (!OpenClosedStandardDescriptors()) return 1;
    try {
        return ScalvaneMain(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "scalvane: %s\n", Tr("out of memory"));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "scalvane: %s\n", failure.what());
    } catch (...) {
        std::fprintf(stderr, "scalvane: %s\n", Tr("unexpected failure"));
    }
    return 1;
}
