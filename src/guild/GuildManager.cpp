#include "guild/GuildManager.h"

#include "engine/base/World.h"
#include "guild/GuildData.h"
#include "state/GameData.h"
#include "ui/UIManager.h"

namespace {
bool& Initialized() {
    static engine::world::Resettable<bool> initialized("GuildManager");
    return initialized.Get();
}

int32_t& DirtyPlayerGuildId() {
    static int32_t id = 0;
    static const bool registered = [] {
        engine::world::RegisterReset("guild.GuildManager", [] { id = 0; });
        return true;
    }();
    (void)registered;
    return id;
}

}  // namespace

void GuildManager::Initialize() {
    Initialized() = true;
}

bool GuildManager::pIsInitialized() {
    return Initialized();
}

void GuildManager::ForceGuildRefresh() {}

void GuildManager::Guild_Open(bool /*forcerefresh*/, bool DeActivePanels) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (DeActivePanels)
        for (auto type : {EUIPanelType::Guild_List, EUIPanelType::Guild_MakeGuild,
                          EUIPanelType::Guild_FindGuild, EUIPanelType::Guild_Main})
            ui->HidePanel(type, true);
    const bool inGuild = GameData::Instance().pGuildData().pPlayerGuildId() >= 1;
    ui->ShowPanel(inGuild ? EUIPanelType::Guild_Main : EUIPanelType::Guild_List);
}

int32_t GuildManager::pDirtyPlayerGuildID() {
    return DirtyPlayerGuildId();
}

void GuildManager::pDirtyPlayerGuildID(int32_t id) {
    DirtyPlayerGuildId() = id;
}
