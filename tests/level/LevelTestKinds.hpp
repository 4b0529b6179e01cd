#pragma once
// Script kinds and a part that exist only for the level data tests: one field of every kind the
// loader reads, methods of every argument kind, and a sized part with its own reader.

#include <string>
#include <vector>

#include "platform/Component.hpp"
#include "platform/EventList.hpp"
#include "platform/FieldCodec.hpp"
#include "platform/Script.hpp"
#include "platform/Template.hpp"
#include "platform/World.hpp"
#include "platform/level/AssetPath.hpp"

class TestTarget : public Script {
  public:
    static constexpr std::string_view kindName = "TestTarget";
    static void describe(KindBuilder<TestTarget>& k) {
        k.field("hits", &TestTarget::hits);
        k.method("Ping", &TestTarget::Ping);
        k.method("AddHits", &TestTarget::AddHits);
        k.method("SetSpeed", &TestTarget::SetSpeed);
        k.method("SetLabel", &TestTarget::SetLabel);
        k.method("SetFlag", &TestTarget::SetFlag);
        k.method("Follow", &TestTarget::Follow);
    }
    int hits = 0;
    float speed = 0.0f;
    std::string label;
    bool flag = false;
    SceneObject* followed = nullptr;
    void Ping() { ++hits; }
    void AddHits(int n) { hits += n; }
    void SetSpeed(float s) { speed = s; }
    void SetLabel(std::string s) { label = std::move(s); }
    void SetFlag(bool f) { flag = f; }
    void Follow(SceneObject* o) { followed = o; }
};

class TestBox : public Part {
  public:
    Vec2 size{1, 1};
};

class EveryField : public Script {
  public:
    static constexpr std::string_view kindName = "EveryField";
    static void describe(KindBuilder<EveryField>& k) {
        k.field("speed", &EveryField::speed);
        k.field("count", &EveryField::count);
        k.field("flag", &EveryField::flag);
        k.field("label", &EveryField::label);
        k.field("offset", &EveryField::offset);
        k.field("point", &EveryField::point);
        k.field("tint", &EveryField::tint);
        k.field("mask", &EveryField::mask);
        k.field("weights", &EveryField::weights);
        k.field("names", &EveryField::names);
        k.field("other", &EveryField::other);
        k.field("targets", &EveryField::targets);
        k.field("partner", &EveryField::partner);
        k.field("anyScript", &EveryField::anyScript);
        k.field("scriptList", &EveryField::scriptList);
        k.field("box", &EveryField::box);
        k.field("spawn", &EveryField::spawn);
        k.field("onHit", &EveryField::onHit);
        k.field("picture", &EveryField::picture);
    }
    float speed = 0.0f;
    int count = 0;
    bool flag = false;
    std::string label;
    Vec2 offset;
    Vec3 point;
    Rgba tint;
    LayerMask mask;
    std::vector<float> weights;
    std::vector<std::string> names;
    Handle<SceneObject> other;
    std::vector<Handle<SceneObject>> targets;
    Handle<TestTarget> partner;
    Handle<Script> anyScript;
    std::vector<Handle<Script>> scriptList;
    Handle<TestBox> box;
    TemplateRef spawn;
    EventList onHit;
    AssetPath picture;

    // What the creation step could see: the whole scene exists and every field is applied.
    bool createdWithPartner = false;
    bool createdFoundFloor = false;
    static inline int creations = 0;
    void onCreate() override {
        ++creations;
        createdWithPartner = partner.get() != nullptr;
        createdFoundFloor = world().find("Floor") != nullptr;
    }
};

/// Places one copy of `offspring` where it stands, every frame. Given its own template it
/// breeds, doubling each frame until the world holds as many objects as it may.
class Breeder : public Script {
  public:
    static constexpr std::string_view kindName = "Breeder";
    static void describe(KindBuilder<Breeder>& k) { k.field("offspring", &Breeder::offspring); }
    TemplateRef offspring;

    static inline long refusedCopies = 0;  // in all, since the program started
    void onFrame() override {
        if (offspring && offspring->instantiate(world(), object().position(), 0.0f) == nullptr)
            ++refusedCopies;
    }
};

/// Registers the kinds and the "testBox" part reader ({"size": [w, h]}, no negative size).
void registerLevelTestKinds();
