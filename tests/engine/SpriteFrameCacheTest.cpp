/*
 * Checks how sprite sheets are read into the shared frame cache, and what is kept when a sheet or
 * one of its frames is damaged. The helpers build a sheet as nested maps, a test writes it out as
 * a plist and loads it, then looks at the returned count, the cached frames and the captured log
 * lines. A fault in the sheet itself must add nothing, while a fault in one frame must cost only
 * that frame; either way exactly one line is logged. Cache and log are shared state, so the loops
 * over cases depend on what is cleared between rounds.
 */
#include <gtest/gtest.h>

#include "engine/scene/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "tests/engine/fakes/DrawingFixture.h"

using namespace engine;

namespace {

// Without a sourceSize the key is left out altogether, not written empty, so the loader has to
// manage without it.
ValueMap frameEntry(const char* frame, const char* offset = "{0,0}",
                    const char* sourceSize = nullptr, bool rotated = false) {
    ValueMap entry{{"frame", frame}, {"offset", offset}, {"rotated", rotated}};
    if (sourceSize) {
        entry["sourceSize"] = sourceSize;
    }
    return entry;
}

// The defaults describe the picture the fixture registers, 128 x 64, so a sheet built here is
// sound unless its frames or texture name say otherwise.
ValueMap sheet(ValueMap frames, const char* texture = "sheet.png") {
    return ValueMap{
        {"frames", std::move(frames)},
        {"metadata", ValueMap{{"format", 2}, {"textureFileName", texture}, {"size", "{128,64}"}}}};
}

class SpriteFrameCacheTest : public fakes::DrawingFixture {
protected:
    // The file's content is no real image; the size the tests rely on is the one registered with
    // the loader. Frame rectangles are judged against this 128 x 64.
    SpriteFrameCacheTest() {
        writeAsset("sheets/sheet.png", "png");
        loader.addImage("sheet.png", Size(128, 64));
    }
    SpriteFrameCache* cache() { return SpriteFrameCache::getInstance(); }
};

TEST_F(SpriteFrameCacheTest, ReadsEveryFrameWithItsTextureBesideTheSheet) {
    writePlist(
        "sheets/a.plist",
        sheet(ValueMap{{"plain.png", frameEntry("{{2,4},{30,20}}")},
                       {"trimmed.png", frameEntry("{{40,0},{10,12}}", "{-3,2}", "{20,18}")}}));
    EXPECT_EQ(cache()->addSpriteFramesWithFile("sheets/a.plist"), 2);
    EXPECT_TRUE(logs.lines().empty());

    SpriteFrame* plain = cache()->getSpriteFrameByName("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getName(), "plain.png");
    EXPECT_EQ(plain->getRect(), Rect(2, 4, 30, 20));
    // This entry has no sourceSize, so the original size is that of the frame's own rectangle.
    EXPECT_EQ(plain->getOriginalSize(), Size(30, 20));
    ASSERT_NE(plain->getTexture(), nullptr);
    EXPECT_EQ(plain->getTexture()->getPath(), h.dataDir().file("sheets/sheet.png"));

    SpriteFrame* trimmed = cache()->getSpriteFrameByName("trimmed.png");
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->getOffset(), Vec2(-3, 2));
    EXPECT_EQ(trimmed->getOriginalSize(), Size(20, 18));
    EXPECT_EQ(trimmed->getTexture(), plain->getTexture()) << "one texture per sheet";
    // centred in the original, moved by the offset: x (20-10)/2-3, y (18-12)/2+2
    EXPECT_EQ(trimmed->getDrawRect(), Rect(2, 5, 10, 12));
}

TEST_F(SpriteFrameCacheTest, UnknownNameGivesNullAndALine) {
    EXPECT_EQ(cache()->getSpriteFrameByName("nothing.png"), nullptr);
    EXPECT_EQ(logs.countContaining("nothing.png"), 1);
}

TEST_F(SpriteFrameCacheTest, DamagedSheetAddsNothingAndLogsOneLineNamingIt) {
    // A sound frame, so that in the sheets using it only the sheet's own fault can be the reason
    // for adding nothing.
    ValueMap good{{"a.png", frameEntry("{{0,0},{8,8}}")}};
    writeAsset("sheets/text.plist", "just text");
    writeAsset("sheets/cut.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>fr");
    writeAsset("sheets/empty.plist", "");
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end and leave the file empty.
    writeAsset("sheets/binary.plist", std::string("\x00\xff\x13\x37", 4));
    writeAsset(
        "sheets/array.plist",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>");
    writePlist("sheets/noframes.plist",
               ValueMap{{"metadata", ValueMap{{"textureFileName", "sheet.png"}}}});
    writePlist("sheets/framesnotdict.plist",
               ValueMap{{"frames", "x"}, {"metadata", ValueMap{{"textureFileName", "sheet.png"}}}});
    writePlist("sheets/notexture.plist", sheet(good, "gone.png"));
    writePlist("sheets/unnamed.plist", ValueMap{{"frames", good}});
    ValueMap format3 = sheet(good);
    // Replaces the metadata but still names the existing picture, which leaves the format as the
    // only fault.
    format3["metadata"] = ValueMap{{"format", 3}, {"textureFileName", "sheet.png"}};
    writePlist("sheets/format3.plist", format3);

    struct Case {
        const char* file;
        const char* named;  // what the line must name
    };
    const Case cases[] = {
        {"sheets/missing.plist", "sheets/missing.plist"},
        {"sheets/text.plist", "sheets/text.plist"},
        {"sheets/cut.plist", "sheets/cut.plist"},
        {"sheets/empty.plist", "sheets/empty.plist"},
        {"sheets/binary.plist", "sheets/binary.plist"},
        {"sheets/array.plist", "sheets/array.plist"},
        {"sheets/noframes.plist", "sheets/noframes.plist"},
        {"sheets/framesnotdict.plist", "sheets/framesnotdict.plist"},
        {"sheets/notexture.plist", "gone.png"},
        {"sheets/unnamed.plist", "sheets/unnamed.plist"},
        {"sheets/format3.plist", "sheets/format3.plist"},
    };
    for (const Case& c : cases) {
        logs.clear();
        EXPECT_EQ(cache()->addSpriteFramesWithFile(c.file), 0) << c.file;
        // The cache is not emptied between cases, so this also shows that no earlier case left a
        // frame behind.
        EXPECT_EQ(cache()->getSpriteFrameCount(), 0u) << c.file;
        ASSERT_EQ(logs.lines().size(), 1u) << c.file;
        EXPECT_NE(logs.lines()[0].find(c.named), std::string::npos)
            << c.file << ": " << logs.lines()[0];
    }
}

TEST_F(SpriteFrameCacheTest, RotatedOrDamagedFramesAreLeftOutWithOneLine) {
    struct Case {
        const char* why;
        Value entry;
    };
    // Each entry has one fault. The one outside the texture starts within it but ends at 120 + 16
    // = 136, beyond the width of 128.
    const Case cases[] = {
        {"rotated", frameEntry("{{0,0},{8,8}}", "{0,0}", nullptr, true)},
        {"outside the texture", frameEntry("{{120,0},{16,8}}")},
        {"negative origin", frameEntry("{{-1,0},{8,8}}")},
        {"empty", frameEntry("{{0,0},{0,8}}")},
        {"three numbers", frameEntry("{{0,0},{8}}")},
        {"words", frameEntry("{{a,b},{c,d}}")},
        {"not finite", frameEntry("{{0,0},{inf,8}}")},
        {"trailing text", frameEntry("{{0,0},{8,8}}x")},
        {"bad offset", frameEntry("{{0,0},{8,8}}", "{1}")},
        {"bad source size", frameEntry("{{0,0},{8,8}}", "{0,0}", "{0,8}")},
        {"frame not a string", ValueMap{{"frame", 7}}},
        {"entry not a dict", Value("text")},
    };
    for (const Case& c : cases) {
        // Without this, good.png from the previous round would still be cached and the lookup
        // below could succeed without the new load.
        cache()->removeSpriteFrames();
        logs.clear();
        ValueMap frames{{"good.png", frameEntry("{{0,0},{8,8}}")}, {"bad.png", c.entry}};
        writePlist("sheets/mixed.plist", sheet(frames));
        EXPECT_EQ(cache()->addSpriteFramesWithFile("sheets/mixed.plist"), 1) << c.why;
        EXPECT_NE(cache()->getSpriteFrameByName("good.png"), nullptr) << c.why;
        ASSERT_EQ(logs.lines().size(), 1u) << c.why;
        EXPECT_NE(logs.lines()[0].find("bad.png"), std::string::npos) << c.why;
        EXPECT_NE(logs.lines()[0].find("sheets/mixed.plist"), std::string::npos) << c.why;
    }
}

TEST_F(SpriteFrameCacheTest, TheShippedSheetLoadsWhole) {
    loader.addImage("all.png", Size(1024, 1704));
    // The expected count comes from the plist itself, so frames can be added to the sheet without
    // changing this test.
    size_t frames = FileUtils::getInstance()
                        ->getValueMapFromFile("img/all.plist")["frames"]
                        .asValueMap()
                        .size();
    // With no frames, the comparison below would pass as 0 == 0 and prove nothing.
    ASSERT_GT(frames, 0u);
    EXPECT_EQ(cache()->addSpriteFramesWithFile("img/all.plist"), static_cast<int>(frames));
    EXPECT_TRUE(logs.lines().empty());
    EXPECT_NE(cache()->getSpriteFrameByName("01-1.png"), nullptr);
}

}  // namespace
