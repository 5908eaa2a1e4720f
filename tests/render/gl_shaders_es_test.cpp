// Every program of the renderer, as an OpenGL ES 3.0 context gets it, through
// Khronos' reference compiler: Mesa accepts things a phone's driver may not
// (a missing precision, a desktop-only built-in), and this catches them
// without a phone and without a display.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/gl_shaders.h"

namespace {

namespace fs = std::filesystem;

// Runs the validator on `path`; its output in `log`, true when it accepts.
bool Validate(const fs::path& path, std::string& log) {
    const std::string command = std::string(OFFROAD_GLSLANG) + " " + path.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe))
        log += buffer;
    return pclose(pipe) == 0;
}

TEST(GlShaders, EveryProgramIsValidGlslEs300) {
    const std::string tool = OFFROAD_GLSLANG;
    ASSERT_TRUE(!tool.empty() && tool.find("NOTFOUND") == std::string::npos)
        << "glslangValidator is missing: ./setup installs glslang-tools";
    // One folder per run: suites of other checkouts may run beside this one,
    // and the last one done removes its folder.
    const fs::path dir = fs::path(::testing::TempDir()) / ("offroad-shaders-" + std::to_string(getpid()));
    fs::create_directories(dir);
    int checked = 0;
    for (const eng::gl::ProgramSource& program : eng::gl::AllPrograms()) {
        for (const auto& [stage, body] : {std::pair{"vert", program.vertex}, {"frag", program.fragment}}) {
            const fs::path file = dir / (std::string(program.name) + "." + stage);
            std::ofstream(file) << eng::gl::EsHeader() << body;
            std::string log;
            EXPECT_TRUE(Validate(file, log)) << program.name << " " << stage << ":\n" << log;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 10);
    fs::remove_all(dir);
}

}  // namespace
