// Shutdown by signal: the first SIGTERM or SIGINT asks the game for a clean quit at the end of the
// frame; a second one ends the process at once, even while it is stuck inside a frame (here: a
// script command waiting for its next line on a pipe that stays open).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>

#include "tests/support/TempDir.h"

namespace {

// The game running a script from a pipe, its output on another.
class ScriptedGame {
public:
    explicit ScriptedGame(const std::string& userDir) {
        int input[2];
        int output[2];
        if (pipe(input) != 0 || pipe(output) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        pid = fork();
        if (pid == 0) {
            dup2(input[0], STDIN_FILENO);
            dup2(output[1], STDOUT_FILENO);
            const int devNull = open("/dev/null", O_WRONLY);
            dup2(devNull, STDERR_FILENO);
            close(input[1]);
            close(output[0]);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(POURLUME_BINARY, POURLUME_BINARY, "--headless", "--user-dir", userDir.c_str(), "--data-dir",
                  POURLUME_DEFAULT_DATA_DIR, "--script", "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(input[0]);
        close(output[1]);
        toGame = input[1];
        fromGame = output[0];
    }
    ~ScriptedGame() {
        if (pid > 0 && !ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        close(toGame);
        close(fromGame);
    }
    ScriptedGame(const ScriptedGame&) = delete;
    ScriptedGame& operator=(const ScriptedGame&) = delete;

    // Sends `line` and waits for one line of output: once it comes the game has run again since
    // anything sent before it, so a signal sent earlier has been handled.
    bool Ask(const std::string& line) {
        const std::string text = line + "\n";
        if (write(toGame, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            return false;
        }
        // Only a guard against a game that hangs; a healthy one answers in well under a second.
        constexpr int STALL_TIMEOUT_MS = 60000;
        for (char c = 0; c != '\n';) {
            pollfd ready{fromGame, POLLIN, 0};
            if (poll(&ready, 1, STALL_TIMEOUT_MS) != 1 || read(fromGame, &c, 1) != 1) {
                return false;
            }
        }
        return true;
    }

    void Signal(int number) const { kill(pid, number); }

    // The wait status once the game has ended by itself; nullopt when it is still running after
    // the guard time (it is then made to end by closing its script).
    std::optional<int> WaitForEnd() {
        constexpr auto GUARD = std::chrono::seconds(20);
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        while (std::chrono::steady_clock::now() - start < GUARD) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                return status;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        close(toGame);
        toGame = -1;
        return std::nullopt;
    }

    bool Started() const { return pid > 0; }

private:
    pid_t pid = -1;
    int toGame = -1;
    int fromGame = -1;
    bool ended = false;
};

struct SignalPair {
    const char* name;
    int first;
    int second;
};

class SecondSignal : public ::testing::TestWithParam<SignalPair> {};

TEST_P(SecondSignal, EndsTheGameAtOnce) {
    TempDir user;
    ScriptedGame game(user.Path().string());
    ASSERT_TRUE(game.Started());
    ASSERT_TRUE(game.Ask("state"));

    game.Signal(GetParam().first);
    // The first asks for a quit at the end of the frame and nothing more: the game still answers.
    ASSERT_TRUE(game.Ask("state"));

    game.Signal(GetParam().second);
    const std::optional<int> status = game.WaitForEnd();
    ASSERT_TRUE(status.has_value()) << "the game kept running after a second signal";
    ASSERT_TRUE(WIFSIGNALED(*status)) << "exited with " << WEXITSTATUS(*status);
    EXPECT_EQ(WTERMSIG(*status), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Pairs, SecondSignal,
                         ::testing::Values(SignalPair{"TermTerm", SIGTERM, SIGTERM},
                                           SignalPair{"IntInt", SIGINT, SIGINT},
                                           SignalPair{"TermInt", SIGTERM, SIGINT}),
                         [](const ::testing::TestParamInfo<SignalPair>& info) { return info.param.name; });

}  // namespace
