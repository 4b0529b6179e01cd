// Ground and ledges in the shipped scenes drawn as terrain: the drawn piece is exactly the
// solid one, and a scene keeps to one look.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/registration/GameSetup.hpp"
#include "platform/Log.hpp"
#include "platform/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/RenderParts.hpp"
#include "tests/support/DemoRun.hpp"

TEST(ShippedTerrain, EveryPieceIsTheSizeOfItsColliderInOneLookPerScene) {
    devlog::setStderr(false);
    const std::unique_ptr<World> game = buildGame(support::shippedContent(), true);
    ASSERT_NE(game, nullptr);
    int pieces = 0;
    for (const std::string& scene : game->scenes().names()) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(game->loadSceneNow(scene));
        std::set<std::string> looks;
        for (SceneObject* o : game->allObjects()) {
            const auto* terrain = o->getPart<TerrainRenderer>();
            if (terrain == nullptr) continue;
            ++pieces;
            looks.insert(terrain->style);
            const auto* box = o->getPart<BoxCollider>();
            ASSERT_NE(box, nullptr) << o->name() << ": terrain with nothing solid under it";
            EXPECT_EQ(box->size(), terrain->size) << o->name();
            EXPECT_EQ(box->offset(), (Vec2{0, 0})) << o->name();
        }
        EXPECT_LE(looks.size(), 1u);
    }
    devlog::setStderr(true);
    // The trial room's ground at least.
    EXPECT_GT(pieces, 0);
}
