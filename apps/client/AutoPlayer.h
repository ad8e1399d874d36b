#pragma once
// The stand-in player of a headless run: it answers the title's questions the way a
// new player would, through the screens' own buttons: a tap to skip each logo, guest
// sign-in, the first open server, every terms agreement and a generated name; in the game,
// the main tutorial's taps and drags and "Later" on the review prompt; after it, merging,
// equipping, making and opening slots. Message boxes stay open: a failure must show as one.
namespace AutoPlayer {

void Install();

}  // namespace AutoPlayer
