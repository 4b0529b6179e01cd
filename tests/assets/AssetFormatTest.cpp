// The committed art and audio are read by the animation and audio loaders at run time; these
// checks catch a regenerated file that the loaders would refuse or misplace.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Built from the source folder, so the checks find the content whatever directory the tests are
// run from.
fs::path contentDir(const char* sub) {
    return fs::path(TOLVAREN_SOURCE_DIR) / "content" / sub;
}

// Stops at the limit, so checking a header does not load a whole image or song. A file that cannot
// be opened yields an empty vector and no error; callers must check the size before indexing.
std::vector<uint8_t> readBytes(const fs::path& path, size_t limit = SIZE_MAX) {
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes;
    char c;
    while (bytes.size() < limit && file.get(c)) bytes.push_back(uint8_t(c));
    return bytes;
}

// The caller guarantees four bytes from `at`. Each byte is widened before its shift, since a plain
// uint8_t would be promoted to a signed int and a high top byte would reach the sign bit. Bytes 00
// 00 02 00 give 512.
uint32_t bigEndian(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}
// Starts at the last byte, the most significant, and shifts it up as the others follow: 22 56 00
// 00 in hex gives 0x5622, which is 22050. The index is signed so that the loop can end below zero.
uint32_t littleEndian(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + size_t(i)];
    return v;
}

// The zero default stands for an unreadable header; no frame of positive size fits inside it.
struct PngSize {
    uint32_t width = 0, height = 0;
};

/// Width and height from the IHDR chunk; fails the test when the signature is wrong.
PngSize pngSize(const fs::path& path) {
    // 24 bytes reach just past the height: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height.
    const std::vector<uint8_t> head = readBytes(path, 24);
    const uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_GE(head.size(), 24u) << path;
    // An EXPECT lets the function run on, and ASSERT cannot be used in one that returns a value,
    // so this return is what keeps the reads below inside the vector.
    if (head.size() < 24) return {};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), head.begin())) << path;
    EXPECT_EQ(std::string(head.begin() + 12, head.begin() + 16), "IHDR") << path;
    return {bigEndian(head, 16), bigEndian(head, 20)};
}

// With exceptions off, a missing or malformed file comes back as a discarded value; check
// is_discarded() before reading any key.
nlohmann::json readSheet(const std::string& name) {
    std::ifstream file(contentDir("art") / (name + ".json"));
    return nlohmann::json::parse(file, nullptr, /*allow_exceptions=*/false);
}

// Sheets are found by their .json files, so a new one is tested without being listed anywhere.
// Directory order is unspecified; sorting keeps the test order the same from machine to machine.
std::vector<std::string> allSheets() {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(contentDir("art")))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The parameter is a sheet's file name without its extension.
class EverySheet : public ::testing::TestWithParam<std::string> {};

TEST_P(EverySheet, ImageMatchesTheDescriptionAndFramesLieInsideIt) {
    const nlohmann::json sheet = readSheet(GetParam());
    ASSERT_FALSE(sheet.is_discarded()) << "not JSON";
    const nlohmann::json& meta = sheet.at("meta");
    EXPECT_EQ(meta.at("image").get<std::string>(), GetParam() + ".png");
    EXPECT_GT(meta.at("pixelsPerUnit").get<double>(), 0);
    const PngSize png = pngSize(contentDir("art") / meta.at("image").get<std::string>());
    // The size must match before the frames are looked at, because their bounds are checked
    // against the image's real size; a mismatch ends the test here.
    ASSERT_EQ(png.width, meta.at("size").at("w").get<uint32_t>());
    ASSERT_EQ(png.height, meta.at("size").at("h").get<uint32_t>());

    const nlohmann::json& frames = sheet.at("frames");
    ASSERT_FALSE(frames.empty());
    std::set<std::string> filenames;
    for (const nlohmann::json& f : frames) {
        const std::string name = f.at("filename");
        EXPECT_TRUE(filenames.insert(name).second) << "duplicate frame " << name;
        const nlohmann::json& r = f.at("frame");
        // Read as signed numbers, so a negative offset shows up as negative and fails below
        // instead of wrapping round to a huge value.
        const int x = r.at("x"), y = r.at("y"), w = r.at("w"), h = r.at("h");
        EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0) << name;
        // Touching the edge is allowed: in an image 128 wide, x 96 with w 32 ends at 128 and
        // passes, while x 97 fails.
        EXPECT_LE(uint32_t(x + w), png.width) << name;
        EXPECT_LE(uint32_t(y + h), png.height) << name;
        EXPECT_GT(f.at("duration").get<int>(), 0) << name;
        for (const char* axis : {"x", "y"}) {
            const double pivot = f.at("pivot").at(axis);
            EXPECT_TRUE(pivot >= 0.0 && pivot <= 1.0) << name << " pivot " << axis;
        }
    }
}

