#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Script.h"

namespace fs = std::filesystem;

namespace {
struct RunResult {
    int code;
    std::string out;
};

// Runs the real program with stdout and stderr captured together.
RunResult RunBusway(const std::string& args) {
    std::string cmd = std::string(BUSWAY_BINARY) + " " + args + " 2>&1";
    RunResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() / ("busway-cli-" + std::to_string(::getpid()) + "-" + std::to_string(rand()));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(path / name) << text;
        return (path / name).string();
    }
};
}  // namespace

TEST(CommandLine, OptionsAndScriptErrors) {
    TempDir d;
    std::string dd = "--headless --data-dir " + d.path.string() + " --scene Empty";
    struct Case {
        std::string args;
        int code;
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
        {dd + " --script " + d.Write("badset.scn", "set weather rain\n"), 2, "badset.scn:1: set takes vehicle.fuel or save.PATH"},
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

TEST(ScenarioCompare, NumbersCompareAsNumbersAndTextExactly) {
    using busway::app::Compare;
    EXPECT_TRUE(Compare("1500", "==", "1500.0"));
    EXPECT_TRUE(Compare("4.9", "<", "5"));
    EXPECT_FALSE(Compare("5.0", "<", "5"));
    EXPECT_TRUE(Compare("10", ">", "9"));  // not text order
    EXPECT_TRUE(Compare("STOP", "==", "STOP"));
    EXPECT_FALSE(Compare("STOP", "==", "stop"));
    EXPECT_TRUE(Compare("YOU GOT 200 FINE", "contains", "200 FINE"));
    EXPECT_FALSE(Compare(busway::app::kNotAvailable, "!=", "x")) << "an unavailable query fails every expect";
}

TEST(ScenarioParse, ExpectKeepsTheWholeValue) {
    std::vector<busway::app::ScriptLine> lines;
    auto err = busway::app::ParseScript("expect text:Canvas/Msg == \"YOU GOT 200 FINE\"\npress @GameHandler.SwitchCam(2)\n", lines);
    ASSERT_FALSE(err);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].args[2], "YOU GOT 200 FINE");
    EXPECT_EQ(lines[1].args[0], "@GameHandler.SwitchCam(2)");
}
