/*
 * Registers the physics part readers, the three script kinds and the "testBox" reader that level
 * test files name. LevelTest::SetUp calls it before each test, so it has to stand being run
 * repeatedly in one process.
 */
#include "tests/level/LevelTestKinds.hpp"

#include "platform/PartReaders.hpp"
#include "platform/SceneObject.hpp"
#include "platform/physics/PhysicsReaders.hpp"

void registerLevelTestKinds() {
    registerPhysicsPartReaders();
    kindOf<TestTarget>();
    kindOf<EveryField>();
    kindOf<Breeder>();
    PartReaders::add(
        "testBox", [](SceneObject& object, const nlohmann::json& value, FieldReader& reader) {
            Vec2 size{1, 1};
            // Tested first because at() throws on a missing key. The part is added only after each
            // check, so a refused box leaves none behind.
            if (!value.is_object() || !value.contains("size")) {
                reader.fault("not a box (expected {\"size\": [w, h]})");
                return;
            }
            FieldCodec<Vec2>::read(value.at("size"), size, reader);
            if (size.x < 0.0f || size.y < 0.0f) {
                reader.fault("a negative size (expected a width and height of 0 or more)");
                return;
            }
            object.addPart<TestBox>()->size = size;
        });
}
