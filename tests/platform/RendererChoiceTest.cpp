// Which renderer the program draws with: OpenGL by default, SDL's renderer when asked or
// when no OpenGL context can be had, and the log says which.
#include "Image.h"
#include "LaunchOptions.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct DemoRun {
    int status = -1;
    std::string output;
    fe::Image shot;
};

// The demo for a moment, headless, and its screenshot. `environment` goes before the
// command (Mesa's version overrides stand in for drivers without a modern context).
DemoRun runDemo(ScopedTempDir& dir, const std::string& name, const std::string& environment,
                const std::string& flags) {
    std::FILE* script = std::fopen(dir.file(name + ".txt").c_str(), "w");
    std::fputs("wait 0.3\nscreenshot shot\n", script);
    std::fclose(script);
    std::string command = environment + " " + FE_DESKTOP_PROGRAM +
                          " --resources " FE_SOURCE_DIR
                          "/Resources --headless --seed 3 --start-time 1700000000 --script " +
                          dir.file(name + ".txt") + " --screenshot-dir " + dir.file(name) +
                          " --data-dir " + dir.file(name + "-data") + " " + flags + " 2>&1";
    DemoRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.shot.initWithImageFile(dir.file(name + "/shot.png"));
    return run;
}

// Pixels further apart than `tolerance` in any channel, as a share of all.
double differing(const fe::Image& a, const fe::Image& b, int tolerance) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() || a.getData().empty())
        return 1;
    size_t off = 0;
    const auto &pa = a.getData(), &pb = b.getData();
    for (size_t i = 0; i < pa.size(); i += 4) {
        for (size_t k = 0; k < 3; ++k) {
            if (std::abs(int(pa[i + k]) - int(pb[i + k])) > tolerance) {
                ++off;
                break;
            }
        }
    }
    return double(off) / double(pa.size() / 4);
}

TEST(RendererChoice, TheRendererFlagTakesSdlOrGlOnly) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        std::string renderer;
    };
    for (const Case& c :
         {Case{{"--renderer", "sdl"}, true, "sdl"}, Case{{"--renderer", "gl"}, true, "gl"},
          Case{{}, true, ""}, Case{{"--renderer", "vulkan"}, false, ""},
          Case{{"--renderer"}, false, ""}}) {
        std::vector<std::string> words = {"fondelia"};
        words.insert(words.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        fe::LaunchOptions options;
        std::string error;
        EXPECT_EQ(fe::LaunchOptions::parse(int(argv.size()), argv.data(), options, error), c.ok)
            << error;
        if (c.ok) {
            EXPECT_EQ(options.renderer, c.renderer);
        } else {
            EXPECT_NE(error.find("--renderer"), std::string::npos) << error;
        }
    }
}

TEST(RendererChoice, OpenGlByDefaultSdlWhenAskedOrWhenNoContextAndTheSameFrameEachWay) {
    ScopedTempDir dir;
    const std::string noModernGl = "MESA_GL_VERSION_OVERRIDE=2.1 MESA_GLES_VERSION_OVERRIDE=1.1";
    DemoRun gl = runDemo(dir, "gl", "", "");
    ASSERT_EQ(gl.status, 0) << gl.output;
    EXPECT_NE(gl.output.find("Renderer: opengl through GlRenderer"), std::string::npos)
        << gl.output;
    DemoRun es = runDemo(dir, "es", "MESA_GL_VERSION_OVERRIDE=3.0", "");
    ASSERT_EQ(es.status, 0) << es.output;
    EXPECT_NE(es.output.find("Renderer: opengles2 through GlRenderer"), std::string::npos)
        << es.output;
    DemoRun asked = runDemo(dir, "sdl", "", "--renderer sdl");
    ASSERT_EQ(asked.status, 0) << asked.output;
    EXPECT_NE(asked.output.find("Renderer: opengl through SdlRenderer"), std::string::npos)
        << asked.output;
    DemoRun fallback = runDemo(dir, "fallback", noModernGl, "");
    ASSERT_EQ(fallback.status, 0) << fallback.output;
    EXPECT_NE(fallback.output.find("SDL's renderer draws instead"), std::string::npos)
        << fallback.output;
    EXPECT_NE(fallback.output.find("through SdlRenderer"), std::string::npos) << fallback.output;
    // Insisting on OpenGL where there is none is a run that cannot start.
    DemoRun insisted = runDemo(dir, "insisted", noModernGl, "--renderer gl");
    EXPECT_EQ(insisted.status, 1) << insisted.output;

    // The same seeded moment of the demo looks the same whichever renderer drew it.
    ASSERT_GT(gl.shot.getWidth(), 0);
    EXPECT_LT(differing(gl.shot, es.shot, 1), 1e-4);
    EXPECT_LT(differing(gl.shot, asked.shot, 8), 0.01);
    EXPECT_LT(differing(gl.shot, fallback.shot, 8), 0.01);
}

}  // namespace
