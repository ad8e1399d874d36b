#pragma once
// The projectile effects as templates: one for every effect path the bundled projectile
// rows name, and the bobbing orb of projectile 110003 with its two transforms.
// Registered once; registrations survive world resets.
class ProjectileArt {
public:
    ProjectileArt() = delete;
    static constexpr const char* kArrow = "Effects/Projectile/Arrow";
    static constexpr const char* kFireBolt = "Effects/Projectile/FireBolt";
    static constexpr const char* kOrb_110003 = "Effects/Projectile/Projectile_110003";

    // Idempotent: paths already registered are left alone.
    static void Register();
};
