#pragma once
// The mail window: one row per mail of MailData with its texts, reward icons and a
// countdown, single takes and take-all, and the taken-items popup they fill.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "core/ResourceManageHelper.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "quests/MailData.h"
#include "quests/MailTake.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class UICom_Post_Item_Item : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _gbjImgAbilityBack;
    engine::Ref<engine::Image> _imgAbilityBack, _imgIcon;
    engine::Ref<engine::Text> _textCount;
};

class UICom_Post_Item : public engine::Component {
public:
    void Init(const MailData::MailInfo& mail, std::function<void(UICom_Post_Item*)> onBtnTake,
              std::function<void(UICom_Post_Item*)> onBtnRemoved);
    void OnBtnTake();
    void OnClick_Item(size_t index);
    int64_t pMailID() const { return _mailID; }
    // A title or message as shown: a "#text=" reference reads from the string table.
    static std::string ResolveText(const std::string& sent, const char* errorLog);

    engine::Ref<engine::Text> _textTitle, _textMsg, _textRemainTime;
    std::vector<engine::Ref<UICom_Post_Item_Item>> _items;
    float _remainTime = 0;
    int32_t _remainTime_Int = 0;

protected:
    void Update() override;

private:
    std::function<void(UICom_Post_Item*)> _onBtnTake, _onBtnRemoved;
    int64_t _mailID = 0;
    std::vector<MailData::MailItem> _mailItems;
};

class UIPanel_Post : public UIPanel_Base {
public:
    bool Show() override;
    bool HideByBackButton() override;
    void Refresh(bool show_error_message);
    void OnBtnTakeAll();
    void OnBtnTake(UICom_Post_Item* row);
    void OnBtnRemoved(UICom_Post_Item* row);
    void OnBtnCancel(bool isSound = true);
    // The rows shown now, in order.
    std::vector<UICom_Post_Item*> ShownRows() const;

    engine::Ref<engine::SceneObject> _itemContainer, _gbjBtnTakeAll, _gbjBtnTakeAll_Disabled, _gbjEmpty;
    std::vector<engine::Ref<UICom_Post_Item>> _items;
    std::array<int32_t, MailData::kMaxItems> _selectInfos{};
    MailData* _mailData = nullptr;

protected:
    void Awake() override;

private:
    engine::Routine CoTake(std::shared_ptr<MailData::MailInfo> mail, std::function<void(bool)> onResult);
    engine::Routine CoTakeAll();
    engine::Routine CoEmptyMessage();
    UICom_Post_Item* NewRow();
    bool _taking = false;
};
