#pragma once
// Everything a gameplay script may use of the engine, in one include: the core, physics,
// animation, rendering, camera, input, interface, audio and cutscenes.

#include "platform/World.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/FollowCamera.hpp"
#include "platform/cutscene/CutscenePlayer.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/RenderParts.hpp"
#include "platform/ui/Widgets.hpp"
