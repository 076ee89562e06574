// Any bytes as calculator input: the first byte picks the mode, then the rest arrives as
// keystrokes into the display, as key clicks and as one paste.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "app/scalvane_dlg.h"
#include "platform/memory_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 4096) return 0;
    CMemoryHost host;
    SilentEngineSink sink;
    Engine engine(&sink);  // fresh per input, so a finding reproduces from its own bytes
    CScalvaneDlg dialog(host, engine);
    host.SetEvents(&dialog);
    host.Create();
    host.UserClick(1051 + data[0] % 4);
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (size_t i = 0; i < rest.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(rest[i]);
        if (c >= 0xC0) {
            // A key click: keypad, function keys or another mode.
            static constexpr int kKeys[] = {1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015, 1016,
                                            1017, 1018, 1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028,
                                            1029, 1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046,
                                            1047, 1048, 1051, 1052, 1053, 1054};
            host.UserClick(kKeys[(c - 0xC0) % std::size(kKeys)]);
        } else {
            host.UserType(1100, std::string(1, rest[i]));
        }
    }
    host.UserReplaceText(1100, rest + "=");
    host.Destroy();
    return 0;
}
