#pragma once
// The laboratory: the obsidian and gem research lists and the lab shop, three pages of
// pooled item views drawn from the account boosts' laboratory state.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "progression/AbilityData.h"
#include "ui/UIPanel_Base.h"

namespace engine {
class Text;
}  // namespace engine

enum class EAssetType : int32_t;

// One research row of either list: name, description of the next level, price or max mark.
class UICom_Laboratory_Research_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Laboratory/Item_Research";
    void Init(EAssetType assetType, int32_t key);
    void OnBtn();
    int32_t pKey() const { return _key; }

    engine::Ref<engine::Text> _textName, _textDesc, _textPrice, _textAccountLevel;
    engine::Ref<engine::SceneObject> _btnBuy, _gbjMax;
    int32_t _need = 0;  // the next level's price

protected:
    void Awake() override;

private:
    EAssetType _assetType{};
    int32_t _key = 0;
};
using UICom_Laboratory_Gem_Item = UICom_Laboratory_Research_Item;
using UICom_Laboratory_Obsidian_Item = UICom_Laboratory_Research_Item;

// One product of the lab shop, with its own place in the server's list.
class UICom_Laboratory_Shop_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Laboratory/Item_Shop";
    void Init(const AbilityData::LabShopProduct& product);
    void OnBtn();
    int32_t pIndex() const { return _index; }

    engine::Ref<engine::Text> _textName, _textDesc, _textAccountLevel;
    engine::Ref<engine::SceneObject> _btnPrice[3], _gbjSoldOut;

protected:
    void Awake() override;

private:
    int32_t _index = -1, _key = 0;
};

// A page: its pooled views under the list's content.
class UICom_Laboratory_Page : public engine::Component {
public:
    engine::SceneObject* pGbj() const { return gameObject(); }
    void SetVisible(bool visible);
    virtual void Refresh() = 0;
    // The first hidden view of the pool, or a new one from the template.
    engine::SceneObject* ActivedItem();
    const std::vector<engine::Ref<engine::SceneObject>>& pItems() const { return _pool; }

protected:
    void Awake() override;
    virtual const char* ItemTemplate() const = 0;
    void HideItems();
    void LayOut();

    engine::Ref<engine::SceneObject> _content;
    std::vector<engine::Ref<engine::SceneObject>> _pool;
};

class UICom_Laboratory_Obsidian : public UICom_Laboratory_Page {
public:
    void Refresh() override;

protected:
    const char* ItemTemplate() const override { return UICom_Laboratory_Research_Item::kTemplatePath; }
};

class UICom_Laboratory_Gem : public UICom_Laboratory_Page {
public:
    void Refresh() override;

protected:
    const char* ItemTemplate() const override { return UICom_Laboratory_Research_Item::kTemplatePath; }
};

class UICom_Laboratory_Shop : public UICom_Laboratory_Page {
public:
    void Refresh() override;
    void OnBtnReInit();
    void DoReInit(bool isFree);

    engine::Ref<engine::SceneObject> _gbjRemainTitle, _btnReInit, _btnReInitFree;
    engine::Ref<engine::Text> _textRemainTime, _textReInitPrice;

protected:
    void Awake() override;
    void Update() override { UpdateCountdown(); }
    const char* ItemTemplate() const override { return UICom_Laboratory_Shop_Item::kTemplatePath; }

private:
    void UpdateCountdown();
    int32_t _remainTime = -1;
};

class UIPanel_Laboratory : public UIPanel_Base {
public:
    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;
    void OnBtnCancel(bool isSound = true);
    void OnBtnObsidian();
    void OnBtnGem();
    void OnBtnShop(bool isSound = true);
    bool IsShowGem() const;
    bool IsShowShop() const;

    engine::Ref<UICom_Laboratory_Obsidian> _obsidian;
    engine::Ref<UICom_Laboratory_Gem> _gem;
    engine::Ref<UICom_Laboratory_Shop> _shop;

protected:
    void Awake() override;

private:
    void ShowOnly(UICom_Laboratory_Page* page);
};
