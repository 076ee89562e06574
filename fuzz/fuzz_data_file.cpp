// Any bytes as the data file: the catalogue loads, then every category is shown and typed into.
// The file is an anonymous one in memory (memfd), reached by its /proc path, so the reader's
// whole path (open, fstat, read) runs and nothing is ever left in the temporary folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "app/main_dialog.h"
#include "platform/memory_host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = ::memfd_create("scalvane_fuzz_data_file", MFD_CLOEXEC);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ::ftruncate(fd, 0) != 0) std::abort();
    for (size_t done = 0; done < size;) {
        ssize_t wrote = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
        if (wrote <= 0) std::abort();
        done += static_cast<size_t>(wrote);
    }
    MemoryHost host;
    SilentEngineSink sink;
    Engine engine(&sink);  // fresh per input, so a finding reproduces from its own bytes
    MainDialog dialog(host, engine);
    dialog.Units().Loader().m_dataFilePath = path;
    host.SetEvents(&dialog);
    host.Create();
    int count = host.LineCount(IDC_CATEGORY_LIST);
    for (int row = 10; row < count && row < 40; ++row) {
        host.UserPick(IDC_CATEGORY_LIST, row);
        host.UserType(IDC_FROM_VALUE, "12");
        host.UserType(IDC_TO_VALUE, "3");
        int units = host.LineCount(IDC_FROM_UNIT);
        if (units > 1) {
            host.UserPick(IDC_FROM_UNIT, units - 1);
            host.UserPick(IDC_TO_UNIT, 0);
        }
        host.UserType(IDC_FROM_UNIT, "x");
        host.UserType(IDC_TO_UNIT, "y");
    }
    host.Destroy();
    return 0;
}
