// The content the game ships, checked the way `tolvaren check` does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/registration/GameSetup.hpp"
#include "enemies/ControlHealthBar.hpp"
#include "enemies/EnemyHealth.hpp"
#include "enemies/EnemyMovement.hpp"
#include "level/ActivateCinematic.hpp"
#include "platform/Engine.hpp"
#include "platform/Log.hpp"
#include "platform/level/ContentCheck.hpp"
#include "platform/level/FontCharacters.hpp"
#include "platform/level/LevelContent.hpp"
#include "tests/support/PngHeader.hpp"

namespace fs = std::filesystem;

namespace {
// Checks the shipped content with the content checker and with the game's own loader, and compares
// what the two say. The fault tests share one path: copy the content to a scratch folder, change
// something in the copy, check it with hooks made for that same folder and delete it; some also
// build a game from the copy and try to load a scene. Other tests leave the content as it is and
// measure it: the font's character list, the reach of the enemies' back boxes and the wiring of
// Level 1's hunters.
const fs::path kContent = fs::path(TOLVAREN_SOURCE_DIR) / "content";

// A copy of the shipped content in a scratch folder, to break one file of it.
fs::path copyOfContent(const std::string& name) {
    // The process's own: other test runs on the machine copy the content too.
    const fs::path copy =
        fs::temp_directory_path() / ("tolvaren-" + name + "-" + std::to_string(::getpid()));
    // The path depends only on `name` and the process, so the cases of one test reuse it. A folder
    // left by a case that stopped early has to go first, because fs::copy by default reports an
    // error for a file that already exists.
    fs::remove_all(copy);
    // Without the recursive option only the files directly in the folder would be copied, and
    // scenes, art and the other subfolders would be left out.
    fs::copy(kContent, copy, fs::copy_options::recursive);
    return copy;
}

// Changes the first occurrence only. A text that is not found is a failure, so a shipped file that
// has been reworded cannot leave a test checking an unbroken copy. The function returns void
// because ASSERT_NE needs that, and the assertion leaves this function, not the test that called
// it.
void replaceInFile(const fs::path& file, const std::string& from, const std::string& to) {
    std::ifstream in(file);
    // The whole file is in memory before the last statement truncates it. The extra parentheses
    // keep the compiler from reading this line as a function declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // caller's next check reads the new text.
    std::ofstream(file, std::ios::trunc) << text;
}

/// The 1-based line of `file` on which `text` stands, 0 when none holds it.
int lineHolding(const fs::path& file, const std::string& text) {
    std::ifstream in(file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Counted before the comparison, so the first line is 1 and 0 stays free to mean that
        // nothing was found.
        ++number;
        if (line.find(text) != std::string::npos) return number;
    }
    return 0;
}
}  // namespace

TEST(ShippedContent, ChecksClean) {
    devlog::setStderr(false);
    const FaultList faults = checkContent(kContent, contentCheckHooks(kContent.string()));
    devlog::setStderr(true);
    // The message is evaluated only when the expectation fails, which is when the list has a front
    // element to print.
    EXPECT_TRUE(faults.empty()) << faults.front();
}

// Each case breaks a reference and leaves the file it points to alone. The misspelt sheet must be
// blamed on the scene that names it, and the unknown tag must be quoted in the fault.
TEST(ShippedContent, MissingArtIsAFaultOfTheSceneOrController) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"scenes/level1.json", "\"art/animal.json\", \"sortingOrder\": 4",
         "\"art/animol.json\", \"sortingOrder\": 4", "scenes/level1.json:"},
        {"animations/animal.json", "\"tag\": \"run\"", "\"tag\": \"sprint\"", "sprint"},
    };
    devlog::setStderr(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path copy = copyOfContent("check");
        replaceInFile(copy / c.file, c.from, c.to);
        const FaultList faults = checkContent(copy, contentCheckHooks(copy.string()));
        // Fatal, because the next line reads front(), which an empty list does not have.
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(faults.front().find(c.expected), std::string::npos) << faults.front();
        fs::remove_all(copy);
    }
    devlog::setStderr(true);
}

namespace {
// Looks through the whole list, so a test that uses it depends neither on the order of the faults
// nor on their number.
bool hasFaultWith(const FaultList& faults, const std::string& text) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& f) { return f.find(text) != std::string::npos; });
}

