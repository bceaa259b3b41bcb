#pragma once
// A shared library opened with dlopen, for the libraries only some runs need (libcurl for the
// network clock, SDL_mixer for sound in the window, SDL_image for PNG files): linked in, every
// start of the game would map them and the dozens of libraries they bring.
#include <string>

namespace vel {

/// Opened at construction and never unloaded (several of these libraries register exit handlers
/// inside themselves), so what is resolved from it stays valid for the process.
class SharedLibrary {
public:
    /// ok() is false, and error() names the file and why, when it cannot be opened.
    explicit SharedLibrary(std::string file);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool ok() const { return handle_ != nullptr && error_.empty(); }
    const std::string& error() const { return error_; }
    const std::string& file() const { return file_; }

    /// Sets `out` to the function `name`, of the type `out` has; when it is missing, leaves `out`
    /// alone, makes ok() false and names the first missing function in error().
    template <class Fn> SharedLibrary& Resolve(const char* name, Fn& out) {
        if (void* symbol = Find(name)) out = reinterpret_cast<Fn>(symbol);
        return *this;
    }

private:
    void* Find(const char* name);

    std::string file_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace vel
