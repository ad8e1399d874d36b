#pragma once
// The guild list of a player without a guild: the guilds applied to above a random
// selection or a search result, one pooled row each, the own guild exp, the refresh with
// its cool-down, and the ways to the search and creation windows and to a guild's window.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class GuildData;
class GuildInfo;

// One guild of the list.
class UICom_Guild_List_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_List_Item";

    void InIt(std::shared_ptr<GuildInfo> guild, std::function<void(std::shared_ptr<GuildInfo>)> onClick);
    void Refresh();
    void OnBtn_Click();

    engine::Ref<engine::Image> _imgAmblum;
    engine::Ref<engine::Text> _textLv, _textName, _textMasterName, _textguildMemberNumber, _textguildState;
    engine::Color _NormalColor = engine::Color::white();
    engine::Color _MaxColor{1, 0.25f, 0.25f, 1};
    std::shared_ptr<GuildInfo> _guildinfo;
    std::function<void(std::shared_ptr<GuildInfo>)> _onBtnClick;

protected:
    void Awake() override;
};

class UIPanel_Guild_List : public UIPanel_Base {
public:
    static constexpr float kRowHeight = 124;

    bool HideByBackButton() override;
    void InIt();
    void RefreshPlayerExp();
    void RefreshItems();
    void ClearList();
    void GetDetailCheck(int32_t guildId);
    void RemoveGuildItem(int32_t guildId);
    void RefreshGuildList();
    void InItGuildList();
    void OnBtnClickGuild(std::shared_ptr<GuildInfo> guild);
    void OnBtn_FindGuild();
    void OnBtn_Refresh();
    void OnBtn_MakeGuild();
    void OnBtnClose(bool isSound);
    void PIsGetRequestJoing(bool value) { Isgetrequestjoing = value; }
    bool PIsGetRequestJoing() const { return Isgetrequestjoing; }
    // The rows shown now, in their order on screen.
    std::vector<UICom_Guild_List_Item*> ShownRows() const;

    engine::Ref<engine::RectTransform> _rtItemParent;
    std::vector<engine::Ref<UICom_Guild_List_Item>> _items;
    engine::Ref<engine::SceneObject> _gbjInformBtn, _gbjHaveExpText;
    engine::Ref<engine::Text> _textHaveExp;
    engine::Ref<engine::SceneObject> _gbjBtnRefresh, _gbjBtnRefresh_CoolDown;
    engine::Ref<engine::Text> _textRefreshCoolDown;
    engine::Ref<engine::SceneObject> _gbjIsEmptyText;
    std::string findstring;
    GuildData* _guildData = nullptr;
    bool Isgetrequestjoing = false;
    int32_t _RefreshCoolDownCount = 0;

protected:
    void Awake() override;

private:
    engine::Routine CoInIt();
    engine::Routine CoRefreshCoolDown();
    void StartRefreshCoolDown();
    void AddRow(const std::shared_ptr<GuildInfo>& guild);
    void Layout();
    void HideSelf();
};
