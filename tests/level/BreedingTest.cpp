// A template that places a copy of itself every frame fills the world up to its bound of live
// objects and goes on trying: the game runs on, and the log says so once a frame with the count
// instead of once for every copy refused.
#include <string>

#include "platform/level/TemplateLibrary.hpp"
#include "tests/level/LevelFixture.hpp"

namespace {
constexpr int kFrames = 600;
// The world starts this close to its bound, so the breeders meet it within a few frames, about
// as many of them as there is room left.
constexpr std::size_t kRoomLeft = 200;

bool isRefusal(const std::string& line) {
    return line.find("(expected fewer live objects)") != std::string::npos;
}
}  // namespace

TEST_F(LevelTest, ABreedingTemplateAtTheBoundRunsOnAndLogsItsRefusalOnceAFrame) {
    for (std::size_t i = 0; i < World::kMaxLiveObjects - kRoomLeft; ++i)
        world.createObject("Bystander");
    FaultList faults;
    const TemplateLibrary::Lookup breeder = content->context().templates->find("Breeder", faults);
    ASSERT_NE(breeder.found, nullptr) << ::testing::PrintToString(faults);
    ASSERT_NE(breeder.found->instantiate(world, {}, 0.0f), nullptr);

    const devlog::Capture log;
    long refusedInAll = 0;
    for (int frame = 1; frame <= kFrames; ++frame) {
        const long refusedBefore = Breeder::refusedCopies;
        const std::size_t linesBefore = log.lines().size();
        world.runFrame(1.0f / 60.0f);
        devlog::endFrame();  // as the run modes do
        const long refused = Breeder::refusedCopies - refusedBefore;
        refusedInAll += refused;

        std::vector<std::string> refusals;
        for (std::size_t i = linesBefore; i < log.lines().size(); ++i)
            if (isRefusal(log.lines()[i])) refusals.push_back(log.lines()[i]);
        ASSERT_EQ(refusals.size(), refused > 0 ? 1u : 0u) << "frame " << frame;
        if (refused == 0) continue;
        const std::string& line = refusals.front();
        EXPECT_EQ(line.rfind("templates/Breeder.json:3: objects: refused: 1 more objects would "
                             "pass 100000 live objects, 100000 now",
                             0),
                  0u)
            << line;
        const std::string count =
            refused == 1 ? "objects)" : " (" + std::to_string(refused) + " times this frame)";
        EXPECT_TRUE(line.ends_with(count)) << "frame " << frame << ": " << line;
    }
    // Every breeder tried again each frame once the world was full.
    EXPECT_GT(refusedInAll, static_cast<long>((kFrames - 10) * kRoomLeft));
    EXPECT_EQ(world.liveObjects(), World::kMaxLiveObjects) << "room was left unused";
}
