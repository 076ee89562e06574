// Test entry point. "--scalvane-locale=NAME" runs every test under that process locale; a locale
// that cannot be set fails the run rather than silently testing the "C" locale again.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <locale>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const char* prefix = "--scalvane-locale=";
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix, std::strlen(prefix)) != 0) continue;
        const char* name = argv[i] + std::strlen(prefix);
        if (!std::setlocale(LC_ALL, name)) {
            std::fprintf(stderr, "cannot set the locale %s\n", name);
            return 2;
        }
        try {
            std::locale::global(std::locale(name));
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "cannot make %s the global C++ locale: %s\n", name, e.what());
            return 2;
        }
        // The point of the run is a locale whose decimal separator is not ".".
        if (std::string(std::localeconv()->decimal_point) == ".") {
            std::fprintf(stderr, "locale %s still uses '.' as decimal point\n", name);
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
