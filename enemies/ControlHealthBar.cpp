/*
 * Copies an enemy's hit points to a HealthBar: the maximum once on the first frame, the current
 * count on each later update. Either handle may be empty, and then that step is skipped.
 */
#include "enemies/ControlHealthBar.hpp"

#include "enemies/EnemyHealth.hpp"
#include "platform/FieldCodec.hpp"
#include "player/HealthBar.hpp"

void ControlHealthBar::describe(KindBuilder<ControlHealthBar>& k) {
    k.field("barScript", &ControlHealthBar::barScript)
        .field("enemyHealth", &ControlHealthBar::enemyHealth);
}

void ControlHealthBar::onFirstFrame() {
    HealthBar* bar = barScript.get();
    const EnemyHealth* enemy = enemyHealth.get();
    // Reads the authored initialHealth, since currentHealth stays 0 until EnemyHealth's own first
    // frame.
    if (bar != nullptr && enemy != nullptr) bar->SetMaxHealth(enemy->initialHealth);
}

void ControlHealthBar::onFrame() {
    // Once the enemy's object is gone the bar keeps the last count it showed.
    HealthBar* bar = barScript.get();
    const EnemyHealth* enemy = enemyHealth.get();
    if (bar != nullptr && enemy != nullptr) bar->SetHealth(enemy->getCurrentHealth());
}
