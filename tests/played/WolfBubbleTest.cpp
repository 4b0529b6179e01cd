// The wolf's bubble at its last hit points tells the player how many bites are left: it comes
// up when the wolf has two, and the count it names is the count the wolf has.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "enemies/EnemyHealth.hpp"
#include "platform/render/RenderParts.hpp"
#include "tests/support/ShippedLevel.hpp"

namespace {
/// The number a "… more bite(s)." line names, or 0 if it names none.
int bitesNamed(const std::string& text) {
    constexpr std::array<const char*, 5> kWords = {"One", "Two", "Three", "Four", "Five"};
    for (std::size_t i = 0; i < kWords.size(); ++i)
        if (text.find(std::string(kWords[i]) + " more bite") != std::string::npos)
            return static_cast<int>(i) + 1;
    return 0;
}

const TextRenderer* bubbleText(const support::ShippedLevel& level) {
    const SceneObject* bubble = level.world().find("Dialog Bubble");
    return bubble == nullptr ? nullptr : bubble->getPart<TextRenderer>();
}
}  // namespace

TEST(WolfBubble, NamesTheBitesTheWolfHasLeft) {
    support::ShippedLevel level("Level 5");
    level.seconds(2.0f);
    auto& wolf = level.script<EnemyHealth>("Wolf");
    while (wolf.getCurrentHealth() > 2) {
        EXPECT_EQ(bubbleText(level), nullptr) << "at " << wolf.getCurrentHealth() << " hit points";
        wolf.ReceiveDamage();
        level.frames(2);
    }
    const TextRenderer* text = bubbleText(level);
    ASSERT_NE(text, nullptr) << "no bubble at " << wolf.getCurrentHealth() << " hit points";
    EXPECT_EQ(bitesNamed(text->text), wolf.getCurrentHealth()) << text->text;
}
