#include "DesignViewport.h"
#include "SdlDisplay.h"

#include <gtest/gtest.h>

namespace {

// CI must see the pixels a player sees: a silent fall-back to SDL's software renderer
// fails here instead of passing unnoticed.
TEST(SdlDisplay, HeadlessRunsTheOpenGLBackEnd) {
    fe::SdlDisplay display;
    fe::SdlDisplay::Options options;
    options.headless = true;
    ASSERT_TRUE(display.open(options));
    EXPECT_EQ(display.backendName(), fe::SdlDisplay::expectedBackend());
    SDL_RendererInfo info;
    SDL_GetRendererInfo(display.renderer(), &info);
    EXPECT_STREQ(info.name, display.backendName().c_str());
    int w = 0, h = 0;
    display.pixelSize(w, h);
    EXPECT_EQ(w, 450);
    EXPECT_EQ(h, 800);
}

TEST(SdlDisplay, AskingForSoftwareGivesSoftware) {
    fe::SdlDisplay display;
    fe::SdlDisplay::Options options;
    options.headless = true;
    options.renderDriver = "software";
    ASSERT_TRUE(display.open(options));
    EXPECT_EQ(display.backendName(), "software");
    EXPECT_TRUE(display.isSoftware());
}

TEST(DesignViewport, DesignIs640WideWithTheScreensAspect) {
    struct Case {
        int w, h;
        float designHeight;
    };
    for (Case c : {Case{1080, 1920, 640.f * 1920 / 1080}, Case{768, 1024, 640.f * 1024 / 768},
                   Case{450, 800, 640.f * 800 / 450}}) {
        fe::DesignViewport v;
        v.setup(c.w, c.h);
        EXPECT_FLOAT_EQ(v.designSize().width, 640);
        EXPECT_FLOAT_EQ(v.designSize().height, c.designHeight);
        EXPECT_TRUE(v.toPixels({0, 0}).fuzzyEquals({0, float(c.h)}, 1e-3f));
        EXPECT_TRUE(v.toPixels({640, c.designHeight}).fuzzyEquals({float(c.w), 0}, 1e-3f));
    }
}

TEST(DesignViewport, ResizeKeepsTheDesignUndistortedAndFillsTheWindow) {
    fe::DesignViewport v;
    v.setup(450, 800);
    fe::Size design = v.designSize();
    v.resize(900, 800);  // wider: width fills, top and bottom overhang equally
    EXPECT_EQ(v.designSize(), design);
    EXPECT_FLOAT_EQ(v.scale(), 900.f / 640);
    fe::Point centre = v.toPixels({320, design.height / 2});
    EXPECT_TRUE(centre.fuzzyEquals({450, 400}, 1e-3f));
    // A touch maps back to the same design point.
    fe::Point p = v.toDesign(v.toPixels({100, 200}));
    EXPECT_TRUE(p.fuzzyEquals({100, 200}, 1e-3f));
}

}  // namespace
