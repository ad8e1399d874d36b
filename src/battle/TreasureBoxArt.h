#pragma once
// Our own templates of the treasure boxes and the gold-box jackpot effects: plain
// coloured shapes. The effects return to the resource pool by themselves.
class TreasureBoxArt {
public:
    TreasureBoxArt() = delete;
    // Registers the templates not yet registered.
    static void Register();
    // The banner's own animation state, which a jackpot restarts.
    static constexpr const char* kBannerState = "Show";
    static constexpr float kEffectSeconds = 2.0f;
};