/// Whether loading `scene` is refused: left out of the list (a file that is not there to read),
/// or for the faults its load finds.
bool refusedAtLoad(World& world, const std::string& scene) {
    // The capture has to exist before the load, since it only receives lines logged during its
    // lifetime.
    devlog::Capture log;
    if (!world.loadSceneNow(scene)) return true;
    // A load that returns true may still have built nothing, and then only this log line tells.
    // The text must match the loader's message to the letter, or a refused scene would count as
    // loaded.
    return log.contains("scene \"" + scene + "\" has faults; its objects are not built");
}
}  // namespace

TEST(ShippedContent, ASceneWithAFaultyPictureSheetOrAnimatorIsRefused) {
    struct Case {
        const char* file;
        std::string contents;
        const char* fault;
    };
    // The pictures fail by claimed size or by being another format under a .png name. The two JSON
    // files fail differently: the sheet is cut off in the middle, while the controller parses but
    // has a number where its states belong.
    const Case cases[] = {
        {"art/buffalo.png", support::pngHeaderClaiming(30000), "30000 x 30000 pixels"},
        {"art/buffalo.png", support::pngHeaderClaiming(4097), "4097 x 4097 pixels"},
        {"art/buffalo.png", "GIF89a", "cannot read the PNG"},
        {"art/buffalo.json", "{ \"frames\": ", "art/buffalo.json"},
        {"animations/buffalo.json", "{ \"states\": 7 }", "animations/buffalo.json"},
    };
    devlog::setStderr(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (": " + c.contents.substr(0, 12)));
        const fs::path copy = copyOfContent("faulty-asset");
        // Binary mode writes the bytes unchanged, and truncation leaves nothing of the shipped
        // file behind the new contents.
        std::ofstream(copy / c.file, std::ios::binary | std::ios::trunc) << c.contents;

        const FaultList faults = checkContent(copy, contentCheckHooks(copy.string()));
        // This expectation can also fail on an empty list, so the message asks before it takes the
        // front element.
        EXPECT_TRUE(hasFaultWith(faults, c.fault)) << (faults.empty() ? "" : faults.front());
        // Only Level 2 has the buffalo: it is refused, the rest still plays.
        const std::unique_ptr<World> world = buildGame(copy.string(), true);
        // A faulty asset does not stop the game from being built; it shows only when a scene that
        // uses it is loaded.
        ASSERT_NE(world, nullptr);
        EXPECT_TRUE(refusedAtLoad(*world, "Level 2"));
        // Loaded in the same world straight after the refusal, so this also shows that a refused
        // scene does not block the next one.
        EXPECT_FALSE(refusedAtLoad(*world, "Level 1"));
        fs::remove_all(copy);
    }
    devlog::setStderr(true);
}

TEST(ShippedContent, AFileLinkedFromOutsideTheContentFolderIsRefused) {
    struct Case {
        const char* file;
        bool outside;
    };
    // Each file Level 2 needs, put elsewhere unchanged and linked to from its place.
    const Case cases[] = {
        {"scenes/level2.json", true},  {"templates/BushFlattened.json", true},
        {"art/buffalo.json", true},    {"animations/buffalo.json", true},
        {"scenes/level2.json", false},
    };
    devlog::setStderr(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.outside ? " outside" : " inside"));
        const fs::path copy = copyOfContent("linked");
        // The inside case moves the same scene file as the first case but keeps it within the
        // copy, so the two differ only in where the link leads.
        const fs::path elsewhere = c.outside ? fs::temp_directory_path() / "tolvaren-linked-file"
                                             : copy / "scenes" / "moved.json";
        fs::remove(elsewhere);
        // A rename cannot cross file systems; here both ends lie under the temporary folder.
        fs::rename(copy / c.file, elsewhere);
        fs::create_symlink(elsewhere, copy / c.file);

        const FaultList faults = checkContent(copy, contentCheckHooks(copy.string()));
        // Compared with `outside` instead of just expected, so a link that stays inside must not
        // raise this fault. Other faults are not looked at here.
        EXPECT_EQ(hasFaultWith(faults, "a link that leads outside the content folder"), c.outside)
            << (faults.empty() ? "" : faults.front());
        const std::unique_ptr<World> world = buildGame(copy.string(), true);
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(refusedAtLoad(*world, "Level 2"), c.outside);
        fs::remove_all(copy);
        // A file put outside the copy is not removed along with it. In the inside case it is
        // already gone, and fs::remove accepts a path that does not exist.
        fs::remove(elsewhere);
    }
    devlog::setStderr(true);
}