// Both ends of a tag are inclusive frame indexes, so a tag may cover a single frame, and `to` must
// stay below the frame count: with 4 frames, 0 to 3 passes and 0 to 4 fails. Tags may overlap or
// leave frames unnamed.
TEST_P(EverySheet, TagsNameExistingFramesInOrder) {
    const nlohmann::json sheet = readSheet(GetParam());
    ASSERT_FALSE(sheet.is_discarded());
    const int frameCount = int(sheet.at("frames").size());
    std::set<std::string> names;
    for (const nlohmann::json& tag : sheet.at("meta").at("frameTags")) {
        const std::string name = tag.at("name");
        EXPECT_TRUE(names.insert(name).second) << "duplicate tag " << name;
        const int from = tag.at("from"), to = tag.at("to");
        EXPECT_TRUE(0 <= from && from <= to && to < frameCount) << name;
        EXPECT_EQ(tag.at("direction").get<std::string>(), "forward") << name;
    }
}

// The sheet name becomes the test's name suffix, and GoogleTest accepts only letters, digits and
// underscores there, so sheet files must be named accordingly.
INSTANTIATE_TEST_SUITE_P(Art, EverySheet, ::testing::ValuesIn(allSheets()),
                         [](const auto& info) { return info.param; });

// The tiles a terrain piece is laid from (platform/render/TerrainMesh.hpp).
const std::vector<std::string> kTerrainTiles = {"top",   "capLeft",   "capRight",
                                                "body",  "sideLeft",  "sideRight",
                                                "under", "underLeft", "underRight"};

// The tags gameplay and level data ask for by name.
const std::vector<std::pair<std::string, std::vector<std::string>>> kRequiredTags = {
    {"animal",
     {"idle", "run", "jump", "fall", "hide", "hurt", "hurtLaunch", "standUp", "dead", "getUp",
      "bite"}},
    {"hunter", {"idle", "walk", "run", "strike", "throw", "crouch", "dead"}},
    {"spear", {"fly"}},
    {"buffalo", {"idle", "charge", "headAttack", "hurt", "dead"}},
    {"chief", {"idle", "walk", "frontAttack", "spin", "hurt", "dead"}},
    {"wolf", {"idle", "run", "bite", "hurt", "dead"}},
    {"bush", {"idle", "rustle", "flattened"}},
    {"berry", {"idle"}},
    {"drum", {"closed", "open"}},
    {"note", {"card"}},
    {"gate", {"closed", "opening", "open"}},
    {"dust", {"puff"}},
    {"blood", {"splash"}},
    {"glow", {"warm", "sun", "moon"}},
    {"tiles", {"groundTop", "groundFill", "platformLeft", "platformMid", "platformRight"}},
    {"tree", {"broadleaf", "pine", "acacia"}},
    {"sky", {"dawnForest", "plainNight", "villageDusk", "ascent", "wolfMoonlit"}},
    {"backdrop_dawnForest", {"far", "mid", "near"}},
    {"backdrop_plainNight", {"far", "mid", "near"}},
    {"backdrop_villageDusk", {"far", "mid", "near"}},
    {"backdrop_ascent", {"far", "mid", "near"}},
    {"backdrop_wolfMoonlit", {"far", "mid", "near"}},
    {"terrain_dawnForest", kTerrainTiles},
    {"terrain_plainNight", kTerrainTiles},
    {"terrain_villageDusk", kTerrainTiles},
    {"terrain_ascent", kTerrainTiles},
    {"terrain_wolfMoonlit", kTerrainTiles},
    {"thorns", {"dawnForest", "plainNight", "villageDusk", "ascent", "wolfMoonlit"}},
    {"ui",
     {"joystickBase", "joystickKnob", "bite", "hide", "pause", "soundOn", "soundOff", "heart",
      "healthBarFrame", "healthBarFill", "playButton", "quitButton"}},
    {"vignette", {"vignette"}},
};

