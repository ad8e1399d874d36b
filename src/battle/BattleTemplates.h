#pragma once
// The battle's own templates: the floating-text kinds with their glyph sprites and the
// character shadow. Registered once; registrations survive world resets.
class BattleTemplates {
public:
    BattleTemplates() = delete;
    static constexpr const char* kShadowPath = "Objects/Common/Shadow";
    static constexpr const char* kTextAtlas = "Atlas/InGameTexts";
    static void Register();
};
