#pragma once
// The one flow of every rewarded-video button: its cool-down, a ready video, the confirm
// box, the server's permit, the video, then the reward request. A mode window builds its
// button's flow with one of the makers below and runs it from the button's click.
#include <cstdint>
#include <functional>
#include <string>

struct RewardVideoButton {
    int32_t adType = 0;
    // Seconds the button still cools down; none for a button without one.
    std::function<double()> coolDown;
    std::string confirmText;
    // Sends the reward request; its answer tells whether the reward was granted.
    std::function<void(std::function<void(bool granted)>)> reward;
    // After a granted reward; may be empty.
    std::function<void()> afterGranted;
};

void RunRewardVideoFlow(const RewardVideoButton& button);

// The obsidian a video gives now: g(101671) + account level x g(101666), at most g(101670).
int64_t ObsidianVideoAmount();

RewardVideoButton MineTicketVideo(std::function<void()> refreshWindow);
RewardVideoButton ObsidianVideo();
RewardVideoButton MazeTicketVideo(std::function<void()> refreshTickets);
RewardVideoButton InfinityTicketVideo(std::function<void()> redrawCounts);
// The maze shop's relic stones: g(101668) a video, g(101669) videos a day.
RewardVideoButton RelicStoneVideo();
