#pragma once
// One box line of the exchange page: the box picture and name, the price button of its
// currency (or the free button), the level lock, the free boxes' cooldown texts and New
// badge, and the help button.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/_130_Randombox.h"

namespace engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine
class GameData;
class UIPanel_Shop_Exchange_Taken;
class WebClient;

class UICom_Shop_Exchange_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Game/Shop/Shop_Exchange_Item";
    static constexpr int32_t kTextNeedLevel = 99101605;
    static constexpr int32_t kTextCrystalSwordWait = 99101606;
    static constexpr int32_t kTextCrystalSwordFree = 99101607;
    static constexpr int32_t kTextFree = 99101608;
    static constexpr int32_t kTextHonorFreeWait = 99102909;
    static constexpr int32_t kTextHonorShort = 99101609;
    static constexpr int32_t kTextHonorWeaponAsk = 99101610;
    static constexpr int32_t kTextPriceTitle = 99101611;
    static constexpr int32_t kTextEgoTitle = 99101612;
    static constexpr int32_t kTextEgoDesc = 99101613;
    static constexpr int32_t kTextHonorRelicAsk = 99101614;
    static constexpr int32_t kTextRelicTitle = 99101615;
    static constexpr int32_t kTextHonorAssetShort = 99101616;
    static constexpr int32_t kTextBuyNamedAsk = 99101617;
    static constexpr int32_t kTextBoxTitle = 99101618;
    static constexpr int32_t kTextRelicPieceShort = 99101619;
    static constexpr int32_t kTextEgoPieceShort = 99101620;
    static constexpr int32_t kTextCrystalSwordAsk = 99101621;
    static constexpr int32_t kTextCrystalSword11Ask = 99101622;
    static constexpr int32_t kTextGemShort = 99101463;
    static constexpr int32_t kTextStonePriceTitle = 99101999;
    static constexpr int32_t kTextWeaponMailed = 99102363;
    static constexpr int32_t kTextSoulStone5Short = 99103720;
    static constexpr int32_t kTextSoulStone6Short = 99103721;
    static constexpr int32_t kTextGodStoneShort = 99103722;
    static constexpr const char* kColorShort = "#E23725FF";
    static constexpr const char* kColorEnough = "#F5F2EAFF";

    using Row = _130_Randombox::Values;

    void Init(const Row* tableInfo, std::function<void()> onPurchase, std::function<void(const Row*)> onHelp);
    void Refresh();
    void Tick();
    void Refresh_Honor();
    void Refresh_HonorFree();
    void Refresh_Relic();
    void Refresh_Relic_Piece_5();
    void Refresh_Relic_Piece_55();
    void Refresh_CrystalSword_1();
    void Refresh_CrystalSword_11();
    void Refresh_SoulStone();
    void Refresh_GodStone();
    void Refresh_HonorFree_RemainTime();
    void Refresh_CrystalSword_1_RemainTime();
    void OnBtnHelp();
    // The price and free buttons: the level test, then the buy operation of the box's kind.
    void OnBtnPurchase();
    void BuyHonorWeapon();
    void BuyHonorRelic();
    void BuyHonorAsset_1();
    void BuyHonorAsset_2();
    void BuyRelic();
    void BuyRelicPiece_1();
    void BuyRelicPiece_2();
    void BuyCrystalSword_1();
    void BuyCrystalSword_2();
    void BuyHonorFree();
    void Buy6SoulStone_1();
    void BuyHonorRandom();
    void Buy6EgoRandom();
    void Buy5EgoSelect();
    void Buy6EgoSelect();
    void BuySelect6EgoWeaponGodStone();
    void BuyRandom6EgoWeaponGodStone();

    engine::SceneObject* pGbj() const { return _gbj.Get(); }
    engine::RectTransform* pRT() const { return _rt.Get(); }
    const Row* pTableInfo() const { return _tableInfo; }
    double pRemainTime() const { return _remainTime; }
    // The eight price buttons, in field order.
    std::array<engine::SceneObject*, 8> PriceButtons() const;
    // A paid box: the currency test with its too-little message, the price box, then `send`.
    struct Paid;
    void BuyPaid(const Paid& paid, std::function<void()> send);
    // A weapon box paid in soul or god stones, whose weapon comes by mail.
    using StoneWeaponRequest = void (WebClient::*)(std::function<void(bool)>);
    void BuyStoneWeapon(const Paid& paid, StoneWeaponRequest request);
    // The result panel opened from hidden with its title and text.
    static UIPanel_Shop_Exchange_Taken* ShowTaken(const std::string& title, const std::string& desc);
    // After a shown result: the page's lines refresh.
    void Purchased();

    static GameData* _gameData;
    engine::Ref<engine::Image> _imgIcon;
    engine::Ref<engine::Text> _textDesc;
    engine::Ref<engine::SceneObject> _gbjBtnPurchase_Gem, _gbjBtnPurchase_Honor, _gbjBtnPurchase_EgoPiece,
        _gbjBtnPurchase_RelicPiece, _gbjBtnPurchase_Free, _gbjBtnPurchase_SoulStone_5Grade,
        _gbjBtnPurchase_SourStone_6Grade, _gbjBtnPurcahse_GodStone;
    engine::Ref<engine::SceneObject> _gbjBtnPurchase_New;
    engine::Ref<engine::RectTransform> _rtBtnPurchase_New;
    engine::Ref<engine::Text> _textPrice_Gem, _textPrice_Honor, _textPrice_EgoPiece, _textPrice_RelicPiece;
    engine::Ref<engine::Text> _textFree_1, _textFree_2;
    engine::Ref<engine::Text> _textPrice_SoulStone_5Grade, _textPrice_SoulStone_6Grade, _textPrice_GodStone;
    engine::Ref<engine::Image> _imgPrice_RelicPieceIcon;
    engine::Ref<engine::SceneObject> _gbjNeedLevel;
    engine::Ref<engine::Text> _textNeedLevel;
    engine::Ref<engine::SceneObject> _gbjHelpBtn;
    const Row* _tableInfo = nullptr;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    std::function<void()> _onPurchase;
    std::function<void(const Row*)> _onHelp;
    double _remainTime = 0;

protected:
    void Awake() override;

private:
    // The box picture, the name as the description with its spacing (none keeps the
    // template's), and one price button showing the box's price.
    void Show(const char* picture, std::optional<float> spacing, engine::SceneObject* button,
              engine::Text* price);
    double Cooldown() const;
};
