// tallix-cli reading standard input as a stream: line ends, odd bytes, long lines, the order of the
// two output streams, and answers to a writer that waits for each one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <string>
#include <vector>

#include "tests/core/cli/cli_fixture.h"

namespace tallix {
namespace {

using CliStreamTest = Cli_Fixture;

struct Stream_Row {
    std::string input;
    std::string out;  // standard output and standard error in one file, as 2>&1 gives them
    const char* why;
};

TEST_F(CliStreamTest, ReadsLinesAsTheyEnd) {
    using namespace std::string_literals;
    const Stream_Row rows[] = {
        {"1+1\r\n2*3", "2\n6\n", "\\r\\n ends and a last line without one"},
        {"\r\n \t\n\n4\r\r\n\r", "4\n", "blank lines and several \\r are skipped"},
        {"4\0"s "5\n6\n", "Illegal symbol\n  4\0"s "5\n   ^\n6\n", "a NUL byte is a character of the line"},
        {"1\n1/0\n2\n", "1\nArithmetic error in \"/\"\n  1/0\n     ^\n2\n", "a failure between its neighbours"},
    };
    for (const Stream_Row& r : rows) {
        SCOPED_TRACE(r.why);
        const Run_Result res = Run_Together({}, r.input);
        EXPECT_EQ(res.out, r.out);
    }
}

TEST_F(CliStreamTest, KeepsOrderAcrossLongLinesAndManyResults) {
    // Far more output than one write, and a line longer than one read, between the results.
    std::string input;
    std::string expected;
    for (int i = 1; i <= 20000; ++i) {
        input += std::to_string(i) + "+0\n";
        expected += std::to_string(i) + "\n";
    }
    std::string long_line;
    for (int i = 0; i < 50000; ++i) long_line += "1+";
    input += long_line + "1\n7\n";
    const Run_Result res = Run_Together({}, input);
    ASSERT_GT(res.out.size(), expected.size());
    EXPECT_EQ(res.out.substr(0, expected.size()), expected);
    const std::string report = res.out.substr(expected.size());
    EXPECT_EQ(report.rfind("Expression line too long\n  1+1+1+", 0), 0u) << report.substr(0, 80);
    EXPECT_LT(report.size(), 300u);  // only the part that fits is shown
    EXPECT_EQ(report.substr(report.size() - 4), "^\n7\n");
    EXPECT_EQ(res.status, 1);
}

// A program that writes one line and waits for its answer before the next, through pipes.
class Co_Process {
public:
    Co_Process() {
        int in[2];
        int out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], STDIN_FILENO);
            dup2(out[1], STDOUT_FILENO);
            dup2(out[1], STDERR_FILENO);
            for (int fd : {in[0], in[1], out[0], out[1]}) close(fd);
            execl(TALLIX_CLI, TALLIX_CLI, static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~Co_Process() {
        Close_Input();
        if (from_ >= 0) close(from_);
        if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    bool Started() const { return pid_ > 0 && to_ >= 0; }
    bool Send(const std::string& line) { return write(to_, line.data(), line.size()) == static_cast<ssize_t>(line.size()); }
    void Close_Input() {
        if (to_ >= 0) close(to_);
        to_ = -1;
    }
    // What arrives until it ends with ending; gives up after a generous wait, for a program that
    // holds its answer back.
    std::string Answer(const std::string& ending) {
        std::string got;
        while (got.size() < ending.size() || got.compare(got.size() - ending.size(), ending.size(), ending) != 0) {
            pollfd p{from_, POLLIN, 0};
            if (poll(&p, 1, 10000) <= 0) break;
            char chunk[256];
            const ssize_t n = read(from_, chunk, sizeof chunk);
            if (n <= 0) break;
            got.append(chunk, static_cast<std::size_t>(n));
        }
        return got;
    }
    int Exit_Status() {
        int raw = 0;
        if (waitpid(pid_, &raw, 0) != pid_) return -1;
        pid_ = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

private:
    pid_t pid_ = -1;
    int to_ = -1;
    int from_ = -1;
};

// Results written to a full device never arrive: that is said and is no success, whether they were
// few (written at exit) or many (written on the way).
TEST_F(CliStreamTest, ResultsThatCannotBeWrittenFail) {
    std::string many;
    for (int i = 0; i < 20000; ++i) many += "1+1\n";
    const std::pair<std::string, std::string> runs[] = {{Quote(TALLIX_CLI) + " 1+1", "one expression"},
                                                        {Quote(TALLIX_CLI) + " < " + Quote(dir + "/in"), "a stream"}};
    std::ofstream(dir + "/in", std::ios::binary) << many;
    for (const auto& [command, why] : runs) {
        SCOPED_TRACE(why);
        const int raw = std::system((command + " > /dev/full 2> " + Quote(dir + "/err")).c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 2);
        EXPECT_EQ(Slurp(dir + "/err"), "tallix-cli: cannot write the results: No space left on device\n");
    }
}

// Input that cannot be read (a folder) ends the run with that said, not as an empty success.
TEST_F(CliStreamTest, InputThatCannotBeReadFails) {
    const int raw = std::system((Quote(TALLIX_CLI) + " < " + Quote(dir) + " > " + Quote(dir + "/out") + " 2> " + Quote(dir + "/err")).c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(Slurp(dir + "/err"), "tallix-cli: cannot read the input: Is a directory\n");
    EXPECT_EQ(Slurp(dir + "/out"), "");
}

TEST(CliCoProcessTest, AnswersEachLineBeforeTheNextArrives) {
    signal(SIGPIPE, SIG_IGN);
    Co_Process cli;
    ASSERT_TRUE(cli.Started());
    const std::pair<std::string, std::string> exchanges[] = {
        {"1+1\n", "2\n"},
        {"A=t*5\n", "A = 10\n"},
        {"1/0\n", "Arithmetic error in \"/\"\n  1/0\n     ^\n"},
        {"A+1\n", "11\n"},
    };
    for (const auto& [line, answer] : exchanges) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(cli.Send(line));
        EXPECT_EQ(cli.Answer(answer), answer);
    }
    cli.Close_Input();
    EXPECT_EQ(cli.Exit_Status(), 1);  // one line failed
}

}  // namespace
}  // namespace tallix
