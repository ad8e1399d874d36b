#pragma once
// The package button of the battle HUD: shown while a promotion runs, the store is on and
// the HUD package content is open; its new mark shows while a running promotion began
// after the player last opened the promotion popup, which the button opens.
#include <string>
#include <vector>

#include "core/Handler.h"
#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/_129_market_shop_Package_AOS.h"

class ShopPromotion;

class UICom_HUD_Pakage : public engine::Component, public ObserverSystem::Listener {
public:
    static constexpr const char* kCheckDateKey = "EVENT_CHECK_DATE_";

    // A holder with the button and its mark, placed under `parent` at `pos`.
    static engine::SceneObject* AddTo(engine::SceneObject* parent, const std::string& name, engine::Vec2 pos);

    // The preference key that holds the last seen start of a promotion.
    static std::string CheckDateKey(const std::string& productId);
    // The stored start, or 1601-01-01 00:00 UTC as local time when none reads as a date.
    static engine::time::DateTime ReadCheckDate(const std::string& productId);

    void Refresh();
    void OnBtn();
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;

    bool pIsListening() const { return _isListening; }

    engine::Ref<engine::SceneObject> _gbjBtn, _gbjNew;
    std::vector<ShopPromotion>* _shopPromotion = nullptr;
    std::vector<const _129_market_shop_Package_AOS::Values*> _tableInfos;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void StopListening();

    bool _isListening = false;
};
