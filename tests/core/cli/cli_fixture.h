// Runs the built tallix-cli with arguments and standard input in a private folder, for the CLI tests.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace tallix {

struct Run_Result {
    int status;
    std::string out;
    std::string err;
};

inline std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

inline std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Arguments that succeed, and what standard output then holds.
struct Output_Row {
    std::vector<std::string> args;
    const char* out;
    const char* why;
};

class Cli_Fixture : public ::testing::Test {
protected:
    // Each row runs cleanly: its output, nothing on standard error, status 0.
    template <std::size_t N>
    void Expect_Outputs(const Output_Row (&rows)[N]) {
        for (const Output_Row& r : rows) {
            SCOPED_TRACE(r.why);
            const Run_Result res = Run(r.args);
            EXPECT_EQ(res.out, r.out);
            EXPECT_EQ(res.err, "");
            EXPECT_EQ(res.status, 0);
        }
    }

    void SetUp() override {
        char pattern[] = "/tmp/tallix-cli-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf " + Quote(dir)).c_str()); }

    Run_Result Run(const std::vector<std::string>& args, const std::string& input = "") { return Run_With(args, input, false); }
    // Standard error into the file of standard output (err stays empty), as 2>&1 does.
    Run_Result Run_Together(const std::vector<std::string>& args, const std::string& input = "") {
        return Run_With(args, input, true);
    }

    std::string dir;

private:
    Run_Result Run_With(const std::vector<std::string>& args, const std::string& input, bool together) {
        std::ofstream(dir + "/in", std::ios::binary) << input;
        std::string command = Quote(TALLIX_CLI);
        for (const std::string& a : args) {
            command += ' ';
            command += Quote(a);
        }
        const std::pair<const char*, const char*> redirects[] = {{" <", "/in"}, {" >", "/out"}, {" 2>", "/err"}};
        for (const auto& [op, file] : redirects) {
            command += op;
            command += Quote(dir + file);
        }
        if (together) command += " 2>&1";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir + "/out"), Slurp(dir + "/err")};
    }
};

}  // namespace tallix
