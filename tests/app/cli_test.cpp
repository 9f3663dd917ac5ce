/*
 * Tests the game program from outside and its script language from inside. The CommandLine tests
 * start the built binary, through a shell or by fork and exec, and judge it by exit code and
 * printed text; the Scenario tests call ParseScript and Compare directly and start no process. A
 * TempDir serves both as the data folder and as the place of the script files. In the tables, 0
 * means a run that succeeded, 2 a rejected option or script, and 1 a script that failed while
 * running or ran out of simulated time.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Script.h"
#include "support/ProcessState.h"

namespace fs = std::filesystem;

namespace {
struct RunResult {
    // The exit code, or -1 when popen failed or the shell it started did not exit normally.
    int code;
    std::string out;
};

// Runs the real program with stdout and stderr captured together.
RunResult RunBusway(const std::string& args) {
    // The shell splits args at spaces and expands its special characters, so callers pass plain
    // words and paths without spaces.
    std::string cmd = std::string(BUSWAY_BINARY) + " " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    // The loop above reads to the end of the output first: closing the pipe while the program
    // still writes would cut the text short and could kill it with SIGPIPE.
    int st = pclose(p);
    // pclose gives a wait status, not the exit code: on Linux, code 2 arrives as 512.
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// The test's own data folder, for the files a run reads.
struct TempDir {
    fs::path path = busway::testing::TestDataFolder();
    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the path is handed to a run.
        std::ofstream(path / name) << text;
        return (path / name).string();
    }
};
}  // namespace

TEST(CommandLine, OptionsAndScriptErrors) {
    TempDir d;
    std::string dd = "--headless --data-dir " + d.path.string() + " --scene Empty";
    // Every script is written while the table is built, before the first run, so two rows with
    // different scripts need different file names.
    struct Case {
        std::string args;
        int code;
        // A part of the output that must appear. An empty string is found in any text, so such a
        // row checks the exit code alone.
        std::string output;
    } cases[] = {
        {"--help", 0, "--data-dir DIR"},
        {"--bogus", 2, "unknown option '--bogus'"},
        {"--seed x", 2, "--seed needs a whole number"},
        {"--seconds", 2, "--seconds needs a number"},
        {"--quality ultra", 2, "--quality needs low, medium or high"},
        {dd + " --quality low --show-fps --script " + d.Write("q.scn", "quit\n"), 0, ""},
        {"--headless --data-dir " + d.path.string() + " --scene NoSuchScene", 2, "no scene named 'NoSuchScene'"},
        {dd + " --script " + d.Write("bad.scn", "wait 1\n\n# fine\nfly away\n"), 2, "bad.scn:4: unknown command 'fly'"},
        {dd + " --script " + d.Write("badwait.scn", "wait soon\n"), 2, "bad" "wait.scn:1: wait needs a number"},
        {dd + " --script " + d.Write("badhold.scn", "hold jump 2\n"), 2, "hold takes gas, brake, left or right"},
        {dd + " --script " + d.Write("badapp.scn", "app sideways\n"), 2, "badapp.scn:1: app takes focus, blur"},
        {dd + " --script " + d.Write("badset.scn", "set weather rain\n"), 2, "badset.scn:1: set takes vehicle.fuel, vehicle.speed or save.PATH"},
        {dd + " --script " + d.Write("setcoins.scn", "set save.UserCoins 4321\nexpect save.UserCoins == 4321\n"), 0, ""},
        {dd + " --script " + d.Write("setbad.scn", "set save.UserCoins lots\n"), 1, "setbad.scn:1: set save.UserCoins: wrong type"},
        {dd + " --script " + d.Write("nobus.scn", "teleport Somewhere\n"), 1, "teleport Somewhere: no bus is being driven"},
        {dd + " --script " + d.Write("ok.scn", "wait 0.5\nexpect time >= 0.5\ndump scene\nquit\n"), 0, "scene = Empty"},
        {dd + " --script " + d.Write("fail.scn", "wait 1\nexpect scene == MainMenu\n"), 1, "fail.scn:2: expect scene == MainMenu failed: scene = Empty"},
        {dd + " --script " + d.Write("na.scn", "expect vehicle.speed < 5\n"), 1, "vehicle.speed = not available yet"},
        {dd + " --seconds 2 --script " + d.Write("long.scn", "wait 10\n"), 1, "stopped after 2.0 simulated seconds"},
    };
    for (auto& c : cases) {
        RunResult r = RunBusway(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.output), std::string::npos) << c.args << "\n" << r.out;
    }
}

// Operands arrive as text. 1500 and 1500.0 are equal though their strings differ, while STOP and
// stop are not: text gets no case folding.
TEST(ScenarioCompare, NumbersCompareAsNumbersAndTextExactly) {
    using busway::app::Compare;
    EXPECT_TRUE(Compare("1500", "==", "1500.0"));
    EXPECT_TRUE(Compare("4.9", "<", "5"));
    EXPECT_FALSE(Compare("5.0", "<", "5"));
    EXPECT_TRUE(Compare("10", ">", "9"));  // not text order
    EXPECT_TRUE(Compare("STOP", "==", "STOP"));
    EXPECT_FALSE(Compare("STOP", "==", "stop"));
    EXPECT_TRUE(Compare("YOU GOT 200 FINE", "contains", "200 FINE"));
    // Plain inequality would be true here. The marker has to lose under != as well, or a script
    // could pass on a value that was never read.
    EXPECT_FALSE(Compare(busway::app::kNotAvailable, "!=", "x")) << "an unavailable query fails every expect";
}

TEST(ScenarioParse, ExpectKeepsTheWholeValue) {
    std::vector<busway::app::ScriptLine> lines;
    auto err = busway::app::ParseScript("expect text:Canvas/Msg == \"YOU GOT 200 FINE\"\npress @GameHandler.SwitchCam(2)\n", lines);
    ASSERT_FALSE(err);
    // Stops the test before the indexing below could run past the end.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].args[2], "YOU GOT 200 FINE");
    EXPECT_EQ(lines[1].args[0], "@GameHandler.SwitchCam(2)");
}

// Lines of only \v, \f, \r, tabs or spaces count as blank. Numbers are held to their range as well
// as their form: 1e300 fits a double but exceeds 1000000, 1e400 overflows a double, and the tiny
// 1e-40 is still a good hold time.
TEST(ScenarioParser, BadLinesAreErrorsNamingTheirLine) {
    struct Case {
        std::string line;
        std::string error;  // empty: the line is good
    } cases[] = {
        {"\v", ""},
        {"\f", ""},
        {" \r\r", ""},
        {"\t\v\f\r", ""},
        {"wait 1\r\r", ""},
        {"hold gas 1e300", "hold needs a number of seconds from 0 to 1000000, got '1e300'"},
        {"hold left 1e-40", ""},
        {"hold left 1e400", "hold needs a number of seconds"},
        {"hold right nan", "hold needs a number of seconds"},
        {"wait inf", "wait needs a number of seconds"},
        {"wait -1", "wait needs a number of seconds"},
        {"wait 1000001", "wait needs a number of seconds"},
        {"set vehicle.fuel 1e300", "set vehicle.fuel needs a number from 0 to 100, got '1e300'"},
        {"set vehicle.fuel -3", "set vehicle.fuel needs a number from 0 to 100"},
        {"set vehicle.fuel 55", ""},
        {"set save.busDatas.99999999999999999999999 1", ""},  // a path the save answers at run time
        {"set save. 1", "set takes vehicle.fuel, vehicle.speed or save.PATH"},
        {"set vehicle.speed 250", "set vehicle.speed needs a number from 0 to 200 (km/h), got '250'"},
        {"set vehicle.speed 60", ""},
        {"press", "usage: press TARGET"},
        {"expect time ~ 3", "unknown comparison '~'"},
        {"\vfly", "unknown command 'fly'"},
    };
    for (const Case& c : cases) {
        std::vector<busway::app::ScriptLine> out;
        // The case is always the third line, after a command and a comment, so a parser that
        // skipped comments when counting would report 2.
        auto err = busway::app::ParseScript("wait 0\n# a comment\n" + c.line + "\nquit\n", out);
        if (c.error.empty()) {
            // The streamed text is evaluated only when the check fails, which is when err holds
            // something to dereference.
            EXPECT_FALSE(err) << c.line << ": " << err->message;
        } else {
            ASSERT_TRUE(err) << c.line;
            EXPECT_EQ(err->line, 3) << c.line;
            EXPECT_NE(err->message.find(c.error), std::string::npos) << c.line << ": " << err->message;
        }
    }
}

// The argument e also occurs inside press, teleport and type, so it cannot be found by searching
// the line: in "press e" the first e is at index 2, the argument at 6. Quotes are dropped but the
// spaces inside them stay, and set takes all that follows the path as one value.
TEST(ScenarioParser, ArgumentsAreTheRestOfTheLineAfterTheCommandWord) {
    struct Case {
        std::string line;
        std::vector<std::string> args;
    } cases[] = {
        {"press e", {"e"}},
        {"teleport e", {"e"}},
        {"press   @MainMenuManager.PlayGame  \r", {"@MainMenuManager.PlayGame"}},
        {"teleport\tnearest:resetPos", {"nearest:resetPos"}},
        {"type \"t y\"", {"t y"}},
        {"type e", {"e"}},
        {"expect e == e", {"e", "==", "e"}},
        {"expect text:Canvas/Title == \"BUS  WAY\"", {"text:Canvas/Title", "==", "BUS  WAY"}},
        {"set save.profileName e e", {"save.profileName", "e e"}},
    };
    for (const Case& c : cases) {
        std::vector<busway::app::ScriptLine> out;
        auto err = busway::app::ParseScript(c.line, out);
        ASSERT_FALSE(err) << c.line << ": " << err->message;
        ASSERT_EQ(out.size(), 1u) << c.line;
        EXPECT_EQ(out[0].args, c.args) << c.line;
    }
}

TEST(CommandLine, ScriptsThatAreNotFilesAndSecondsOutOfRangeAreErrors) {
    TempDir d;
    std::string dd = "--headless --data-dir " + d.path.string() + " --scene Empty";
    struct Case {
        std::string args;
        std::string output;
    } cases[] = {
        {dd + " --script " + d.path.string(), "cannot read script"},
        {dd + " --script /dev/zero", "not a regular file"},
        {dd + " --seconds nan", "--seconds needs a number of seconds above 0"},
        {dd + " --seconds 1e400", "--seconds needs a number of seconds above 0"},
        {dd + " --seconds inf", "--seconds needs a number of seconds above 0"},
        {dd + " --seconds -2", "--seconds needs a number of seconds above 0"},
        {dd + " --script " + d.Write("vt.scn", "wait 0\n\v\n \r\r\nhold gas 1e300\n"), "vt.scn:4: hold needs a number"},
        {dd + " --script " + d.Write("fuel.scn", "set vehicle.fuel 1e300\n"), "fuel.scn:1: set vehicle.fuel needs"},
    };
    for (auto& c : cases) {
        RunResult r = RunBusway(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.output), std::string::npos) << c.args << "\n" << r.out;
    }
    // A member path past any list's end is answered, not thrown.
    RunResult r = RunBusway(dd + " --script " +
                            d.Write("far.scn", "set save.busDatas.99999999999999999999999 1\n"));
    // The code is 1 and not 2 because the parser accepts this path; the failure comes when the
    // line runs.
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("no member 'busDatas.99999999999999999999999' in the save"), std::string::npos) << r.out;
}

// One game per data folder: a second copy says so and exits 2, the read-only save tool commands
// still answer, and once the first copy has gone the folder is free again.
TEST(CommandLine, SecondCopyOnOneDataFolderIsRefused) {
    TempDir d;
    const std::string dir = d.path.string();
    // This is the longest wait the parser takes, which keeps the first copy busy during the checks
    // below.
    std::string waits = d.Write("long.scn", "wait 1000000\n");
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        execl(BUSWAY_BINARY, BUSWAY_BINARY, "--headless", "--data-dir", dir.c_str(), "--scene", "Empty", "--script",
              waits.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves out the exit handlers and buffered output that
        // the child inherited from the test process.
        _exit(127);
    }
    // Wait until the first copy holds the folder.
    bool held = false;
    // Up to 500 tries 20 ms apart, so about 10 seconds for the first copy to start.
    for (int i = 0; i < 500 && !held; ++i) {
        int fd = ::open((dir + "/busway.lock").c_str(), O_RDONLY);
        // A shared lock is refused only while another process holds an exclusive one. Before the
        // lock file exists, open fails and the loop tries again.
        held = fd >= 0 && ::flock(fd, LOCK_SH | LOCK_NB) != 0;
        // Closing also drops a shared lock that the probe did get, which would otherwise keep the
        // first copy from taking its exclusive one.
        if (fd >= 0) ::close(fd);
        if (!held) ::usleep(20000);
    }
    ASSERT_TRUE(held) << "the first copy never locked the folder";

    RunResult second = RunBusway("--headless --data-dir " + dir + " --scene Empty --seconds 1");
    EXPECT_EQ(second.code, 2) << second.out;
    EXPECT_NE(second.out.find("the game is already running with the data folder " + dir), std::string::npos)
        << second.out;
    RunResult path = RunBusway("--data-dir " + dir + " save path");
    EXPECT_EQ(path.code, 0) << path.out;
    EXPECT_EQ(path.out, dir + "/SaveFile.json\n");
    EXPECT_EQ(RunBusway("--data-dir " + dir + " save check").code, 1);  // answers: the menu never saved
    EXPECT_EQ(RunBusway("--data-dir " + dir + " save reset").code, 2);
    EXPECT_EQ(RunBusway("--data-dir " + dir + " save show").code, 2);

    kill(first, SIGTERM);
    int status = 0;
    // kill returns at once; the lock is surely released only when the process has ended, so the
    // next run must wait for that.
    waitpid(first, &status, 0);
    RunResult after = RunBusway("--headless --data-dir " + dir + " --scene Empty --seconds 0.5");
    EXPECT_EQ(after.code, 0) << after.out;
    EXPECT_EQ(RunBusway("--data-dir " + dir + " save show").code, 0);
    EXPECT_EQ(RunBusway("--data-dir " + dir + " save check").code, 0);
}
