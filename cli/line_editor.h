// Line editing and history for the interactive session. The editing library is loaded only when a
// session is interactive, so that a one-expression run starts as fast as possible.
#pragma once

#include <string>

namespace tallix::cli {

class Line_Editor {
public:
    Line_Editor();
    ~Line_Editor();
    Line_Editor(const Line_Editor&) = delete;
    Line_Editor& operator=(const Line_Editor&) = delete;

    // Shows prompt and reads one line; false at the end of input.
    bool Read(const char* prompt, std::string& line);
    void Remember(const std::string& line);

private:
    void* library_ = nullptr;
    char* (*readline_)(const char*) = nullptr;
    int (*add_history_)(const char*) = nullptr;
};

}  // namespace tallix::cli
