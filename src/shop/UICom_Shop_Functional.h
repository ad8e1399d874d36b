#pragma once
// The shop's functional page: one card per listed row of the functional table, in the rows'
// order, each raising one permanent account boost a level at a time for gems. A card shows
// its level bar, its effect now and after one more level, and the price of that level.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/Table_Enums.h"
#include "tables/_128_shop_Functionality.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace engine
class AbilityData;
class GameData;

class UICom_Shop_Functional_Item : public engine::Component {
public:
    using Row = _128_shop_Functionality::Values;
    using EShopType = Table_Enums::EShopType;
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Com_Shop_Functional_Item";
    static constexpr int32_t kTextNeedLevel = 99101605;
    static constexpr int32_t kTextLevelTooLow = 99101624;
    static constexpr int32_t kTextNoGems = 99101463;
    static constexpr int32_t kTextMax = 99104512;
    static constexpr engine::Color kColorBelowMax{32 / 255.0f, 211 / 255.0f, 13 / 255.0f, 1};
    static constexpr engine::Color kColorMax{255 / 255.0f, 199 / 255.0f, 23 / 255.0f, 1};

    // What a card says of its boost: the value now and after one more level, whole numbers
    // for the percent and time types, the values themselves for the two rate types.
    struct Effect {
        bool isFloat = false;
        float current = 0, next = 0;
        int32_t currentInt = 0, nextInt = 0;
    };
    // The shop-icon sprite of a type; none outside 1 .. 17.
    static const char* IconOf(EShopType type);
    // The boost's present total as the type's getter reads it; none outside 1 .. 17.
    static std::optional<float> ValueOf(EShopType type, const AbilityData& ability);
    // The effect of a boost of total `v` whose level adds `p`; none outside 1 .. 17.
    static std::optional<Effect> EffectOf(EShopType type, float v, float p);
    // The line spacing of the effect text in English or in any other language.
    static float LineSpacingOf(EShopType type, bool english);

    void Init(const Row* row) { _tableInfo = row; }
    void Refresh();
    void OnBtnPurchase();

    const Row* pTableInfo() const { return _tableInfo; }
    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }

    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Slider> _sliderLevel;
    engine::Ref<engine::Image> _imgLevelFill;
    engine::Ref<engine::Text> _textLevel, _textDesc, _textPrice;
    engine::Ref<engine::SceneObject> _gbjBtnPurchase, _gbjMax, _gbjNeedLevel;
    engine::Ref<engine::Text> _textNeedLevel;

protected:
    void Awake() override;

private:
    static GameData* _gameData;
    static AbilityData* _abilityData;
    const Row* _tableInfo = nullptr;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
};

class UICom_Shop_Functional : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Com_Shop_Functional";
    static constexpr int32_t kTextTitle = 99101623;
    static constexpr size_t kAssets = 2;

    // Every card redrawn, in list order.
    void Refresh();
    const std::vector<engine::Ref<UICom_Shop_Functional_Item>>& pItems() const { return _items; }

    engine::Ref<engine::Text> _textTitle;
    std::array<engine::Ref<engine::SceneObject>, kAssets> _gbjAssets;
    engine::Ref<engine::RectTransform> _rtItems;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Refresh_Asset();

    std::vector<engine::Ref<UICom_Shop_Functional_Item>> _items;
};
