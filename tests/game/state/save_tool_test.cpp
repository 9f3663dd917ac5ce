/*
 * Drives RunSaveTool in process and checks its exit codes, its output streams and the save file it
 * leaves. Codes are 0 for success, 1 for a missing or altered save or a failed reset, and 2 for
 * bad usage. The first test is one chain in which later steps rely on the file left by earlier
 * ones, so their order matters.
 */
#include "app/SaveTool.h"
#include "save_fixture.h"

namespace busway::testing {
namespace {

using engine::Json;

class SaveToolTest : public SaveFixture {
protected:
    struct Run {
        int code;
        std::string out, err;
    };
    // A stream allows one capture at a time, so both are collected before returning and Tool can
    // run again.
    static Run Tool(std::vector<std::string> args) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        int code = RunSaveTool(args);
        std::string out = ::testing::internal::GetCapturedStdout();
        return {code, out, ::testing::internal::GetCapturedStderr()};
    }
};

TEST_F(SaveToolTest, PathShowCheckReset) {
    Run r = Tool({"path"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, FilePath() + "\n");
    EXPECT_EQ(Tool({"check"}).code, 1);
    EXPECT_FALSE(fs::exists(FilePath()));  // neither path nor check creates the file

    r = Tool({"show"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, ReadText(FilePath()));
    EXPECT_NE(r.out.find("\"UserCoins\": 1500"), std::string::npos);
    EXPECT_EQ(Tool({"check"}).code, 0);

    SaveProgress();
    Json j = ReadJson();
    // One value changes and the JSON stays well formed, so check has to notice more than a parse
    // error.
    j["UserCoins"] = 1;
    WriteJsonFile(j);
    const std::string tampered = ReadText(FilePath());
    EXPECT_EQ(Tool({"check"}).code, 1);
    EXPECT_EQ(ReadText(FilePath()), tampered);  // check changes nothing
    EXPECT_EQ(SaveData::Instance->UserCoins, 2400);

    EXPECT_EQ(Tool({"reset"}).code, 0);
    EXPECT_EQ(Tool({"check"}).code, 0);
    EXPECT_EQ(ReadJson()["UserCoins"], 1500);
}

TEST_F(SaveToolTest, ResetThatCannotWriteSaysWhatFailedAndExitsOne) {
    // A folder with something in it can be neither overwritten by a file nor deleted by a plain
    // remove.
    fs::create_directories(FilePath() + "/inside");
    Run r = Tool({"reset"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("could not reset " + FilePath() + ": "), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_directory(FilePath() + "/inside"));
}

TEST_F(SaveToolTest, BadUsageExitsTwoWithMessage) {
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"bogus"}, {"path", "extra"}}) {
        SCOPED_TRACE(args.empty() ? "(none)" : args[0]);
        Run r = Tool(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("usage: busway save"), std::string::npos);
    }
}

}  // namespace
}  // namespace busway::testing
