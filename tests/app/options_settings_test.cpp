#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/options.h"
#include "engine/app/settings.h"
#include "engine/core/log.h"

namespace {

std::optional<eng::Options> Parse(std::vector<const char*> args, std::string& error) {
    args.insert(args.begin(), "offroad");
    return eng::ParseOptions(static_cast<int>(args.size()), args.data(), error);
}

TEST(Options, EveryFlagReachesItsField) {
    std::string error;
    auto o = Parse({"--headless", "--scene", "New Tuning", "--scenario", "a.scn", "--prefs", "p.sqlite",
                    "--fresh", "--dt", "0.02", "--seed", "7", "--frames", "120", "--screenshot", "s.png"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_TRUE(o->fresh);
    EXPECT_EQ(o->scene, "New Tuning");
    EXPECT_EQ(o->scenario, "a.scn");
    EXPECT_EQ(o->prefs, "p.sqlite");
    EXPECT_DOUBLE_EQ(o->dt, 0.02);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->screenshot, "s.png");
}

TEST(Options, BadCommandLinesAreRefusedWithAReason) {
    const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
        {{"--scene"}, "needs a value"},
        {{"--dt", "0"}, "--dt"},
        {{"--dt", "fast"}, "--dt"},
        {{"--dt", "nan"}, "--dt"},
        {{"--seed", "-1"}, "--seed"},
        {{"--frames", "-5"}, "--frames"},
        {{"--frames", "10x"}, "--frames"},
        {{"--bogus"}, "unknown option"},
        {{"--prefs", ""}, "--prefs needs a file name"},  // not the player's real store
    };
    for (const auto& [args, reason] : cases) {
        std::string error;
        EXPECT_FALSE(Parse(args, error)) << args[0];
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

TEST(Settings, LaterLayersOverrideSingleKeysAndBrokenFilesAreSkipped) {
    const std::string dir = ::testing::TempDir();
    const std::string base = dir + "/settings_base.json", user = dir + "/settings_user.json",
                      broken = dir + "/settings_broken.json";
    std::ofstream(base)
        << R"({"window": {"width": 1280, "height": 720, "title": "T"}, "servers": {"update": ""}})";
    std::ofstream(user) << R"({"window": {"width": 1920}, "servers": {"update": "https://example.test"}})";
    std::ofstream(broken) << R"({"window": )";

    eng::Settings s;
    ASSERT_TRUE(s.Layer(base, true));
    ASSERT_TRUE(s.Layer(user, false));
    eng::log::Capture cap;
    EXPECT_FALSE(s.Layer(broken, false));
    EXPECT_EQ(cap.Count("broken JSON"), 1u);
    EXPECT_TRUE(s.Layer(dir + "/missing.json", false));  // an optional layer may be absent

    EXPECT_EQ(s.GetInt("window.width"), 1920);
    EXPECT_EQ(s.GetInt("window.height"), 720);
    EXPECT_EQ(s.GetString("window.title"), "T");
    EXPECT_EQ(s.GetString("servers.update"), "https://example.test");
    EXPECT_EQ(s.GetInt("window.title", 5), 5);  // wrong type gives the fallback
    EXPECT_EQ(s.GetString("no.such.key", "x"), "x");
}

}  // namespace
