#pragma once
// Keeps exactly one manager alive across scene loads: the first one stays, and a copy that
// arrives with a later load of its scene removes itself as it is created.

#include "platform/World.hpp"

class ManagerDonDestroy : public Script {
  public:
    static constexpr std::string_view kindName = "ManagerDonDestroy";

    /// The surviving instance, shared by the whole program. Empty at start; it goes empty again
    /// when that instance's object dies, so the next manager created takes the place.
    static Handle<ManagerDonDestroy> managerDon;

    void onCreate() override;
};
