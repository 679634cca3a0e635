// Level objects: their animation in every tick and the firing of traps.
#include "audio/audio.h"
#include "sim/sim.h"

namespace sim {

namespace {
int32_t frameCount(const level::ObjectType& type) {
  return type.bitmap ? type.bitmap->frames : 0;
}
}  // namespace

void animateObject(level::LevelObject& object) {
  if (!object.type || object.frame == object.type->idleFrame) return;
  const int32_t n = frameCount(*object.type);
  if (n <= 0) return;  // no picture, nothing to animate
  object.frame = (object.frame + 1) % n;
}

bool fireTrap(level::LevelObject& object) {
  if (!object.type || object.frame != object.type->idleFrame) return false;  // busy
  // Numbers of 19 or more are never looked up; 0 names no effect and plays nothing.
  if (object.type->soundEffect < audio::kSoundCount) audio::playSound(object.type->soundEffect);
  const int32_t n = frameCount(*object.type);
  if (n > 0) object.frame = (object.frame + 1) % n;
  return true;
}

}  // namespace sim
