/*
 * Checks that PNG, PVR and zlib-packed CCZ pictures decode to rows of RGBA bytes, and that damaged
 * or dishonest ones are refused with a log line and no pixels. Most pictures are built in memory,
 * handed to the decoder and compared byte by byte; the broken ones start from good bytes that
 * small helpers cut short or patch. The last tests go through real files, the search paths and the
 * texture cache. Whether PVR pictures count as premultiplied is a static setting, so the test that
 * changes it also sets it back.
 */
#include "Image.h"
#include "PictureBytes.h"
#include "ResourceTestSupport.h"
#include "TextureCache.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace {

using fe::Image;
using fe::test::pngBytes;
using fe::test::pvrBytes;
using ImageFiles = fe::test::ResourceTest;
using Pixels = std::vector<unsigned char>;

TEST(Image, PngDecodesToRgbaWithTheTopRowFirst) {
    Pixels px = {255, 0, 0,   255, 0,  255, 0,  128,  // top row: red, half-transparent green
                 0,   0, 255, 0,   10, 20,  30, 40};  // bottom row
    auto bytes = pngBytes(2, 2, px);
    Image img;
    ASSERT_TRUE(img.initWithImageData(bytes.data(), bytes.size(), "tiny.png"));
    EXPECT_EQ(img.getWidth(), 2);
    EXPECT_EQ(img.getHeight(), 2);
    EXPECT_EQ(img.getFormat(), Image::Format::PNG);
    EXPECT_FALSE(img.hasPremultipliedAlpha());
    // The half-transparent green must come out as 0, 255, 0, 128; multiplying by alpha would have
    // turned its 255 into 128.
    EXPECT_EQ(img.getData(), px);
}

struct PvrCase {
    const char* label;
    // Names the channels in order. In the 16-bit layouts the first one takes the highest bits,
    // while in the 8-bit layouts it is the first byte in memory.
    const char* channels;
    // One width for each letter of channels, in the same order.
    std::vector<int> bits;
    Pixels data;      // one pixel
    Pixels expected;  // its RGBA (alpha-only pictures count as premultiplied)
};

class PvrLayouts : public ::testing::TestWithParam<PvrCase> {};

TEST_P(PvrLayouts, DecodeOnePixel) {
    const PvrCase& c = GetParam();
    auto bytes = pvrBytes(c.channels, c.bits, 1, 1, c.data);
    Image img;
    ASSERT_TRUE(img.initWithImageData(bytes.data(), bytes.size(), c.label));
    EXPECT_EQ(img.getFormat(), Image::Format::PVR);
    // No header flag is passed for these pictures; they count as premultiplied because the static
    // setting is on.
    EXPECT_TRUE(img.hasPremultipliedAlpha());
    EXPECT_EQ(img.getData(), c.expected);
}

// Narrow channels are stretched to the full 0 to 255 range: a 4-bit 10 becomes 10 * 17 = 170, and
// a 5-bit 31 or a 6-bit 63 becomes 255. Missing alpha reads as 255, luminance is copied into all
// three colours, and an alpha-only value fills all four bytes.
INSTANTIATE_TEST_SUITE_P(
    Formats, PvrLayouts,
    ::testing::Values(PvrCase{"RGBA8888", "rgba", {8, 8, 8, 8}, {1, 2, 3, 4}, {1, 2, 3, 4}},
                      PvrCase{"BGRA8888", "bgra", {8, 8, 8, 8}, {1, 2, 3, 4}, {3, 2, 1, 4}},
                      PvrCase{"RGB888", "rgb", {8, 8, 8}, {9, 8, 7}, {9, 8, 7, 255}},
                      // 0xF0A5 little-endian: r=F g=0 b=A a=5 → 255, 0, 170, 85
                      PvrCase{"RGBA4444", "rgba", {4, 4, 4, 4}, {0xA5, 0xF0}, {255, 0, 170, 85}},
                      // r=31 g=0 b=31 → 0xF81F
                      PvrCase{"RGB565", "rgb", {5, 6, 5}, {0x1F, 0xF8}, {255, 0, 255, 255}},
                      // r=0 g=63 → 0x07E0 → green
                      PvrCase{"RGB565green", "rgb", {5, 6, 5}, {0xE0, 0x07}, {0, 255, 0, 255}},
                      // r=31 g=0 b=0 a=1 → 0xF801
                      PvrCase{"RGBA5551", "rgba", {5, 5, 5, 1}, {0x01, 0xF8}, {255, 0, 0, 255}},
                      PvrCase{"RGBA5551clear", "rgba", {5, 5, 5, 1}, {0x00, 0xF8}, {255, 0, 0, 0}},
                      PvrCase{"LA88", "la", {8, 8}, {200, 100}, {200, 200, 200, 100}},
                      PvrCase{"L8", "l", {8}, {77}, {77, 77, 77, 255}},
                      PvrCase{"A8", "a", {8}, {90}, {90, 90, 90, 90}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Image, PvrMetadataIsSkippedAndRowsKeepTheirOrder) {
    Pixels data = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6};
    // The last argument puts 12 bytes of metadata between header and pixels. Each pixel has its
    // own number, so a wrong start or swapped rows would show.
    auto bytes = pvrBytes("rgba", {8, 8, 8, 8}, 3, 2, data, 0, 12);
    Image img;
    ASSERT_TRUE(img.initWithImageData(bytes.data(), bytes.size(), "meta.pvr"));
    EXPECT_EQ(img.getWidth(), 3);
    EXPECT_EQ(img.getHeight(), 2);
    EXPECT_EQ(img.getData(), data);
}

TEST(Image, CczWrappedPvrInflates) {
    auto pvr = pvrBytes("rgba", {8, 8, 8, 8}, 1, 1, {5, 6, 7, 8});
    uLongf packedSize = compressBound(pvr.size());
    Pixels packed(packedSize);
    // compress replaces packedSize, until now an upper bound, with the real length; only that many
    // bytes are copied into the file below.
    ASSERT_EQ(compress(packed.data(), &packedSize, pvr.data(), pvr.size()), Z_OK);
    Pixels file = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0};
    // Appends the unpacked length as four bytes, highest first, so a length of 56 would be written
    // 0, 0, 0, 56.
    for (int i = 3; i >= 0; --i) file.push_back(static_cast<unsigned char>(pvr.size() >> (8 * i)));
    file.insert(file.end(), packed.begin(), packed.begin() + static_cast<long>(packedSize));
    Image img;
    ASSERT_TRUE(img.initWithImageData(file.data(), file.size(), "x.pvr.ccz"));
    EXPECT_EQ(img.getData(), (Pixels{5, 6, 7, 8}));
}

