#pragma once
// The language choice inside the options. Another language than the current one,
// once confirmed, starts the game over at the title in that language.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "tables/ELanguage.h"

namespace engine {
class SceneObject;
}  // namespace engine

class UICom_Option_Language : public engine::Component {
public:
    // Builds the popup's pieces and the component under `root` (inside the options template).
    static void Build(engine::SceneObject& root);

    static constexpr int32_t kTextAskChange = 99102520;
    // The server's global values that offer the switched languages (1: offered).
    static constexpr int32_t kGlobalGerman = 13;
    static constexpr int32_t kGlobalRussian = 14;
    static constexpr int32_t kGlobalItalian = 15;
    static constexpr int32_t kGlobalFrench = 16;
    static constexpr int32_t kGlobalSpanish = 17;
    static constexpr int32_t kGlobalPortuguese = 18;

    void Show();
    void Hide();
    void OnBtnClose();
    void OnBtn(ELanguage languageType);

    void OnBtnKor() { OnBtn(ELanguage::Korean); }
    void OnBtnEng() { OnBtn(ELanguage::English); }
    void OnBtnJap() { OnBtn(ELanguage::Japanese); }
    void OnBtnGerman() { OnBtn(ELanguage::German); }
    void OnBtnCha_s() { OnBtn(ELanguage::Chinese_Simplified); }
    void OnBtnCha_t() { OnBtn(ELanguage::Chinese_Traditional); }
    void OnBtnVietn() { OnBtn(ELanguage::Vietnamese); }
    void OnBtnThai() { OnBtn(ELanguage::Thai); }
    void OnBtnRussian() { OnBtn(ELanguage::Russian); }
    void OnBtnItalian() { OnBtn(ELanguage::Italian); }
    void OnBtnFrench() { OnBtn(ELanguage::French); }
    void OnBtnSpanish() { OnBtn(ELanguage::Spanish); }
    void OnBtnPortuguese() { OnBtn(ELanguage::Portuguese); }

    engine::Ref<engine::SceneObject> _gbjBtnThai, _gbjBtnGerman, _gbjBtnRussian, _gbjBtnItalian,
        _gbjBtnFrench, _gbjBtnSpanish, _gbjBtnPortuguese;

protected:
    void Awake() override;
};
