#pragma once
// The exhibition screens' views: the list with its rows and mini slots, the single view with
// its slot views, the take-all result and the two percent popups.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/Json.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "progression/ExhibitionData.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

class AbilityData;

namespace exhibition_views {
// The weapon's icon, and its badge: the n-th index badge for a normal weapon of index n (kept
// when n is outside the badges), else the badge of its job.
void SetWeaponIcon(engine::Image* icon, engine::Image* badge, int32_t weaponKey);
// The weapon onto the player: a normal one onto the board, an ego one with its server id, a
// six-star ego one announced on the chat ticker.
void Award(int32_t weaponKey, int64_t egoServerID);
// The gems a confirmed purchase took: off the player's count and into the analytics.
void SpendGems(int64_t price, const char* source);
// Text 99101441 + k .. and the other percent lines: min(100, base x (1 + bonus)), half to even.
void SetTakePercent(engine::Text* text, int32_t format, int32_t percent);
void FillTakePercents(const ExhibitionData& data, const AbilityData& ability,
                      const std::vector<engine::Ref<engine::Text>>& normal, engine::Text* ego);
}  // namespace exhibition_views

class UICom_Exhibitions_One;
class UICom_Exhibitions_TakeAll;
class UICom_Exhibitions_TakePercent;
class UICom_Exhibitions_AppearPercent;

class UICom_Exhibitions_List_Slot_Slot : public engine::Component {
public:
    void Refresh(const ExhibitionData::Slot& slot);
    engine::SceneObject* pGbj() const { return gameObject(); }

    engine::Ref<engine::Image> _imgIcon, _imgBadge;
    engine::Ref<engine::SceneObject> _gbjNew, _gbjLock;
    engine::Ref<engine::Text> _textDesc;
    const ExhibitionData::Slot* _slot = nullptr;
};

class UICom_Exhibitions_List_Slot : public engine::Component {
public:
    void Refresh(ExhibitionData::ExhibitionInfo* exhibition);
    UICom_Exhibitions_List_Slot_Slot* CreateItem();
    void OnBtn();
    engine::SceneObject* pGbj() const { return gameObject(); }

    engine::Ref<UICom_Exhibitions_One> _one;
    engine::Ref<engine::SceneObject> _gbjOpen, _gbjClose;
    engine::Ref<engine::Text> _textName, _textNeedStage, _textName_Close, _textNeedStage_Close;
    engine::Ref<engine::Text> _textSlotCount, _textCloseDesc;
    engine::Ref<engine::SceneObject> _slotContainer;
    ExhibitionData::ExhibitionInfo* _exhibition = nullptr;
    std::vector<engine::Ref<UICom_Exhibitions_List_Slot_Slot>> _slots;
    // Pressing the row: the single view is shown for the row's exhibition.
    std::function<void(ExhibitionData::ExhibitionInfo*)> _onOpen;
};

class UICom_Exhibitions_List : public engine::Component {
public:
    void Init();
    void Refresh();
    void OnChangeStage(int32_t stageBefore, int32_t stageAfter);
    void OnBtnRefresh();
    void OnBtnAllTake();
    void OnBtnHelp();
    UICom_Exhibitions_List_Slot* CreateRow();

    engine::Ref<engine::Text> _textTitle;
    engine::Ref<UICom_Exhibitions_TakePercent> _takePercent;
    engine::Ref<UICom_Exhibitions_TakeAll> _takeAll;
    engine::Ref<engine::SceneObject> _rowContainer, _gbjBtnRefresh, _gbjBtnRefresh_Disabled;
    std::vector<engine::Ref<UICom_Exhibitions_List_Slot>> _rows;
    std::function<void(ExhibitionData::ExhibitionInfo*)> _onOpen;

private:
    ExhibitionData* _data = nullptr;
};

class UICom_Exhibitions_One_Slot : public engine::Component {
public:
    void Init(int32_t exhibisionKey, ExhibitionData::Slot* slot);
    void Refresh();
    void RefreshImageAndText();
    void RefreshActive();
    int64_t GetTakeNeedGem() const;
    void OnBtnImmediate();
    void OnBtnFree();
    void OnBtnLock();
    void OnBtnUnlock();
    void OnBtnDetail();
    void OnClose();
    bool pIsTaking() const { return _isTaking; }
    engine::SceneObject* pGbj() const { return gameObject(); }