TEST(ArtContent, EverySheetTheGameNamesHasItsTags) {
    // Only absence is a failure; a sheet may carry more tags than are listed. An unreadable sheet
    // ends the test, whereas each missing tag is reported and the search goes on.
    for (const auto& [sheetName, tags] : kRequiredTags) {
        const nlohmann::json sheet = readSheet(sheetName);
        ASSERT_FALSE(sheet.is_discarded()) << sheetName;
        std::set<std::string> present;
        for (const nlohmann::json& tag : sheet.at("meta").at("frameTags"))
            present.insert(tag.at("name"));
        for (const std::string& tag : tags)
            EXPECT_TRUE(present.count(tag)) << sheetName << ": " << tag;
    }
}

TEST(ArtContent, MovingAnimationsHaveSeveralFrames) {
    const std::pair<const char*, const char*> moving[] = {
        {"animal", "run"},     {"animal", "idle"}, {"hunter", "walk"}, {"hunter", "run"},
        {"buffalo", "charge"}, {"chief", "spin"},  {"wolf", "run"},    {"bush", "rustle"}};
    for (const auto& [sheetName, tagName] : moving) {
        const nlohmann::json sheet = readSheet(sheetName);
        ASSERT_FALSE(sheet.is_discarded()) << sheetName;
        // A tag that is not found passes silently here; the pairs above all appear in
        // kRequiredTags too, so the test before this one reports it.
        for (const nlohmann::json& tag : sheet.at("meta").at("frameTags"))
            if (tag.at("name") == tagName) {
                // The 1 is added because both ends count: frames 3 to 6 are four frames, the
                // fewest accepted.
                EXPECT_GE(tag.at("to").get<int>() - tag.at("from").get<int>() + 1, 4)
                    << sheetName << " " << tagName;
            }
    }
}

// Adds up images and their descriptions alike; the total must stay below 3 MiB, or 3145728 bytes.
TEST(ArtContent, StaysSmallEnoughForPhones) {
    uintmax_t total = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(contentDir("art")))
        total += e.file_size();
    EXPECT_LT(total, 3u * 1024 * 1024);
}

// Unlike the sheets, sounds are checked from these lists and not from the folder, so a new clip
// has to be added here to be covered.
const char* const kEffects[] = {
    "bite", "hurt",        "spearThrow",    "spearHit", "drum",       "berry", "jump",
    "land", "buttonClick", "buffaloCharge", "wolfHowl", "chiefShout", "death"};
const char* const kMusic[] = {"menuTheme", "gatewayToTheTruth", "wolfTheme"};

/// Every sound is mono Ogg Vorbis at 22050 Hz: the first page's identification packet says so.
void expectMonoVorbisAt22050Hz(const fs::path& path) {
    ASSERT_TRUE(fs::exists(path)) << path;
    // With a single segment in the first page, the Ogg header takes 28 bytes and the packet starts
    // at index 28: its type, then "vorbis" at 29, a four-byte version at 35, the channel count at
    // 39 and the rate at 40 to 43. Hence at least 44 bytes are needed.
    const std::vector<uint8_t> head = readBytes(path, 64);
    ASSERT_GE(head.size(), 44u) << path;
    EXPECT_EQ(std::string(head.begin(), head.begin() + 4), "OggS") << path;
    EXPECT_EQ(head[28], 0x01) << path << ": identification packet";
    EXPECT_EQ(std::string(head.begin() + 29, head.begin() + 35), "vorbis") << path;
    EXPECT_EQ(head[39], 1u) << path << ": channels";
    EXPECT_EQ(littleEndian(head, 40, 4), 22050u) << path << ": rate";
}

// A phone fetches every effect before the menu: the longest, the howl, fits in 32 KB.
TEST(AudioContent, EffectsAreMonoOggVorbisAt22050HzUnder32KB) {
    for (const char* name : kEffects) {
        const fs::path path = contentDir("audio") / (std::string(name) + ".ogg");
        expectMonoVorbisAt22050Hz(path);
        EXPECT_LT(fs::file_size(path), 32u * 1024) << name;
    }
}

// Shares the effects' format check, so music must be mono at 22050 Hz as well; only the size limit
// differs, at 614400 bytes.
TEST(AudioContent, MusicIsOggVorbisUnder600KB) {
    for (const char* name : kMusic) {
        const fs::path path = contentDir("audio") / (std::string(name) + ".ogg");
        expectMonoVorbisAt22050Hz(path);
        EXPECT_LT(fs::file_size(path), 600u * 1024) << name;
    }
}

}  // namespace
