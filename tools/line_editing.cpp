// Loading libedit by its soname and finding the functions the interactive evaluator calls.
#include "tools/line_editing.h"

#include <dlfcn.h>

namespace {

template <class Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

LineEditing* Load() {
    static LineEditing functions;
    void* library = ::dlopen("libedit.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    const bool all = Find(library, "el_init", functions.el_init) && Find(library, "el_end", functions.el_end) &&
                     Find(library, "el_set", functions.el_set) && Find(library, "el_source", functions.el_source) &&
                     Find(library, "el_gets", functions.el_gets) &&
                     Find(library, "history_init", functions.history_init) &&
                     Find(library, "history_end", functions.history_end) && Find(library, "history", functions.history);
    return all ? &functions : nullptr;  // the library stays loaded for the program's life
}

}  // namespace

const LineEditing* LoadLineEditing() {
    static const LineEditing* loaded = Load();
    return loaded;
}
