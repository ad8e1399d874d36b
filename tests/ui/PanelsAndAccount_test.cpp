// The panel manager and the account state in one file: both name the player's
// currencies, so they must share one definition.
#include "PanelFixture.h"
#include "state/GameData.h"

namespace {

class PanelsAndAccount : public panels_test::PanelTest {};

TEST_F(PanelsAndAccount, APriceBoxAsksForTheAccountsOwnCurrency) {
    GameData::Instance().SetGem(1500);
    std::optional<bool> answer;
    Manager().ShowPriceBox("Buy?", "Gems", EAssetType::Gem, GameData::Instance().GetGem(),
                           UIPanel_PriceBox::PriceBoxPosition::Middle, [&](bool ok) { answer = ok; });
    auto* box = Panel<UIPanel_PriceBox>(EUIPanelType::PriceBox);
    const int32_t gem = UIPanel_PriceBox::ButtonIndex(EAssetType::Gem);
    ASSERT_GE(gem, 0);
    EXPECT_TRUE(box->_btns[static_cast<size_t>(gem)]._gbj->activeSelf());
    EXPECT_EQ(box->_btns[static_cast<size_t>(gem)]._textPrice->text(), "1500");
    box->OnBtnConfirm();
    EXPECT_EQ(answer, true);
}

}  // namespace
