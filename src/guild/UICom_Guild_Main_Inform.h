/*
 * Declares three parts of the guild window that share the base UICom_Guild_Main_Item. The base's
 * InIt(guild) stores the guild in _guildinfo and then calls the virtual InIt(), so a part's own
 * start can already read it. Refresh is then called with the kind of data to redraw. The widgets
 * are held as engine::Ref handles, next to the plain fields that keep the state of an edit.
 */
#pragma once
// The main guild window's information tab (join type with the officers' option editor, the
// log, the chest summary), its introduction and notice part, and the contents tab.
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "guild/GuildInfo.h"
#include "guild/UICom_Guild_Main_Item.h"

namespace engine {
// Forward declarations are enough while these types are only named inside engine::Ref here; a
// source that calls their members must include the full headers.
class Image;
class InputField;
class Slider;
class RectTransform;
class Text;
}  // namespace engine

class UICom_Guild_ChestInform;

class UICom_Guild_Main_Inform : public UICom_Guild_Main_Item {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_Main_Inform";
    static constexpr const char* kLogTemplatePath = "UIs/Game/Guild/Guild_Log_Line";
    static constexpr float kLogHeight = 64;

    struct GuildLog {
        engine::Ref<engine::SceneObject> gbj;
        // Both texts start as empty handles, and loginfo starts at -1, which is no valid place in
        // a log.
        engine::Ref<engine::Text> textLog, textTime;
        // The entry's place in the guild's log: the log is read anew wholesale, so no pointer.
        int32_t loginfo = -1;
    };

    void Refresh(GuildManager::RefreshType type) override;
    void RefreshOptionsCheck();
    void RefreshLog();
    void RefreshChest();
    void OnBtnChangeOptions();
    void OnBtnToggleIsPrivate();
    void OnBtnToggleIsAutoJoin();
    void OnBtnConformOptions();
    void OnBtnChestInform();
    // The log lines shown, oldest first.
    std::vector<const GuildLog*> ShownLogs() const;

    engine::Ref<engine::Text> _textIsPrivate, _textIsAutoJoin;
    engine::Ref<engine::SceneObject> _gbjIsPrivateText, _gbjIsAutoJoinText;
    engine::Ref<engine::RectTransform> _rtGbjLogParent;
    engine::Ref<engine::Text> _textChestLv, _textChestExp, _textChestLeftTime;
    engine::Ref<engine::SceneObject> _gbjChestExpTex, _gbjExpDim;
    engine::Ref<engine::Slider> _sliderChestExpFill;
    engine::Ref<engine::SceneObject> _gbjChangeOptionsBtn, _gbjConformOptionsBtn, _gbjIsPrivateToggleBtn,
        _gbjIsAutoJoinToggleBtn, _gbjIsAutoJoinToggleBtn_Deactive, _gbjIsPrivateToggleCheck,
        _gbjIsAutoJoinToggleCheck;
    engine::Ref<UICom_Guild_ChestInform> _ChestInform;
    bool _TmpIsChangeOption = false, _TmpIsPrivate = false, _TmpIsAutoJoin = false;
    // The lines are held by value, so a pointer to one of them does not outlive growth of this
    // vector.
    std::vector<GuildLog> _gbjLogs;

protected:
    // Replaces the base's Awake, which runs for this class only if it is called by name.
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine CoChestTimer();
    engine::Routine CoLogTimer();
    void DrawLogTime(const GuildLog& line) const;
};

class UICom_Guild_Main_Introduce : public UICom_Guild_Main_Item {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_Main_Introduce";
    // The editor's bound: the server's, so an honest edit is never refused.
    static constexpr int32_t kMaxUnits = 200;

    // This declaration hides the base's InIt(guild) from callers that hold this type. Called
    // through a UICom_Guild_Main_Item, InIt(guild) stores the guild and lands here.
    void InIt() override;
    void Refresh(GuildManager::RefreshType type) override;
    void OnBtnGuildIntroduce();
    void OnBtnGuildNotice();
    void OnChangeName();
    void OnBtnModifyGuildInform();
    void OnBtnCancelGuildInform();
    void OnBtnConformGuildInform();
    bool IsEditing() const;

    engine::Ref<engine::Image> _imgGuildInformBtn, _imgGuildNoticeBtn;
    // Channels run from 0 to 1: the on colour is a clear blue, the off colour nearly grey.
    engine::Color _clrGuildBtnOn{0.2f, 0.3f, 0.55f, 1};
    engine::Color _clrGuildBtnOff{0.18f, 0.18f, 0.22f, 1};
    engine::Ref<engine::Text> _textGuildIntroduceBtn, _textGuildNoticeBtn;
    engine::Ref<engine::SceneObject> _gbjGuildNoticeBtn;
    engine::Ref<engine::Text> _textGuildIntroduce, _textGuildNotice;
    engine::Ref<engine::SceneObject> _gbjGuildIntroduce, _gbjGuildNotice;
    engine::Ref<engine::SceneObject> _gbjModifyGuildInformBtn, _gbjGuildInformInputField,
        _gbjGuildInformConformBtn, _gbjGuildInformCancelBtn;
    engine::Ref<engine::InputField> _inputGuildInform;
    int32_t _guildinformindex = 0;
    std::string _guildinform;

protected:
    void Awake() override;

private:
    void SetPage();
};

// A page without behaviour.
class UICom_Guild_Main_Contents : public UICom_Guild_Main_Item {
public:
    // The path is all this page adds: InIt() and Refresh stay the base's empty bodies, so a guild
    // handed to it is stored and nothing is drawn.
    static constexpr const char* kTemplatePath = "UIs/Game/Guild/Guild_Main_Contents";
};
