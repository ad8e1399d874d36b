#include "AutoPlayer.h"

#include <array>
#include <string>

#include "app/Scene_Logo.h"
#include "battle/UIPanel_HUD.h"
#include "core/EAssetType.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/frame/Frame.h"
#include "engine/frame/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenSpace.h"
#include "engine/ui/Selectable.h"
#include "quests/UICom_HUD_Mission.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tutorial/ETutorialState.h"
#include "tutorial/TutorialData.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/UICom_Tutorial_Main.h"
#include "ui/EUIPanelType.h"
#include "ui/UICom_Logo_Channel.h"
#include "ui/UICom_Logo_Terms.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_Logo.h"
#include "ui/UIPanel_Main.h"
#include "ui/UIPanel_NameInput.h"
#include "ui/UIPanel_PriceBox.h"
#include "weapons/board/UICom_Formation_Slot.h"
#include "weapons/board/UICom_Main_Merge.h"
#include "weapons/board/UICom_Main_Merge_Slot.h"
#include "weapons/board/UIPanel_Formation.h"
#include "weapons/board/UIPanel_WeaponGenerator.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"
#include "weapons/model/WeaponManager.h"
#include "weapons/screens/UIPanel_NoticeNewWeapon.h"
#include "weapons/screens/UIPanel_Weapon_NewItem.h"

