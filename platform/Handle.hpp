#pragma once
// Handles that resolve to null once their target is gone. Every scene object and every part or
// script attached to one is `Tracked`: it owns a slot in one table, and the slot's generation
// counter moves on when the target dies, so a stale handle can never reach a reused address.

#include <cstdint>
#include <limits>
#include <vector>

class Tracked;

namespace handle_detail {
struct Slot {
    Tracked* target = nullptr;
    std::uint32_t generation = 0;
};
// One table for the program: there is one thread, and a handle must stay meaningful across
// scene loads (survivors keep handles to each other).
inline std::vector<Slot> slots;
inline std::vector<std::uint32_t> freeSlots;
}  // namespace handle_detail

class Tracked {
public:
    Tracked();
    virtual ~Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;

    [[nodiscard]] std::uint32_t handleSlot() const { return slot_; }
    [[nodiscard]] std::uint32_t handleGeneration() const { return generation_; }

    /// Makes every handle to this object resolve to null from now on. The World calls it just
    /// before tearing an object down; the destructor calls it otherwise.
    void releaseHandles();

private:
    std::uint32_t slot_;
    std::uint32_t generation_;
    bool released_ = false;
};

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target)  // NOLINT(google-explicit-constructor): a pointer is a handle's natural source
    {
        if (target != nullptr) {
            slot_ = target->handleSlot();
            generation_ = target->handleGeneration();
        }
    }

    /// The target, or null once it has been destroyed (or if the handle was never set).
    [[nodiscard]] T* get() const {
        if (slot_ >= handle_detail::slots.size()) return nullptr;
        const handle_detail::Slot& s = handle_detail::slots[slot_];
        return s.generation == generation_ ? static_cast<T*>(s.target) : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
    /// True if the handle was never given a target (as opposed to one that has died).
    [[nodiscard]] bool unset() const { return slot_ == kNone; }

    template <class U>
    Handle<U> as() const {
        Handle<U> h;
        h.slot_ = slot_;
        h.generation_ = generation_;
        return h;
    }

private:
    template <class U>
    friend class Handle;
    static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
    std::uint32_t slot_ = kNone;
    std::uint32_t generation_ = 0;
};
