// tallix-cli: the calculator's engine for terminals and scripts. Each expression goes the way Enter
// takes it in the window: Set_Input, Evaluate into t (or, for NAME=EXPRESSION, into the variable as
// the window's "=" does), Edit_Text, Store_Result, then the result text.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "cli/assignment.h"
#include "cli/line_editor.h"
#include "cli/line_reader.h"
#include "cli/options.h"
#include "cli/output_buffer.h"
#include "cli/text_codec.h"
#include "engine/enter.h"
#include "engine/exceptions.h"
#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "engine/messages.h"
#include "engine/remembered_format.h"
#include "engine/row_functions.h"
#include "engine/session_file.h"
#include "engine/start_up.h"
#include "engine/symbols.h"
#include "numbers/units.h"
#include "tallix_version.h"

namespace tallix::cli {

namespace {

constexpr std::size_t Input_Capacity = 127;  // an expression line holds this many characters
constexpr Message_Code Not_A_Variable = 7;      // "Not a variable"
constexpr std::size_t Max_Name = 8;             // a variable is one letter

class Calculator {
public:
    Calculator(const Options& options, Line_Store& store, Shown_Format format, Output_Buffer& output)
        : options_(options), store_(store), format_(format), output_(output) {}

    // Evaluates one line, an expression or NAME=EXPRESSION; prints its result or its failure. Gives
    // false on failure.
    bool Run(std::string_view utf8) {
        prefix_ = {};
        const Assignment assignment = Split_Assignment(utf8);
        if (assignment.target == 0) {
            // The whole line as typed, the caret under the name that cannot be stored into.
            Report(Error(Not_A_Variable), codec_.To_Engine(utf8, Text_Codec::Max_Line),
                   static_cast<std::uint16_t>(assignment.name_at));
            return false;
        }
        // The name, "=" and spaces are ASCII: as many engine characters as bytes.
        prefix_ = utf8.substr(0, assignment.expression_at);
        const std::string_view engine = codec_.To_Engine(utf8.substr(assignment.expression_at), Input_Capacity + 1, true);
        if (engine.size() > Input_Capacity) {
            // Cutting the text would evaluate another expression than the one given.
            Report(Error(Msg_Line_Too_Long), engine, static_cast<std::uint16_t>(Max_Display));
            return false;
        }
        // Without -l the normalised line is shown only for a failure: the engine writes it then.
        const Display_Text display = options_.print_line ? Display_Text::Built : Display_Text::Deferred;
        bool evaluated = false;
        try {
            Evaluated e = Evaluate_Line(store_, engine, static_cast<std::uint16_t>(engine.size()), assignment.target, display);
            evaluated = true;
            // What OK of the conversion dialog does to the last result, before it is stored.
            if (options_.convert) e.value = Convert_Units(e.value, options_.units.category, options_.units.from, options_.units.to);
            const Short_Text<40> result = Store_Value(store_, assignment.target, e.value, format_);
            Print(assignment, e.line, result);
        } catch (const Exception& e) {
            // A failure after the evaluation (conversion, result text) finds the line not yet written.
            if (evaluated && display == Display_Text::Deferred)
                Rebuild_Display(store_.Current_Line(), Stage_Parsed, store_.Degrees());
            Report(e, store_.Current_Line());
            return false;
        }
        return true;
    }

private:
    // The result line: with -l the line as evaluated and a tab before the result text.
    void Print(const Assignment& assignment, const Line_Text& line, const Short_Text<40>& result) {
        constexpr std::size_t most = Max_Name + 1 + Text_Codec::Utf8_Room(decltype(Line_Text::text)::capacity) + 1 +
                                     Text_Codec::Utf8_Room(Short_Text<40>::capacity) + 1;
        static_assert(most <= Output_Buffer::Max_Line_Size);
        char* to = output_.Room(most);
        if (options_.print_line) {
            if (assignment.present) {
                const std::string_view name = Symbol_Name(assignment.target).substr(0, Max_Name);
                std::memcpy(to, name.data(), name.size());
                to += name.size();
                *to++ = '=';
            }
            to = codec_.To_Utf8(line.text.view(), to);
            *to++ = '\t';
        }
        to = codec_.To_Utf8(result.view(), to);
        *to++ = '\n';
        output_.Line_Done(to);
    }

    void Report(const Exception& e, const Expression_Line& line) {
        const Line_Text shown = Edit_Text(line);
        Report(e, shown.text.view(), shown.caret);
    }

