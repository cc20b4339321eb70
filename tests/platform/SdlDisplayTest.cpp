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

TEST(DesignViewport, AResizedWindowShowsTheWholeDesignAtItsShapeBetweenBars) {
    struct Case {
        int w, h;
        float scale;
        fe::Rect picture;  // where the design lands, in pixels from the top-left
    };
    const float designH = 640.f * 800 / 450;
    for (const Case& c : {
             // Wider: bars left and right.
             Case{900, 800, 800 / designH, fe::Rect(225, 0, 450, 800)},
             // Taller: bars above and below.
             Case{450, 1000, 450.f / 640, fe::Rect(0, 100, 450, 800)},
             // Twice the size: no bars, twice as sharp.
             Case{900, 1600, 900.f / 640, fe::Rect(0, 0, 900, 1600)},
         }) {
        fe::DesignViewport v;
        v.setup(450, 800);
        const fe::Size design = v.designSize();
        v.resize(c.w, c.h);
        EXPECT_EQ(v.designSize(), design);
        EXPECT_FLOAT_EQ(v.scale(), c.scale) << c.w << "x" << c.h;
        const fe::Rect p = v.pictureInPixels();
        EXPECT_NEAR(p.origin.x, c.picture.origin.x, 0.5f) << c.w << "x" << c.h;
        EXPECT_NEAR(p.origin.y, c.picture.origin.y, 0.5f);
        EXPECT_NEAR(p.size.width, c.picture.size.width, 0.5f);
        EXPECT_NEAR(p.size.height, c.picture.size.height, 0.5f);
        // The design's corners land on the picture's, and a touch maps back.
        EXPECT_TRUE(v.toPixels({0, 0}).fuzzyEquals({p.getMinX(), p.getMaxY()}, 0.5f));
        EXPECT_TRUE(v.toPixels({640, design.height}).fuzzyEquals({p.getMaxX(), p.getMinY()}, 0.5f));
        EXPECT_TRUE(v.toDesign(v.toPixels({100, 200})).fuzzyEquals({100, 200}, 1e-3f));
    }
}

TEST(DesignViewport, AWideOrVeryTallFirstWindowStillGetsAPortraitGame) {
    struct Case {
        int w, h;
        float designHeight;
    };
    for (const Case& c : {Case{1280, 720, 640.f * 4 / 3}, Case{800, 800, 640.f * 4 / 3},
                          Case{300, 1000, 640.f * 2.2f}, Case{300, 500, 640.f * 5 / 3}}) {
        fe::DesignViewport v;
        v.setup(c.w, c.h);
        EXPECT_FLOAT_EQ(v.designSize().height, c.designHeight) << c.w << "x" << c.h;
    }
    // The shape comes from the window, the scale from the drawable (fullscreen at start).
    fe::DesignViewport v;
    v.setup(450, 800, 1920, 1080);
    EXPECT_FLOAT_EQ(v.designSize().height, 640.f * 800 / 450);
    EXPECT_FLOAT_EQ(v.scale(), 1080 / (640.f * 800 / 450));
}

}  // namespace
