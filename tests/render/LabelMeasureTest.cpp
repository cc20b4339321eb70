#include "CapturedLog.h"
#include "FileUtils.h"
#include "FontTable.h"
#include "LabelTTF.h"
#include "RefPtr.h"
#include "ScopedTempDir.h"
#include "TextPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A shipped font file that is there but cannot be opened (a broken download, a bad copy):
// the label is painted in the fallback fonts, so it must also be measured in them, or the
// wider fallback text is cut off on the right.
TEST(LabelTTF, AFontThatCannotBeOpenedIsMeasuredInTheFontsThatPaintIt) {
    ScopedTempDir root;
    const fs::path shipped = fs::path(FE_SOURCE_DIR) / "Resources/res/fonts";
    const fs::path fonts = fs::path(root.path()) / "res/fonts";
    fs::create_directories(fonts);
    for (const char* name : {"fonts.json", "DroidSansFallbackFull.ttf", "DejaVuSans.ttf"})
        fs::create_symlink(shipped / name, fonts / name);
    std::ofstream(fonts / "Arial.ttf") << "not a font at all";

    fe::FileUtils* files = fe::FileUtils::getInstance();
    files->setResourceRoot(root.path());
    files->setSearchPaths({"res"});
    {
        CapturedLog log;
        const std::string text = "Lives 12345 WWW";
        fe::RefPtr<fe::LabelTTF> label = fe::LabelTTF::create(text, "Arial", 28);
        ASSERT_TRUE(label);
        const std::string file = fe::FontTable::getInstance().fileFor("Arial", text);
        const float painted = fe::TextPainter::getInstance().measure(file, 28, text);
        ASSERT_GT(painted, 0) << "the fallback fonts paint the text";
        EXPECT_NEAR(label->getContentSize().width, painted, 1.0f);
        EXPECT_GT(label->getContentSize().height, 0);
    }
    files->setSearchPaths({});
    files->setResourceRoot("");
}

}  // namespace