TEST(Image, PvrWithoutThePremultipliedSettingFollowsItsHeaderFlag) {
    Image::setPVRImagesHavePremultipliedAlpha(false);
    auto plain = pvrBytes("rgba", {8, 8, 8, 8}, 1, 1, {1, 2, 3, 4});
    auto flagged = pvrBytes("rgba", {8, 8, 8, 8}, 1, 1, {1, 2, 3, 4}, 0x02);
    Image a, b;
    ASSERT_TRUE(a.initWithImageData(plain.data(), plain.size(), "a.pvr"));
    ASSERT_TRUE(b.initWithImageData(flagged.data(), flagged.size(), "b.pvr"));
    // Both pictures settled their answer while decoding, so turning the setting back on does not
    // change what is checked next.
    Image::setPVRImagesHavePremultipliedAlpha(true);
    EXPECT_FALSE(a.hasPremultipliedAlpha());
    EXPECT_TRUE(b.hasPremultipliedAlpha());
}

struct BrokenPicture {
    // Also passed as the picture's name, which is how the test finds it in the log line.
    const char* label;
    Pixels bytes;
};

class BrokenPictures : public ::testing::TestWithParam<BrokenPicture> {};

TEST_P(BrokenPictures, AreRefusedWithOneLogLine) {
    const BrokenPicture& c = GetParam();
    fe::test::LogRecorder log;
    Image img;
    EXPECT_FALSE(img.initWithImageData(c.bytes.data(), c.bytes.size(), c.label));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.countMentioning(c.label), 1u);
    EXPECT_TRUE(img.getData().empty());
}

Pixels truncated(Pixels p, size_t keep) {
    // keep must not be above the current size, or resize would pad with zeros instead of cutting.
    p.resize(keep);
    return p;
}

// Claims a metadata block longer than the file.
Pixels withMetaSize(Pixels p, uint32_t size) {
    // The metadata size is the last field of the 52-byte PVR header and is stored lowest byte
    // first: 0xFFFFFFF0 becomes F0 FF FF FF.
    for (int i = 0; i < 4; ++i) p[48 + i] = static_cast<unsigned char>(size >> (8 * i));
    return p;
}