namespace {
/// A 44-byte WAV whose data chunk claims 4 GB.
std::string wavClaimingFourGigabytes() {
    // The length is passed because the literal holds zero bytes: built from the pointer alone, the
    // string would end at the first one, after five characters. The last four bytes, all 0xff, are
    // the claimed size, 4294967295, which the test expects to read in the fault.
    std::string wav(
        "RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x22\x56\0\0\x44\xac\0\0\x02\0\x10\0"
        "data\xff\xff\xff\xff",
        44);
    return wav;
}
}  // namespace

// A broken clip must give exactly one fault, whether the whole folder is checked or just that
// file.
TEST(ShippedContent, EverySoundClipIsDecodedByTheCheck) {
    struct Case {
        const char* file;
        // A std::string and not a pointer, so that contents with zero bytes are written in full.
        std::string contents;
        const char* fault;
    };
    const Case cases[] = {
        {"audio/bite.ogg", "not a sound at all", "cannot load clip"},
        {"audio/bite.ogg", "", "cannot load clip"},
        {"audio/bite.wav", wavClaimingFourGigabytes(), "a WAV chunk of 4294967295 bytes"},
        {"audio/wolfTheme.ogg", "OggS and then nothing", "cannot load clip"},
    };
    devlog::setStderr(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.fault);
        const fs::path copy = copyOfContent("clips");
        std::ofstream(copy / c.file, std::ios::binary | std::ios::trunc) << c.contents;
        const CheckHooks hooks = contentCheckHooks(copy.string());
        // Both checks run while the list is being built, before the first pass through the body.
        for (const FaultList& faults :
             {checkContent(copy, hooks), checkContentFile(copy, copy / c.file, hooks)}) {
            ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
            // Searching backwards from position 0 can match only at the very start, so this asks
            // whether the fault begins with the clip's path.
            EXPECT_EQ(faults[0].rfind(std::string(c.file) + ": ", 0), 0u) << faults[0];
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        }
        fs::remove_all(copy);
    }
    devlog::setStderr(true);
}

TEST(ShippedContent, Level1WithAByteOrderMarkPlaysAndWithABrokenNameIsRefused) {
    struct Case {
        const char* name;
        std::string from, to;
        const char* fault;  // none: the scene is clean
    };
    // The mark is put before the first brace of the file. The 0xff byte is written raw and
    // reported as 255, whereas the last case writes the six characters of a JSON escape, so its
    // NUL appears only once the text is parsed.
    const Case cases[] = {
        {"byte-order mark", "{", "\xef\xbb\xbf{", nullptr},
        {"invalid UTF-8", "\"Far Hills\"", "\"Far \xff Hills\"", "byte 255 is no UTF-8 character"},
        {"NUL", "\"Far Hills\"", "\"Far\\u0000Hills\"", "NUL"},
    };
    devlog::setStderr(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path copy = copyOfContent("names");
        replaceInFile(copy / "scenes/level1.json", c.from, c.to);
        const FaultList faults = checkContent(copy, contentCheckHooks(copy.string()));
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_FALSE(faults.empty());
            EXPECT_EQ(faults.front().rfind("scenes/level1.json:", 0), 0u) << faults.front();
            EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
        }
        const std::unique_ptr<World> world = buildGame(copy.string(), true);
        ASSERT_NE(world, nullptr);
        // The loader must agree with the checker: the scene is refused exactly when the case
        // expects a fault.
        EXPECT_EQ(refusedAtLoad(*world, "Level 1"), c.fault != nullptr);
        fs::remove_all(copy);
    }
    devlog::setStderr(true);
}