namespace AutoPlayer {

namespace {

// A tap takes two frames; a few more let the screen answer before the next look.
constexpr int kFramesBetweenActions = 6;
// An action whose screen has not changed yet is tried again only after this long
// (a request behind a confirm may still be on its way).
constexpr int kFramesBeforeRetry = 180;
// A slot the game would not open yet (a guide mission first) is asked again only after
// this long.
constexpr int64_t kFramesBeforeReopening = 18000;

bool Visible(engine::SceneObject* object) {
    return object != nullptr && object->activeInHierarchy();
}

// A panel takes taps once it has faded in.
bool Opaque(UIPanel_Base* panel) {
    engine::CanvasGroup* group = panel->pCanvasGroup();
    return group == nullptr || group->alpha() >= 1.0f;
}

void Tap(engine::SceneObject* object, const char* what) {
    engine::log::Info(std::string("player: taps ") + what);
    engine::ui::test::Tap(object);
}

// The first open server as the list shows it, top first.
engine::SceneObject* FirstServer(UICom_Logo_Channel& channel) {
    engine::RectTransform* container = channel._itemContainer.Get();
    if (container == nullptr) return nullptr;
    engine::SceneObject* list = container->gameObject();
    for (size_t i = 0; i < list->childCount(); ++i)
        if (engine::SceneObject* child = list->GetChild(i);
            Visible(child) && child->GetComponent<UICom_Logo_Channel_Item>() != nullptr)
            return child;
    return nullptr;
}

template <class P>
P* ShownPanel(UIManager& ui, EUIPanelType type) {
    return ui.FindPanel(type) != nullptr && ui.IsShowPanel(type) ? dynamic_cast<P*>(ui.FindPanel(type))
                                                                 : nullptr;
}

// A board weapon at rest: not locked, not shrinking into a merge, not flying in from the anvil.
engine::SceneObject* AtRest(UICom_Main_Merge_Slot* slot) {
    if (slot == nullptr || slot->pIsLock()) return nullptr;
    engine::SceneObject* object = slot->gameObject();
    return object->localScale().x == 1.0f && !engine::tween::IsTweening(object) ? object : nullptr;
}

engine::SceneObject* BoardSlotOf(UIManager& ui, size_t i) {
    const auto& board = GameData::Instance().pWeaponData().pWeapons();
    auto* main = dynamic_cast<UIPanel_Main*>(ui.FindPanel(EUIPanelType::Main));
    UICom_Main_Merge* merge = main ? main->_merge.Get() : nullptr;
    if (merge == nullptr || i >= board.size()) return nullptr;
    return AtRest(merge->GetSlot(board[i]));
}

void DragFrom(engine::SceneObject* from, engine::SceneObject* to, const char* what) {
    engine::log::Info(std::string("player: drags ") + what);
    engine::ui::test::Drag(engine::ui::test::ScreenPointOf(from), engine::ui::test::ScreenPointOf(to), 8, 0);
}

// Onto another board weapon by way of a step away from it: two weapons lying closer than
// the drag threshold would take a straight drag between them for a tap.
void DragOnto(engine::SceneObject* from, engine::SceneObject* to, const char* what) {
    engine::log::Info(std::string("player: drags ") + what);
    namespace test = engine::ui::test;
    const engine::Vec2 a = test::ScreenPointOf(from);
    const engine::Vec2 b = test::ScreenPointOf(to);
    const engine::Vec2 apart = a - b;
    const float distance = apart.magnitude();
    const engine::Vec2 away = distance > 1.0f ? apart / distance : engine::Vec2{1.0f, 0.0f};
    const engine::Vec2 aside = a + away * (2.0f * engine::ui::EventSystem::dragThreshold());
    test::Press(a);
    test::MoveTo(a, aside, 2);
    test::MoveTo(aside, b, 8);
    test::Release(b);
}

// The main tutorial, played as it asks: taps on its talk, the anvil and the guide
// button, drags onto the first slot and onto the other weapon.
bool ActTutorial(UIManager& ui) {
    TutorialManager* tutorial = TutorialManager::Instance();
    if (tutorial == nullptr || tutorial->pFsm().GetCurrentState() == nullptr) return false;
    const int32_t step = static_cast<int32_t>(tutorial->pFsm().GetCurrentStateID()) -
                         static_cast<int32_t>(ETutorialState::Main_Step_00);
    if (step < 0 || step > 8 || ui.IsShowPanel(EUIPanelType::TouchLock)) return false;
    engine::SceneObject* overlay =
        ui.FindPanel(EUIPanelType::Tutorial) ? ui.FindPanel(EUIPanelType::Tutorial)->gameObject() : nullptr;
    char name[24];
    std::snprintf(name, sizeof name, "Main/Step_%02d", step);
    engine::SceneObject* view = overlay ? overlay->Find(name) : nullptr;
    if (!Visible(view)) return false;
    switch (step) {
        case 0:
        case 3:
        case 7: {
            engine::SceneObject* lock = view->Find("ControlLock");
            if (Visible(lock) || !Visible(view->Find("Talk/Done"))) return false;
            Tap(view->Find("Talk"), "the tutorial's talk");
            return true;
        }
        case 1:
        case 4: {
            auto* anvil = ShownPanel<UIPanel_WeaponGenerator>(ui, EUIPanelType::WeaponGenerator);
            if (!anvil || !anvil->_isGenerate || !anvil->_isGenerate->interactable()) return false;
            Tap(anvil->_anvil.Get(), "the anvil");
            return true;
        }
        case 2:
        case 6: {
            auto* bar = ShownPanel<UIPanel_Formation>(ui, EUIPanelType::Formation);
            engine::SceneObject* weapon = BoardSlotOf(ui, 0);
            UICom_Formation_Slot* slot = bar ? bar->GetSlot(0) : nullptr;
            if (!weapon || !slot) return false;
            DragFrom(weapon, slot->gameObject(), "a weapon onto the first slot");
            return true;
        }
        case 5: {
            engine::SceneObject* a = BoardSlotOf(ui, 0);
            engine::SceneObject* b = BoardSlotOf(ui, 1);
            if (!a || !b) return false;
            DragFrom(a, b, "a weapon onto the other");
            return true;
        }
        default: {
            auto* hud = ShownPanel<UIPanel_HUD>(ui, EUIPanelType::HUD);
            if (!hud || !hud->_mission || !Visible(hud->_mission->gameObject())) return false;
            Tap(hud->_mission->gameObject(), "the guide missions");
            return true;
        }
    }
}

// A talk page of the other tracks (the ego weapon's, for one) waits for a tap on its talk
// box once its text is done.
bool ActTrackTalk(UIManager& ui) {
    UIPanel_Base* overlay = ui.FindPanel(EUIPanelType::Tutorial);
    if (overlay == nullptr || !ui.IsShowPanel(EUIPanelType::Tutorial) ||
        ui.IsShowPanel(EUIPanelType::TouchLock))
        return false;
    for (auto* page : overlay->gameObject()->GetComponentsInChildren<UICom_Tutorial_Main_View>()) {
        engine::SceneObject* view = page->gameObject();
        engine::SceneObject* talk = view->Find("Talk");
        if (!Visible(view) || !Visible(talk) || talk->GetComponent<engine::Button>() == nullptr) continue;
        if (Visible(view->Find("ControlLock")) || !Visible(talk->Find("Done"))) continue;
        Tap(talk, "the tutorial's talk");
        return true;
    }
    return false;
}

// After the main track, the player goes on as it taught: the windows it left open are
// left by the back key, a pair the board would merge is merged, a stronger weapon goes
// into an open slot, the anvil makes one more while the board has room, and otherwise a
// slot that can be bought with gems is opened.
bool ActAfterTutorial(UIManager& ui) {
    TutorialManager* tutorial = TutorialManager::Instance();
    if (tutorial == nullptr || tutorial->pFsm().GetCurrentState() == nullptr) return false;
    const auto state = tutorial->pFsm().GetCurrentStateID();
    if (state != ETutorialState::Idle && state != ETutorialState::Nothing) return false;
    if (ui.IsShowPanel(EUIPanelType::TouchLock)) return false;
    for (EUIPanelType window : {EUIPanelType::Mission, EUIPanelType::Attendance}) {
        UIPanel_Base* panel = ui.FindPanel(window);
        if (panel == nullptr || !ui.IsShowPanel(window)) continue;
        if (!panel->IsShow() || !Opaque(panel)) return false;
        engine::log::Info("player: leaves the " + ui_panel_type::Name(window) + " window");
        engine::ui::test::PressBack();
        return true;
    }
    // The reveal of a weapon the server merged closes by its button once it has run.
    if (auto* reveal = ShownPanel<UIPanel_Weapon_NewItem>(ui, EUIPanelType::WeaponNewItem)) {
        if (!reveal->pIsFinished() || !Visible(reveal->_gbjBtnClose.Get())) return false;
        Tap(reveal->_gbjBtnClose.Get(), "the new weapon's close");
        return true;
    }
    // The price of a slot it asked to open is paid in gems once the box has popped in.
    static bool askedToOpen = false;
    if (auto* price = ShownPanel<UIPanel_PriceBox>(ui, EUIPanelType::PriceBox)) {
        const auto gems = static_cast<size_t>(UIPanel_PriceBox::ButtonIndex(EAssetType::Gem));
        engine::SceneObject* pay = price->_btns[gems]._gbj.Get();
        engine::RectTransform* box = price->_rtContainer.Get();
        if (!askedToOpen || !price->IsShow() || !Opaque(price) || !Visible(pay) ||
            (box && engine::tween::IsTweening(box->gameObject())))
            return false;
        askedToOpen = false;
        Tap(pay, "the price box's gems");
        return true;
    }
    auto* main = ShownPanel<UIPanel_Main>(ui, EUIPanelType::Main);
    UICom_Main_Merge* merge = main ? main->_merge.Get() : nullptr;
    if (merge == nullptr || !merge->pIsMergeAreaReady()) return false;
    WeaponData& weapons = GameData::Instance().pWeaponData();
    const auto& board = weapons.pWeapons();
    const auto slotOf = [&](size_t i) { return BoardSlotOf(ui, i); };

    // Merging: the pair the board's own auto merge would take (free slots of the highest
    // index, index 8 left alone while the server's last refusal of it rests).
    if (const auto [from, onto] = merge->FindAutoMergePair(); AtRest(from) && AtRest(onto)) {
        DragOnto(from->gameObject(), onto->gameObject(), "a weapon onto its equal");
        return true;
    }

    // Equipping: the strongest board weapon by the power the weapon screens show, into an
    // empty open slot or in place of a weaker one (a young ego weapon is weaker than a
    // normal one high on the ladder).
    const auto rank = [](const std::shared_ptr<WeaponInfo>& w) -> int64_t {
        return w ? WeaponManager::GetAttPower(w->pStatus()) : -1;
    };
    size_t best = board.size();
    for (size_t i = 0; i < board.size(); ++i)
        if (slotOf(i) && (best == board.size() || rank(board[i]) > rank(board[best]))) best = i;
    auto* bar = ShownPanel<UIPanel_Formation>(ui, EUIPanelType::Formation);
    if (best < board.size() && bar != nullptr)
        for (int32_t index = 0; index < static_cast<int32_t>(weapons.pEquips().size()); ++index) {
            UICom_Formation_Slot* slot = bar->GetSlot(index);
            if (slot == nullptr || slot->pIsLock() || !Visible(slot->gameObject())) continue;
            if (rank(weapons.pEquips()[index].pWeapon()) >= rank(board[best])) continue;
            DragFrom(slotOf(best), slot->gameObject(), "its strongest weapon onto a slot");
            return true;
        }

    // Making: one press while the anvil has stock and the board has room.
    auto* anvil = ShownPanel<UIPanel_WeaponGenerator>(ui, EUIPanelType::WeaponGenerator);
    if (anvil && anvil->_isGenerate && anvil->_isGenerate->interactable() &&
        weapons.GetNormalCreateCur() > 0 && WeaponManager::GetNorWeaponCount() < weapons.GetHaveMax()) {
        Tap(anvil->_anvil.Get(), "the anvil");
        return true;
    }

    // Opening: with nothing else to do, a slot that offers itself for gems the player has.
    // The game answers with its price box, or a notice of what is still missing, after
    // which that slot is left alone for a while.
    static std::array<int64_t, GlobalDefines::_equipMax> leftUntil{};
    const int64_t frame = engine::Time::frameCount();
    if (bar != nullptr)
        for (int32_t index = 0; index < GlobalDefines::_equipMax; ++index) {
            UICom_Formation_Slot* slot = bar->GetSlot(index);
            auto& until = leftUntil[static_cast<size_t>(index)];
            if (slot == nullptr || slot->pType() != UICom_Formation_Slot::EType::ActiveBtn ||
                !Visible(slot->_activeBtn.Get()) || frame < until ||
                GameData::Instance().GetGem() < UICom_Formation_Slot::GetPrice(index))
                continue;
            until = frame + kFramesBeforeReopening;
            askedToOpen = true;
            Tap(slot->_activeBtn.Get(), "a slot's opening");
            return true;
        }
    return false;
}

// One action at most: what a new player would do on the screen shown.
bool Act(UIManager& ui) {
    // The logo videos: a tap skips each once it runs.
    if (Scene_Logo::pStep() == ETitleStep::Logos) {
        engine::ui::test::TapScreen(engine::Vec2{360.0f, 640.0f});
        return true;
    }
    // A message box is left for whoever reads the log: a failure must show as one.
    if (ui.IsShowPanel(EUIPanelType::MessageBox)) return false;

    if (ui.FindPanel(EUIPanelType::NoticeBox) != nullptr && ui.IsShowPanel(EUIPanelType::NoticeBox)) {
        UIPanel_Base* notice = ui.FindPanel(EUIPanelType::NoticeBox);
        engine::SceneObject* close = notice->gameObject()->Find("Container/BtnConfirm");
        if (!notice->IsShow() || !Opaque(notice) || !Visible(close)) return false;
        Tap(close, "the notice's confirm");
        return true;
    }

    // The new weapons' notice, once its body is in, is confirmed.
    if (ui.FindPanel(EUIPanelType::NoticeNewWeapon) != nullptr &&
        ui.IsShowPanel(EUIPanelType::NoticeNewWeapon)) {
        auto* notice = dynamic_cast<UIPanel_NoticeNewWeapon*>(ui.FindPanel(EUIPanelType::NoticeNewWeapon));
        engine::RectTransform* rt = notice ? notice->_rtContainer.Get() : nullptr;
        engine::SceneObject* body = rt ? rt->gameObject() : nullptr;
        if (!body || body->localScale().x < 1.0f) return false;
        Tap(body->Find("BtnConfirm"), "the new weapons' confirm");
        return true;
    }

    // The review prompt a rebirth may open: "Later", as most players answer.
    if (ui.FindPanel(EUIPanelType::AskReview) != nullptr && ui.IsShowPanel(EUIPanelType::AskReview)) {
        UIPanel_Base* prompt = ui.FindPanel(EUIPanelType::AskReview);
        engine::SceneObject* later = prompt->gameObject()->Find("Container/BtnCancel");
        engine::SceneObject* box = prompt->gameObject()->Find("Container");
        // Its box grows from nothing first: a tap before it is whole hits nothing.
        if (!prompt->IsShow() || !Visible(later) || engine::tween::IsTweening(box)) return false;
        Tap(later, "the review prompt's later");
        return true;
    }

    if (ui.FindPanel(EUIPanelType::NameInput) != nullptr && ui.IsShowPanel(EUIPanelType::NameInput)) {
        auto* input = dynamic_cast<UIPanel_NameInput*>(ui.FindPanel(EUIPanelType::NameInput));
        if (input == nullptr || input->_inputField.Get() == nullptr || !input->IsShow() || !Opaque(input))
            return false;
        // "Guest" and digits up to the name rules' length, so nothing of it is cut.
        const std::string name = "Guest" + std::to_string(engine::random::Range(100, 1000));
        static_assert(5 + 3 <= UIPanel_NameInput::kMaxNameLength);
        engine::log::Info("player: enters the name " + name);
        input->_inputField->SetText(name);
        Tap(input->_gbjBtnConform.Get(), "confirm");
        return true;
    }

    if (ActTutorial(ui) || ActTrackTalk(ui) || ActAfterTutorial(ui)) return true;

    auto* logo = dynamic_cast<UIPanel_Logo*>(ui.FindPanel(EUIPanelType::Logo));
    if (logo == nullptr || !logo->IsShow()) return false;
    if (UICom_Logo_Terms* terms = logo->_terms.Get(); terms != nullptr && Visible(terms->gameObject())) {
        for (const auto& mark : terms->_gbjAgrees)
            if (mark && !mark->activeSelf() && mark->parent() != nullptr) {
                Tap(mark->parent(), "agree");
                return true;
            }
        return false;
    }
    if (UICom_Logo_Channel* channel = logo->_channel.Get();
        channel != nullptr && Visible(channel->gameObject())) {
        if (engine::SceneObject* server = FirstServer(*channel)) {
            Tap(server, "the first server");
            return true;
        }
        return false;
    }
    if (Visible(logo->_gbjBtnGuestLogin.Get())) {
        Tap(logo->_gbjBtnGuestLogin.Get(), "guest sign-in");
        return true;
    }
    return false;
}

// Names in the log what the game did with the player's actions: each tutorial step it
// reached, each weapon made, merged or equipped.
class Narrator : public ObserverSystem::Listener {
public:
    void Follow() {
        // A scene change may clear the bus; a repeated subscription is ignored.
        for (auto type : {ObserverSystem::EType::OnWeaponCreate, ObserverSystem::EType::OnWeaponMerge,
                          ObserverSystem::EType::OnWeaponEquip})
            ObserverSystem::Handler::RegListner(this, type);
        TutorialManager* tutorial = TutorialManager::Instance();
        const std::string step = tutorial && tutorial->pFsm().GetCurrentState()
                                     ? EnumName(tutorial->pFsm().GetCurrentStateID())
                                     : "";
        if (step != _step && !step.empty()) engine::log::Info("tutorial: " + step);
        _step = step;
    }

    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        namespace M = ObserverSystem::Msg;
        const auto name = [](const std::shared_ptr<WeaponInfo>& weapon) {
            return weapon ? weapon->GetName() + " (" + std::to_string(weapon->GetIndex()) + ")" : "nothing";
        };
        if (const auto* made = msg.As<M::OnWeaponCreate>())
            engine::log::Info("game: made " + name(made->_weapon));
        else if (const auto* merged = msg.As<M::OnWeaponMerge>())
            engine::log::Info("game: merged into " + name(merged->_result));
        else if (const auto* equipped = msg.As<M::OnWeaponEquip>())
            engine::log::Info("game: equipped " + name(equipped->_equip) + " in slot " +
                              std::to_string(equipped->_index));
    }

private:
    std::string _step;
};

// What the player sees, in short: an action waits for it to change.
std::string Screen(UIManager& ui) {
    std::string screen;
    screen += ui.IsShowPanel(EUIPanelType::MessageBox) ? 'B' : '-';
    screen += ui.IsShowPanel(EUIPanelType::NameInput) ? 'N' : '-';
    screen += ui.FindPanel(EUIPanelType::NoticeNewWeapon) && ui.IsShowPanel(EUIPanelType::NoticeNewWeapon)
                  ? 'W'
                  : '-';
    screen += ui.IsShowPanel(EUIPanelType::AskReview) ? 'R' : '-';
    if (TutorialManager* tutorial = TutorialManager::Instance();
        tutorial && tutorial->pFsm().GetCurrentState()) {
        screen += 'T' + std::to_string(static_cast<int32_t>(tutorial->pFsm().GetCurrentStateID()));
        screen += '.' + std::to_string(GameData::Instance().pWeaponData().pWeapons().size());
    }
    auto* logo = dynamic_cast<UIPanel_Logo*>(ui.FindPanel(EUIPanelType::Logo));
    if (logo == nullptr || !logo->IsShow()) return screen;
    screen += Visible(logo->_gbjBtnGuestLogin.Get()) ? 'G' : '-';
    screen += logo->_channel && Visible(logo->_channel->gameObject()) ? 'C' : '-';
    if (UICom_Logo_Terms* terms = logo->_terms.Get(); terms != nullptr && Visible(terms->gameObject()))
        for (const auto& mark : terms->_gbjAgrees) screen += mark && mark->activeSelf() ? '1' : '0';
    return screen;
}

}  // namespace

void Install() {
    engine::frame::RegisterSystem("client.player", engine::frame::Phase::AfterUpdate, [] {
        static int wait = 0;
        static int unchanged = 0;
        static std::string actedOn;
        // Never destroyed: the bus it listens on may be gone by the time statics are.
        static Narrator* narrator = new Narrator;
        narrator->Follow();
        if (wait > 0) {
            --wait;
            return;
        }
        UIManager* ui = UIManager::Instance();
        if (ui == nullptr) return;
        const std::string screen = Screen(*ui);
        if (screen == actedOn && ++unchanged < kFramesBeforeRetry) return;
        unchanged = 0;
        actedOn.clear();
        if (Act(*ui)) {
            wait = kFramesBetweenActions;
            if (Scene_Logo::pStep() != ETitleStep::Logos) actedOn = screen;
        }
    });
}

}  // namespace AutoPlayer
