#pragma once
// The base of the main guild window's tabs and its introduction part: the guild shown, and
// the player's relation to it.
#include <memory>

#include "engine/scene/SceneObject.h"
#include "guild/GuildManager.h"

class GuildData;
class GuildInfo;

class UICom_Guild_Main_Item : public engine::Component {
public:
    // Stores the guild, then the part's own start.
    void InIt(std::shared_ptr<GuildInfo> guild) {
        _guildinfo = std::move(guild);
        InIt();
    }
    virtual void InIt() {}
    virtual void Refresh(GuildManager::RefreshType) {}

    bool GetIfJoined() const;
    bool GetIfApply() const;
    bool GetIfMaster() const;
    bool GetIfSubMaster() const;

    engine::Ref<engine::SceneObject> _gbj;
    std::shared_ptr<GuildInfo> _guildinfo;
    GuildData* _guildData = nullptr;

protected:
    void Awake() override;
};

// The player's relation to a guild, shared by the window and its parts.
namespace guild_relation {
bool Joined(const GuildInfo* guild);
bool Applied(const GuildInfo* guild);
bool Master(const GuildInfo* guild);
bool SubMaster(const GuildInfo* guild);
}  // namespace guild_relation
