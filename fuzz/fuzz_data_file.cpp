// Any bytes as the data file: the catalogue loads, then every category is shown and typed into.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "app/scalvane_dlg.h"
#include "platform/memory_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/scalvane_fuzz_" + std::to_string(::getpid()) + ".dat";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    CMemoryHost host;
    SilentEngineSink sink;
    Engine engine(&sink);  // fresh per input, so a finding reproduces from its own bytes
    CScalvaneDlg dialog(host, engine);
    dialog.Units().m_strDataFile = path;
    host.SetEvents(&dialog);
    host.Create();
    int count = host.GetCount(1049);
    for (int row = 10; row < count && row < 40; ++row) {
        host.UserPick(1049, row);
        host.UserType(1003, "12");
        host.UserType(1004, "3");
        int units = host.GetCount(1001);
        if (units > 1) {
            host.UserPick(1001, units - 1);
            host.UserPick(1002, 0);
        }
        host.UserType(1001, "x");
        host.UserType(1002, "y");
    }
    host.Destroy();
    return 0;
}
