// tallix-cli: the calculator's engine for terminals and scripts. Each expression goes the way Enter
// takes it in the window: Set_Input, Evaluate into t, Edit_Text, Store_Result, then the result text.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "cli/line_editor.h"
#include "cli/options.h"
#include "cli/text_codec.h"
#include "engine/exceptions.h"
#include "engine/expression_line.h"
#include "engine/line_store.h"
#include "engine/result_text.h"
#include "engine/row_functions.h"
#include "engine/session_file.h"
#include "mathlib/elementary.h"
#include "numbers/units.h"

namespace tallix::cli {

namespace {

constexpr const char* Version = "tallix-cli 0.1.0";
constexpr std::size_t Input_Capacity = 127;  // an expression line holds this many characters

class Calculator {
public:
    Calculator(const Options& options, Line_Store& store, ResultFormat format, int digits)
        : options_(options), store_(store), format_(format), digits_(digits) {}

    // Evaluates one expression; prints its result or its failure. Gives false on failure.
    bool Run(std::string_view utf8) {
        engine_.clear();
        codec_.Reset();
        codec_.To_Engine(utf8, engine_, Input_Capacity + 1);
        Expression_Line& line = store_.Current_Line();
        if (engine_.size() > Input_Capacity) {
            // Cutting the text would evaluate another expression than the one given.
            Report(Error(Msg_Line_Too_Long), engine_, static_cast<std::uint16_t>(Max_Display));
            return false;
        }
        Set_Input(line, engine_, static_cast<std::uint16_t>(engine_.size()));
        Real value;
        try {
            value = store_.Evaluate(Sym_T);
        } catch (const Exception& e) {
            Report(e, line);
            return false;
        }
        if (options_.convert) {
            // What OK of the conversion dialog does to the last result.
            try {
                value = Convert_Units(value, options_.units.category, options_.units.from, options_.units.to);
            } catch (const Exception& e) {
                Report(e, line);
                return false;
            }
        }
        store_.Store_Result(Sym_T, value);
        Short_Text<40> result;
        try {
            result = Result_Text(store_, format_, digits_);
        } catch (const Exception& e) {
            Report(e, line);
            return false;
        }
        out_.clear();
        if (options_.print_line) {
            codec_.To_Utf8(Edit_Text(line).text.view(), out_);
            out_.push_back('\t');
        }
        codec_.To_Utf8(result.view(), out_);
        out_.push_back('\n');
        std::fwrite(out_.data(), 1, out_.size(), stdout);
        return true;
    }

private:
    void Report(const Exception& e, const Expression_Line& line) {
        const Line_Text shown = Edit_Text(line);
        Report(e, shown.text.view(), shown.caret);
    }

    // The message, the line as the edit field shows it, and a caret under the place of the fault.
    void Report(const Exception& e, std::string_view line, std::uint16_t caret) {
        out_.clear();
        codec_.To_Utf8(e.message(), out_);
        out_ += "\n  ";
        codec_.To_Utf8(line, out_);
        out_ += "\n  ";
        out_.append(caret, ' ');
        out_ += "^\n";
        std::fflush(stdout);
        std::fwrite(out_.data(), 1, out_.size(), stderr);
    }

    const Options& options_;
    Line_Store& store_;
    ResultFormat format_;
    int digits_;
    Text_Codec codec_;
    std::string engine_;
    std::string out_;
};

bool Is_Blank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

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
        std::fflush(stdout);
    }
    std::fputc('\n', stdout);
    return all_ok ? 0 : 1;
}

int Run_Stream(Calculator& calc, std::FILE* in) {
    bool all_ok = true;
    char* buffer = nullptr;
    std::size_t capacity = 0;
    ssize_t n;
    while ((n = getline(&buffer, &capacity, in)) >= 0) {
        std::string_view line(buffer, static_cast<std::size_t>(n));
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        if (Is_Blank(line)) continue;
        all_ok &= calc.Run(line);
    }
    std::free(buffer);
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
        std::puts(Version);
        return 0;
    }
    if (options.list_units) {
        std::fputs(Unit_List_Text().c_str(), stdout);
        return 0;
    }

    Probe_Precision();
    Init_Number_Text();
    Restrict_Symbols(options.extended ? Extended_Symbols() : EnabledSymbols());

    auto store = std::make_unique<Line_Store>();
    ResultFormat format = FormatDefault;
    int digits = 16;
    if (!options.session.empty()) {
        SessionOptions session;
        if (!Load_Session(options.session, *store, session)) {
            std::fprintf(stderr, "tallix-cli: %s: not a usable session file\n", options.session.c_str());
            return 2;
        }
        // Only the three remembered kinds exist; anything else reads as Default.
        if (session.format_kind == FormatFixed || session.format_kind == FormatExponential) {
            format = static_cast<ResultFormat>(session.format_kind);
            digits = session.digits < 1 ? 1 : session.digits > 18 ? 18 : session.digits;
        }
    }
    if (options.degrees) store->Set_Degrees(true);
    if (options.format_given) {
        format = options.format;
        digits = options.digits;
    }

    Calculator calc(options, *store, format, digits);
    if (!options.expressions.empty()) {
        bool all_ok = true;
        for (const std::string& e : options.expressions)
            if (!Is_Blank(e)) all_ok &= calc.Run(e);
        return all_ok ? 0 : 1;
    }
    if (isatty(STDIN_FILENO)) return Run_Interactive(calc);
    return Run_Stream(calc, stdin);
}

}  // namespace
}  // namespace tallix::cli

int main(int argc, char** argv) { return tallix::cli::Main(argc, argv); }
