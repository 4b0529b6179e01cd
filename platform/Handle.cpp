/*
 * Gives each live object a slot in the shared table and recycles the slot on release.
 */
#include "platform/Handle.hpp"

using handle_detail::freeSlots;
using handle_detail::slots;

Tracked::Tracked() {
    if (freeSlots.empty()) {
        slot_ = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    } else {
        slot_ = freeSlots.back();
        freeSlots.pop_back();
    }
    slots[slot_].target = this;
    generation_ = slots[slot_].generation;
}

Tracked::~Tracked() { releaseHandles(); }

void Tracked::releaseHandles() {
    if (released_) return;
    released_ = true;
    slots[slot_].target = nullptr;
    // A handle taken at generation 0 stops matching once this reads 1, even after the slot is
    // reused.
    ++slots[slot_].generation;
    freeSlots.push_back(slot_);
}