    engine::Ref<engine::Image> _imgIcon, _imgBadge;
    engine::Ref<engine::SceneObject> _gbjTaken, _gbjTakenEffect, _gbjTakenImage, _gbjFailed, _gbjLock;
    engine::Ref<engine::SceneObject> _gbjBtnImmediate, _gbjBtnImmediate_2, _gbjBtnFree, _gbjBtnLock,
        _gbjBtnUnlock, _gbjClickLock, _gbjBtnDetail;
    engine::Ref<engine::Text> _textPrice, _textPrice_2, _textRemain;
    int32_t _exhibisionKey = 0;
    ExhibitionData::Slot* _slot = nullptr;
    engine::Ref<engine::SceneObject> _effectGet, _effectFinish;

protected:
    void OnDisable() override;

private:
    engine::Routine CoFree();
    void SetTaken(bool taken);
    void PopFailed();
    void ReleaseEffects();
    bool _isTaking = false;
};

class UICom_Exhibitions_One : public engine::Component {
public:
    void Init(ExhibitionData::ExhibitionInfo* exhibition);
    void Refresh();
    UICom_Exhibitions_One_Slot* CreateItem();
    void OnChangeStage(int32_t stageBefore, int32_t stageAfter);
    void OnClose();
    void OnBtnClose();
    void OnBtnRefresh();
    void OnBtnAddSlot();
    void OnBtnHelp();
    bool IsTaking() const;
    ExhibitionData::ExhibitionInfo* pExhibition() const { return _exhibition; }

    engine::Ref<UICom_Exhibitions_AppearPercent> _appearPercent;
    engine::Ref<engine::Text> _textTitle, _textSlotTitle;
    engine::Ref<engine::SceneObject> _gbjBtnAddSlot, _slotContainer, _gbjBtnRefresh, _gbjBtnRefresh_Disabled;
    std::vector<engine::Ref<UICom_Exhibitions_One_Slot>> _slots;
    // After the view hid itself: the panel hides too unless it shows the list.
    std::function<void()> _onClosed;

private:
    ExhibitionData* _data = nullptr;
    ExhibitionData::ExhibitionInfo* _exhibition = nullptr;
};

class UICom_Exhibitions_TakeAll_Item : public engine::Component {
public:
    void Init(int32_t weaponKey, bool isSuccess);
    engine::SceneObject* pGbj() const { return gameObject(); }

    engine::Ref<engine::Image> _imgIcon, _imgBadge;
    engine::Ref<engine::SceneObject> _gbjSuccess, _gbjFailed;
};

class UICom_Exhibitions_TakeAll : public engine::Component {
public:
    void Init();
    UICom_Exhibitions_TakeAll_Item* CreateItem();
    void DoTalkeAll(std::function<void(bool ok)> callback);
    void OnBtnClose();

    engine::Ref<engine::SceneObject> _itemContainer;
    std::vector<engine::Ref<UICom_Exhibitions_TakeAll_Item>> _items;

private:
    void Apply(const std::optional<engine::json::Json>& slots, int32_t tryCount);
    bool _isInit = false;
    ExhibitionData* _data = nullptr;
};

class UICom_Exhibitions_TakePercent : public engine::Component {
public:
    void Show();
    void OnBtnClose();

    std::vector<engine::Ref<engine::Text>> _textNormals;  // ten
    engine::Ref<engine::Text> _textEgo;
};

class UICom_Exhibitions_AppearPercent : public engine::Component {
public:
    void Show(const ExhibitionData::ExhibitionInfo& exhibition);
    void OnBtnClose();

    std::vector<engine::Ref<engine::Text>> _textAppears;  // five
    engine::Ref<engine::Text> _textAppearEgo;
    std::vector<engine::Ref<engine::Text>> _textNormals;  // ten
    engine::Ref<engine::Text> _textEgo;
};