// The schemas folder is passed as a folder of its own too, and must raise no faults although its
// files are not level data.
TEST(ShippedContent, CheckingAFolderChecksItsLevelDataNotItsSchemas) {
    devlog::setStderr(false);
    const CheckHooks hooks = contentCheckHooks(kContent.string());
    for (const fs::path& folder :
         {kContent, kContent / "schemas", kContent / "scenes", kContent / "templates"}) {
        const FaultList faults = checkContentFile(kContent, folder, hooks);
        EXPECT_TRUE(faults.empty()) << folder << ": " << faults.front();
    }
    devlog::setStderr(true);
}

TEST(ShippedContent, ATextWithACharacterTheFontDoesNotCarryIsAFaultAtItsLine) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* listed;     // added to the font's list
        const char* codePoint;  // of the fault; none: the content is clean
    };
    // The first and last cases make the same edit and differ only in the list: the bytes c3 9f are
    // U+00DF, a fault until that character is added. The accented Resume passes with nothing
    // added, so not every character beyond ASCII is a fault.
    const Case cases[] = {
        {"scenes/level1.json", "Palisade guards", "Palisade Gro\xc3\x9fwache", "", "U+00DF"},
        {"cutscenes/level1_palisade.json", "The palisade is open.",
         "The palisade is open \xe2\x82\xac", "", "U+20AC"},
        {"templates/PauseMenu.json", "\"Resume\"", "\"R\xc3\xa9sum\xc3\xa9\"", "", nullptr},
        {"scenes/level1.json", "Palisade guards", "Palisade Gro\xc3\x9fwache", "\xc3\x9f", nullptr},
    };
    devlog::setStderr(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.to);
        const fs::path copy = copyOfContent("characters");
        replaceInFile(copy / c.file, c.from, c.to);
        // Appends, so the shipped list stays in force. An empty `listed` adds just a line break.
        std::ofstream(copy / kFontCharactersFile, std::ios::app) << c.listed << "\n";
        const FaultList faults = checkContent(copy, contentCheckHooks(copy.string()));
        if (c.codePoint == nullptr) {
            EXPECT_TRUE(faults.empty()) << faults.front();
        } else {
            ASSERT_EQ(faults.size(), 1u) << ::testing::PrintToString(faults);
            // The line is looked up in the edited copy by the new text, so the expectation follows
            // the scene when lines are added above it. The text must stand on a single line to be
            // found.
            const std::string at =
                std::string(c.file) + ":" + std::to_string(lineHolding(copy / c.file, c.to)) + ": ";
            EXPECT_EQ(faults[0].rfind(at, 0), 0u) << faults[0];
            EXPECT_NE(
                faults[0].find(std::string("uses ") + c.codePoint + ", which the game's font"),
                std::string::npos)
                << faults[0];
        }
        fs::remove_all(copy);
    }
    devlog::setStderr(true);
}

// The browser's font is cut down to the list: every character a key name, a number or a log line
// drawn on screen could hold must be on it.
TEST(ShippedContent, TheFontsListCarriesEveryPrintableAsciiCharacter) {
    const std::u32string carried = fontCharactersOf(kContent);
    // Both ends are included: 0x20 to 0x7E, which is 95 characters.
    for (char32_t c = U' '; c <= U'~'; ++c)
        EXPECT_NE(carried.find(c), std::u32string::npos) << static_cast<char>(c);
}

TEST(ShippedContent, EveryEnemyBackReachesDownToWhereTheBiteProbes) {
    // The bite sweeps a 0.1-unit circle (a thin ray facing left) along the animal's feet, so
    // a back that starts higher up can never be bitten.
    constexpr float kBiteProbeRadius = 0.1f;
    devlog::setStderr(false);
    const std::unique_ptr<World> world = buildGame(kContent.string(), true);
    ASSERT_NE(world, nullptr);
    FaultList faults;
    const auto content = LevelContent::open(kContent, faults);
    for (const char* name : {"Hunter", "Buffalo", "Chief", "Wolf"}) {
        SCOPED_TRACE(name);
        const TemplateRef templ = content->templates().find(name, faults).found;
        ASSERT_NE(templ, nullptr);
        SceneObject& enemy = *templ->instantiate(*world, {0, 0, 0}, 0.0f);
        std::vector<SceneObject*> backs;
        // The tag search covers the whole world, so only the enemy itself and objects below it are
        // kept.
        for (SceneObject* o : world->findAllWithTag("EnemyBack"))
            if (o == &enemy || o->isDescendantOf(enemy)) backs.push_back(o);
        ASSERT_EQ(backs.size(), 1u);
        const BoxCollider* box = backs.front()->getPart<BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The box's lower edge in world units, for an unrotated object with a positive scale. A
        // back at height 0.5 with offset 0.1, size 0.8 and scale 1 ends at 0.5 + (0.1 - 0.4) =
        // 0.2, too high for an enemy placed at 0.
        const float bottom = backs.front()->position().y +
                             (box->offset().y - box->size().y / 2) * backs.front()->lossyScale().y;
        EXPECT_LE(bottom - enemy.position().y, kBiteProbeRadius);
        world->destroy(*enemy.root());
        // Destruction is only queued until a frame ends, so without this frame the next enemy
        // would share the world with this one.
        world->runFrame(1.0f / 60.0f);
    }
    devlog::setStderr(true);
}

