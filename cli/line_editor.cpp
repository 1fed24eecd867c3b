// The interactive line editor: the system's editline library when it can be loaded, else plain lines.
#include "cli/line_editor.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace tallix::cli {

// The library is opened when the editor is built. If either symbol is missing, readline_ is
// cleared so that Read falls back to plain lines.
Line_Editor::Line_Editor() {
    library_ = dlopen("libedit.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) return;
    readline_ = reinterpret_cast<char* (*)(const char*)>(dlsym(library_, "readline"));
    add_history_ = reinterpret_cast<int (*)(const char*)>(dlsym(library_, "add_history"));
    if (readline_ == nullptr || add_history_ == nullptr) readline_ = nullptr;
}

Line_Editor::~Line_Editor() {
    if (library_ != nullptr) dlclose(library_);
}

// Without the library, the prompt is flushed by hand because standard output is buffered. The line
// that readline returns is heap memory, so it is copied and then freed.
bool Line_Editor::Read(const char* prompt, std::string& line) {
    if (readline_ == nullptr) {
        std::fputs(prompt, stdout);
        std::fflush(stdout);
        return static_cast<bool>(std::getline(std::cin, line));
    }
    char* raw = readline_(prompt);
    if (raw == nullptr) return false;
    line = raw;
    std::free(raw);
    return true;
}

void Line_Editor::Remember(const std::string& line) {
    if (add_history_ != nullptr) add_history_(line.c_str());
}

}  // namespace tallix::cli
