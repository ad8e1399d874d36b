#pragma once
// The client's two scenes: the title "1_Logo" and the game "2_Game". Each builds its
// screen UI and its scene root; the application object and what hangs on it survive.
namespace Scenes {

// Registers both builders and the scene switch's clean-up of pools and music. Idempotent.
void Register();

}  // namespace Scenes
