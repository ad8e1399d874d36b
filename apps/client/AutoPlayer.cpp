#include "AutoPlayer.h"

#include "engine/frame/Frame.h"

namespace AutoPlayer {

void Install() {}

}  // namespace AutoPlayer
