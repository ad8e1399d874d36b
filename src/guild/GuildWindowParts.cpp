/*
 * Each helper looks up its manager or bound part at the moment of the call and does nothing when
 * there is none, so callers need no null checks of their own.
 */
#include "guild/GuildWindowParts.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_SimpleMsg.h"

namespace guild_ui {

void Play(SoundManager::ESFX sfx) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(sfx);
}

void PlayBtnCommon() {
    Play(SoundManager::ESFX::BtnCommon);
}

void SetActive(const engine::Ref<engine::SceneObject>& part, bool on) {
    if (auto* p = part.Get()) p->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& part, const std::string& text) {
    if (auto* p = part.Get()) p->SetText(text);
}

// The key is turned into text after the UIManager is found.
void Toast(int32_t key) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowSimpleErrorMsg(TableManager::GetString(key), UIPanel_SimpleMsg::ShowPosition::Middle);
}

}  // namespace guild_ui
