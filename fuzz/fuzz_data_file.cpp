// Any bytes as the data file: the catalogue loads, then every category is shown and typed into.
// The file is an anonymous one in memory (memfd), reached by its /proc path, so the reader's
// whole path (open, fstat, read) runs and nothing is ever left in the temporary folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "app/scalvane_dlg.h"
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