TEST(ShippedContent, Level1sHuntersArePlacedEachWithItsOwnPatrolAndTheGuardsWithTheirBars) {
    devlog::setStderr(false);
    const std::unique_ptr<World> world = buildGame(kContent.string(), true);
    ASSERT_TRUE(world->loadSceneNow("Level 1"));
    devlog::setStderr(true);
    struct Placed {
        const char* patrol;
        float firstEnd, secondEnd;  // where its walk's two ends lie from the placement (overrides)
        const char* bar;            // the palisade's guards show their health
    };
    // The ends are signed x distances from the patrol object. Hunter Camp West walks from 13.225
    // to its right to 4.275 to its left, 17.5 units in all, while Hunter Dozing has both ends on
    // its own spot.
    const Placed placed[] = {
        {"Hunter Dozing", 0, 0, nullptr},
        {"Hunter Valley", -8, 0, nullptr},
        {"Hunter Below The Branch", -17, 9, nullptr},
        {"Hunter Camp West", 13.225f, -4.275f, nullptr},
        {"Hunter Camp East", -12.225f, 6.775f, nullptr},
        {"Hunter Lookout", -4, 0, nullptr},
        {"Hunter Guard West", 16.75f, -9.25f, "Guard West Bar"},
        {"Hunter Guard East", -27.325f, 5.175f, "Guard East Bar"},
        {"Hunter Hilltop", 2.35f, -11.65f, nullptr},
    };
    std::vector<const SceneObject*> guards;
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.patrol);
        SceneObject* patrol = world->find(p.patrol);
        ASSERT_NE(patrol, nullptr);
        // Looked up below its own patrol, because the hunters all carry the same name.
        SceneObject* hunter = patrol->findChild("Hunter");
        ASSERT_NE(hunter, nullptr);
        const auto* movement = hunter->getScript<EnemyMovement>();
        ASSERT_NE(movement, nullptr);
        ASSERT_EQ(movement->patrolPoints.size(), 2u);
        // Compares the objects themselves, since every patrol has points of these names and a
        // reference could resolve to a neighbour's.
        EXPECT_EQ(movement->patrolPoints[0].get(), patrol->findChild("Patrol Point A"));
        EXPECT_EQ(movement->patrolPoints[1].get(), patrol->findChild("Patrol Point B"));
        EXPECT_FLOAT_EQ(movement->patrolPoints[0].get()->position().x,
                        patrol->position().x + p.firstEnd);
        EXPECT_FLOAT_EQ(movement->patrolPoints[1].get()->position().x,
                        patrol->position().x + p.secondEnd);
        if (p.bar == nullptr) continue;
        guards.push_back(hunter);
        const auto* bar = world->find(p.bar)->getScript<ControlHealthBar>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->enemyHealth.get(), hunter->getScript<EnemyHealth>());
    }
    // The palisade waits for exactly its guards.
    const auto* gate = world->find("Palisade Watch")->getScript<ActivateCinematic>();
    ASSERT_NE(gate, nullptr);
    std::vector<const SceneObject*> waitsFor;
    for (const auto& enemy : gate->everyEnemy) waitsFor.push_back(enemy.get());
    // Vector equality covers number and order as well, so the gate must list the guards in the
    // order of the table above, with nobody else.
    EXPECT_EQ(waitsFor, guards);
}
