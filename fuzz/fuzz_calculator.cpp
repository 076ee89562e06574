// Any bytes as calculator input: the first byte picks the mode, then the rest arrives as
// keystrokes into the display and key clicks (its first 1 KiB: each keystroke redraws the
// display), then all of it as one paste, however long.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "app/main_dialog.h"
#include "platform/memory_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    constexpr size_t kTyped = 1024;
    MemoryHost host;
    SilentEngineSink sink;
    Engine engine(&sink);  // fresh per input, so a finding reproduces from its own bytes
    MainDialog dialog(host, engine);
    host.SetEvents(&dialog);
    host.Create();
    host.UserClick(IDC_MODE_DECIMAL + data[0] % 4);
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (size_t i = 0; i < rest.size() && i < kTyped; ++i) {
        unsigned char c = static_cast<unsigned char>(rest[i]);
        if (c >= 0xC0) {
            // A key click: keypad, function keys or another mode.
            static constexpr int kKeys[] = {IDC_KEY_0, IDC_KEY_1, IDC_KEY_2, IDC_KEY_3, IDC_KEY_4, IDC_KEY_5,
                IDC_KEY_6, IDC_KEY_7, IDC_KEY_8, IDC_KEY_9, IDC_KEY_EQUALS, IDC_KEY_PLUS, IDC_KEY_MINUS,
                IDC_KEY_TIMES, IDC_KEY_DIVIDE, IDC_KEY_MEMORY_CLEAR, IDC_KEY_MEMORY_STORE,
                IDC_KEY_MEMORY_ADD, IDC_KEY_MEMORY_SUBTRACT, IDC_KEY_CLEAR_ENTRY, IDC_KEY_CLEAR,
                IDC_KEY_POINT, IDC_KEY_CHANGE_SIGN, IDC_KEY_EXPONENT, IDC_KEY_MEMORY_RECALL,
                IDC_KEY_HYPERBOLIC, IDC_KEY_ARC, IDC_KEY_HEX_B, IDC_KEY_HEX_C, IDC_KEY_SIN, IDC_KEY_COS,
                IDC_KEY_TAN, IDC_KEY_LN, IDC_KEY_LOG10, IDC_KEY_EXP, IDC_KEY_SQRT, IDC_KEY_SGN, IDC_KEY_ABS,
                IDC_MODE_DECIMAL, IDC_MODE_SIGNED_HEX, IDC_MODE_UNSIGNED_HEX, IDC_MODE_BINARY};
            host.UserClick(kKeys[(c - 0xC0) % std::size(kKeys)]);
        } else {
            host.UserType(IDC_DISPLAY, std::string(1, rest[i]));
        }
    }
    host.UserReplaceText(IDC_DISPLAY, rest + "=");
    host.Destroy();
    return 0;
}