// A small PNG whose header, with a correct checksum, claims width x height.
Pixels withPngSize(Pixels p, uint32_t width, uint32_t height) {
    // Width starts at byte 16, after the 8-byte signature, the chunk length and the chunk type;
    // height follows at 20. PNG stores numbers highest byte first, so 8192 becomes 0, 0, 32, 0.
    for (int i = 0; i < 4; ++i) {
        p[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        p[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    // Without a matching checksum the picture could be refused as damaged, and its size would
    // never be put to the test.
    const uLong crc = crc32(0, p.data() + 12, 17);  // chunk type and the 13 header bytes
    for (int i = 0; i < 4; ++i) p[29 + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    return p;
}

// A CCZ header promising `length` bytes in front of a few bytes of stream.
Pixels cczClaiming(uint32_t length) {
    Pixels p = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<unsigned char>(length >> (24 - 8 * i)));
    // Forty bytes of deflate data can unpack to some 41,000 bytes at the very most, far below the
    // 200 MiB claimed by the caller.
    p.insert(p.end(), 40, 0);
    return p;
}

// Headers promising far more pixels than their files can hold are refused on sight.
TEST(Image, HeadersPromisingMoreThanTheFileCanHoldAreRefusedUnread) {
    // The PNG claims 8192 * 8192 * 4 bytes, which is 256 MiB, from the file of a 4 by 4 picture.
    const std::pair<const char*, Pixels> cases[] = {
        {"pngClaimsHuge", withPngSize(fe::test::solidPng(4, 4, 1, 2, 3, 4), 8192, 8192)},
        {"cczClaimsHuge", cczClaiming(200u << 20)}};
    for (const auto& [label, bytes] : cases) {
        fe::test::LogRecorder log;
        Image img;
        EXPECT_FALSE(img.initWithImageData(bytes.data(), bytes.size(), label));
        ASSERT_EQ(log.lines.size(), 1u) << label;
        // The wording tells this refusal, for too little data, from a failure while unpacking.
        EXPECT_NE(log.lines[0].find("short"), std::string::npos) << log.lines[0];
    }
}

// Several cases sit on a particular edge. pvrDataCut keeps 60 bytes, so 8 remain after the header
// where 2 by 2 pixels need 16. pvrHuge would need 40,000,000,000 bytes, more than 32 bits can
// count. In pvrMetaTooLong, 52 plus 0xFFFFFFF0 wraps round to 36 in 32-bit arithmetic and would
// look as if it fitted. cczBroken promises 60 bytes but carries only three bytes of stream.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenPictures,
    ::testing::Values(
        BrokenPicture{"empty", {}}, BrokenPicture{"text", {'h', 'e', 'l', 'l', 'o'}},
        BrokenPicture{"pngCut", truncated(fe::test::solidPng(4, 4, 1, 2, 3, 4), 40)},
        BrokenPicture{"pvrHeaderCut",
                      truncated(pvrBytes("rgba", {8, 8, 8, 8}, 1, 1, {1, 2, 3, 4}), 30)},
        BrokenPicture{"pvrDataCut",
                      truncated(pvrBytes("rgba", {8, 8, 8, 8}, 2, 2, Pixels(16)), 60)},
        BrokenPicture{"pvrHuge", pvrBytes("rgba", {8, 8, 8, 8}, 100000, 100000, Pixels(4))},
        BrokenPicture{"pvrZeroSize", pvrBytes("rgba", {8, 8, 8, 8}, 0, 1, Pixels(4))},
        BrokenPicture{"pvrCompressed", pvrBytes("", {}, 4, 4, Pixels(8))},
        BrokenPicture{"pvrOddBits", pvrBytes("rgb", {3, 3, 2}, 1, 1, Pixels(1))},
        BrokenPicture{"pvrMetaTooLong",
                      withMetaSize(pvrBytes("a", {8}, 1, 1, Pixels(1)), 0xFFFFFFF0u)},
        BrokenPicture{"cczBroken",
                      {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 60, 1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(ImageFiles, DecodeFileToRgbaFindsThePictureThroughTheSearchPaths) {
    put("res/pic.png", fe::test::solidPng(3, 2, 9, 8, 7, 6));
    fe::FileUtils::getInstance()->setSearchPaths({"res"});
    Pixels px;
    // Starting from -1 makes sure that the sizes checked below were written by the call.
    int w = -1, h = -1;
    ASSERT_TRUE(Image::decodeFileToRGBA("pic.png", px, w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    ASSERT_EQ(px.size(), 24u);
    // 3 * 2 pixels of 4 bytes make 24, so index 23 is the alpha of the last pixel.
    EXPECT_EQ(px[23], 6);

    fe::test::LogRecorder log;
    // The outputs still hold the first picture here; a failed call must clear them and not leave
    // stale pixels behind.
    EXPECT_FALSE(Image::decodeFileToRGBA("nope.png", px, w, h));
    EXPECT_EQ(w, 0);
    EXPECT_TRUE(px.empty());
    EXPECT_EQ(log.countMentioning("nope.png"), 1u);
}

TEST_F(ImageFiles, TextureCacheSharesOneTexturePerFileAndDropsUnused) {
    put("res/g/a.png", fe::test::solidPng(2, 2, 1, 1, 1, 255));
    fe::FileUtils::getInstance()->setSearchPaths({"res/g", "res"});
    auto* cache = fe::TextureCache::getInstance();
    // The cache is shared by the whole process, so textures left by earlier tests would upset the
    // size check at the end.
    cache->removeAllTextures();
    fe::Texture2D* t = cache->addImage("a.png");
    ASSERT_NE(t, nullptr);
    // The short name and the full path lead to the same file, so they must share one texture.
    EXPECT_EQ(cache->addImage((rootPath() / "res/g/a.png").string()), t);
    EXPECT_EQ(cache->getTextureForKey("a.png"), t);
    EXPECT_EQ(t->getPixelsWide(), 2);
    EXPECT_EQ(t->getPixels().size(), 16u);

    fe::RefPtr<fe::Texture2D> kept = t;
    // Drops references still waiting in the pool, so that kept is the one holder outside the
    // cache. Once kept is cleared too, the texture counts as unused and is removed.
    fe::AutoreleasePool::current().drain();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("a.png"), t);
    kept = nullptr;
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache->size(), 0u);
}

}  // namespace
