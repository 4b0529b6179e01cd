/*
 * Switches the animal between hidden and free. The key or a call to Hiding first looks for a bush,
 * then the hiding flag picks Hide or StopHiding. Hide turns off the bite, the movement and the
 * animal's own colliders and freezes its body, through handles gathered in onCreate; StopHiding
 * reverses this. lastCollider goes off later, at the end of a timed sequence that Hide starts, and
 * comes back on in StopHiding.
 */
#include "player/HideBush.hpp"

#include "platform/Engine.hpp"
#include "platform/FieldCodec.hpp"
#include "player/PlayerMovement.hpp"

void HideBush::describe(KindBuilder<HideBush>& k) {
    k.field("isBush", &HideBush::isBush)
        .field("detectionRadius", &HideBush::detectionRadius)
        .field("lastCollider", &HideBush::lastCollider)
        .field("timeToDisableLastCollider", &HideBush::timeToDisableLastCollider)
        .field("hiddenColor", &HideBush::hiddenColor)
        .field("OnHide", &HideBush::OnHide)
        .method("Hiding", &HideBush::Hiding)
        .method("Hide", &HideBush::Hide)
        .method("StopHiding", &HideBush::StopHiding);
}

void HideBush::onCreate() {
    spriteRenderer = object().getPart<SpriteRenderer>();
    playerMovement = object().getScript<PlayerMovement>();
    anim = object().getPart<Animator>();
    rig = object().getPart<Rigidbody>();
    boxCol = object().getPart<BoxCollider>();
    circleCol = object().getPart<CircleCollider>();
    // The bite comes with the enemies; until an "Attack" kind exists this stays empty.
    if (const ScriptKind* attack = ScriptKinds::find("Attack"))
        playerAttack = object().getScript(*attack);
}

void HideBush::onFrame() {
    if (const Input* input = world().module<Input>(); input != nullptr && input->getKeyDown("F"))
        Hiding();
}

void HideBush::Hiding() {
    Physics* physics = world().module<Physics>();
    if (physics == nullptr) return;
    // This test guards coming out as well as going in: with no bush in range a hidden animal stays
    // hidden.
    if (physics->overlapCircleAll(object().position().xy(), detectionRadius, isBush).empty())
        return;
    if (hiding)
        StopHiding();
    else
        Hide();
}

void HideBush::Hide() {
    setBiteAndMovement(false);
    if (SpriteRenderer* sprite = spriteRenderer.get()) sprite->color = hiddenColor;
    if (Animator* a = anim.get()) a->setBool("Hiding", true);
    if (Rigidbody* body = rig.get()) {
        body->setVelocity({0.0f, 0.0f});
        // Gravity does not move a kinematic body, so the animal stays in place while its colliders
        // are off; a dynamic one would drop through the ground. The velocity is cleared too, since
        // a kinematic body would keep drifting with it.
        body->setBodyType(BodyType::Kinematic);
    }
    if (BoxCollider* box = boxCol.get()) box->setEnabled(false);
    if (CircleCollider* circle = circleCol.get()) circle->setEnabled(false);
    startSequence(disableLastCollider());
    hiding = true;
}

TimedSequence HideBush::disableLastCollider() {
    if (!OnHide.empty()) {
        OnHide.invoke();
        // Emptied once invoked, so later hides skip the event.
        OnHide = EventList{};
    }
    co_await waitSeconds(timeToDisableLastCollider);
    if (BoxCollider* last = lastCollider.get()) last->setEnabled(false);
}

void HideBush::StopHiding() {
    setBiteAndMovement(true);
    // The colour multiplies the picture, so white shows it untinted.
    if (SpriteRenderer* sprite = spriteRenderer.get()) sprite->color = Rgba{1, 1, 1, 1};
    if (Animator* a = anim.get()) a->setBool("Hiding", false);
    if (Rigidbody* body = rig.get()) body->setBodyType(BodyType::Dynamic);
    if (BoxCollider* box = boxCol.get()) box->setEnabled(true);
    if (CircleCollider* circle = circleCol.get()) circle->setEnabled(true);
    if (BoxCollider* last = lastCollider.get()) last->setEnabled(true);
    hiding = false;
}

void HideBush::setBiteAndMovement(bool enabled) {
    if (Script* attack = playerAttack.get()) attack->setEnabled(enabled);
    if (PlayerMovement* movement = playerMovement.get()) movement->setEnabled(enabled);
}
