/*
 * Opens a shared library and looks up its symbols, keeping failures as text instead of throwing.
 */
#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

namespace vel {

SharedLibrary::SharedLibrary(std::string file) : file_(std::move(file)) {
    // RTLD_NOW binds every function at load, so unresolved ones fail here.
    handle_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle_) {
        const char* why = dlerror();
        error_ = file_ + " cannot be loaded: " + (why ? why : "unknown reason");
    }
}

void* SharedLibrary::Find(const char* name) {
    if (!handle_) return nullptr;
    void* symbol = dlsym(handle_, name);
    if (!symbol && error_.empty()) error_ = file_ + " lacks " + name;
    return symbol;
}

}  // namespace vel