    // The message, the line as the edit field shows it (after the NAME= typed before it), and a caret
    // under the place of the fault.
    void Report(const Exception& e, std::string_view line, std::uint16_t caret) {
        err_.clear();
        codec_.To_Utf8(e.message(), err_);
        err_ += "\n  ";
        err_ += prefix_;
        codec_.To_Utf8(line, err_);
        err_ += "\n  ";
        err_.append(prefix_.size() + caret, ' ');
        err_ += "^\n";
        // The results before it come first, also when both streams go to one file.
        output_.Flush();
        std::fwrite(err_.data(), 1, err_.size(), stderr);
    }

    const Options& options_;
    Line_Store& store_;
    Shown_Format format_;
    Output_Buffer& output_;
    Text_Codec codec_;
    std::string_view prefix_;  // the line's NAME= as typed, shown before the engine's text
    std::string err_;
};

// A line of spaces, tabs and line ends alone. Most lines fail at their first byte.
bool Is_Blank(std::string_view s) {
    for (const char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// Reads a session file into store; false when it cannot be used.
bool Load_Session(const std::string& path, Line_Store& store, SessionOptions& session) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    auto bytes = std::make_unique<Session_Bytes>();
    const std::size_t n = std::fread(bytes->data(), 1, bytes->size(), f);
    std::fclose(f);
    return Read_Session(bytes->data(), n, session, store);
}

int Run_Interactive(Calculator& calc) {
    // The line editor decodes keys by LC_CTYPE, and tallix-cli speaks UTF-8 whatever the environment
    // says; numbers never use the locale.
    const char* ctype = std::setlocale(LC_CTYPE, "");
    if (ctype == nullptr || MB_CUR_MAX == 1) std::setlocale(LC_CTYPE, "C.UTF-8");
    Line_Editor editor;
    bool all_ok = true;
    std::string line;
    while (editor.Read("tallix> ", line)) {
        if (Is_Blank(line)) continue;
        editor.Remember(line);
        all_ok &= calc.Run(line);
    }
    std::fputc('\n', stdout);
    return all_ok ? 0 : 1;
}

int Run_Stream(Calculator& calc, Output_Buffer& output) {
    bool all_ok = true;
    // A writer that waits for each answer before its next line gets it before we wait in turn.
    Line_Reader reader(STDIN_FILENO, [&output] { output.Flush(); });
    std::string_view line;
    while (reader.Next(line)) {
        if (Is_Blank(line)) continue;
        all_ok &= calc.Run(line);
    }
    // Input cut short by a failed read is no success: the lines after it were never seen.
    if (const int read_error = reader.Read_Error(); read_error != 0) {
        output.Flush();
        std::fprintf(stderr, "tallix-cli: cannot read the input: %s\n", std::strerror(read_error));
        return 2;
    }
    return all_ok ? 0 : 1;
}

int Main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!Parse_Options(argc, argv, options, error)) {
        std::fprintf(stderr, "tallix-cli: %s\n%s", error.c_str(), Usage_Text);
        return 2;
    }
    if (options.help) {
        std::fputs(Usage_Text, stdout);
        return 0;
    }
    if (options.version) {
        std::printf("tallix-cli %s\n", Version_Text);
        return 0;
    }
    if (options.list_units) {
        std::fputs(Unit_List_Text().c_str(), stdout);
        return 0;
    }

    Start_Engine(options.extended ? Extended_Symbols() : EnabledSymbols());

    auto store = std::make_unique<Line_Store>();
    Shown_Format format;
    if (!options.session.empty()) {
        SessionOptions session;
        if (!Load_Session(options.session, *store, session)) {
            std::fprintf(stderr, "tallix-cli: %s: not a usable session file\n", options.session.c_str());
            return 2;
        }
        format = Remembered_Format(session);
    }
    if (options.degrees) store->Set_Degrees(true);
    if (options.format_given) {
        format = {options.format, options.digits};
    }

    const bool interactive = options.expressions.empty() && isatty(STDIN_FILENO);
    // A terminal shows each result as it comes.
    Output_Buffer output(stdout, interactive || isatty(STDOUT_FILENO));
    Calculator calc(options, *store, format, output);
    int status = 0;
    if (!options.expressions.empty()) {
        bool all_ok = true;
        for (const std::string& e : options.expressions)
            if (!Is_Blank(e)) all_ok &= calc.Run(e);
        status = all_ok ? 0 : 1;
    } else {
        status = interactive ? Run_Interactive(calc) : Run_Stream(calc, output);
    }
    // Results that never arrived are no success.
    output.Flush();
    if (const int write_error = output.Write_Error(); write_error != 0) {
        std::fprintf(stderr, "tallix-cli: cannot write the results: %s\n", std::strerror(write_error));
        return 2;
    }
    return status;
}

}  // namespace
}  // namespace tallix::cli

int main(int argc, char** argv) { return tallix::cli::Main(argc, argv); }
