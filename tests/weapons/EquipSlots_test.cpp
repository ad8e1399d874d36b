// The six equip slots over the scripted server road: what the client refuses by itself,
// what moves between the board and the slots once the server agrees, how a slot's block
// follows, and that a refusal or a failed flush leaves everything as it was.
#include <gtest/gtest.h>

#include <functional>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/Status.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/platform/Analytics.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/WeaponClient.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "state/SyncData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_SimpleMsg.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo_Ego.h"
#include "weapons/model/WeaponInfo_Normal.h"
#include "weapons/model/WeaponManager.h"

namespace {

using ObserverSystem::EType;
using Table_Enums::EJobType;

// The first two keys are different weapons of one group, so they can clash across slots or replace
// each other in the same slot. The other two come from groups of their own and never meet that
// rule.
constexpr int32_t kKnight1 = 103101;  // group 21
constexpr int32_t kKnight2 = 103102;  // group 21 as well
constexpr int32_t kKnight3 = 103103;  // group 22
constexpr int32_t kWizard1 = 103201;  // group 31

GameData& Game() {
    return GameData::Instance();
}
WeaponData& Weapons() {
    return GameData::Instance().pWeaponData();
}

// Keeps the last message of one type.
class Heard : public ObserverSystem::Listener {
public:
    // Registration lasts as long as the object, so only messages sent while it is in scope are
    // counted. The handler is given this object's address, so the destructor has to take it out
    // again.
    explicit Heard(EType type) { ObserverSystem::Handler::RegListner(this, type); }
    ~Heard() override { ObserverSystem::Handler::RemoveListner(this); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        // Every message heard raises the count, but index and unEquip are filled from
        // OnWeaponEquip alone. With any other type they stay at -1 and null.
        ++count;
        if (auto* m = dynamic_cast<const ObserverSystem::Msg::OnWeaponEquip*>(&msg)) {
            index = m->_index;
            unEquip = m->_unEquip;
        }
    }
    int count = 0;
    int32_t index = -1;
    std::shared_ptr<WeaponInfo> unEquip;
};

// Runs the client against a scripted responder instead of a server. Tests place weapons straight
// into the model, call WeaponManager through Equip, Unequip and Swap, then compare the model, the
// sent requests, the toast and the message boxes.
class EquipSlotsWorld : public testing_support::WeaponClientTest {
protected:
    void SetUp() override {
        WeaponClientTest::SetUp();
        // The lambda reads syncReply and replies at the moment of each request, so a test can
        // change an answer halfway through. A command without an entry gets status 1. The flush is
        // answered before the map is looked at, so an entry for /sync_infos in replies would have
        // no effect.
        http->SetResponder(
            [this](const engine::net::HttpRequest& r) -> std::optional<engine::net::ScriptedReply> {
                const std::string cmd = Cmd(r);
                if (cmd == "/sync_infos") return engine::net::ScriptedReply::Ok(syncReply);
                auto it = replies.find(cmd);
                return engine::net::ScriptedReply::Ok(it == replies.end() ? R"({"status":1})" : it->second);
            });
        ui = UIManager::Create();
        driver.RunFrames(2);
    }

    // The default slot -1 puts the weapon on the board; 0 or more puts it in that slot. The record
    // gets the same number, so the weapon and its place agree from the start.
    static std::shared_ptr<WeaponInfo_Ego> Ego(int32_t key, int64_t id, int32_t slot = -1) {
        WeaponInfo_Ego::Record r;
        r.weapon_key = key;
        r.id = id;
        r.equip_index = slot;
        auto w = std::make_shared<WeaponInfo_Ego>(r, ECampType::Player, WeaponInfo_Ego::PlayerBonus());
        Place(w, slot);
        return w;
    }
    static std::shared_ptr<WeaponInfo_Normal> Normal(int32_t index, int32_t slot = -1) {
        auto w = std::make_shared<WeaponInfo_Normal>(index);
        Place(w, slot);
        return w;
    }
    // Writes the model directly rather than through WeaponManager::Equip, so building a scene
    // sends no request. A slot filled here is also unlocked; a test that needs an open but empty
    // slot must clear that lock itself.
    static void Place(const std::shared_ptr<WeaponInfo>& w, int32_t slot) {
        if (slot < 0) {
            Weapons().pWeapons().push_back(w);
            return;
        }
        w->pEquipIndex(slot);
        Weapons().pIsEquipLocks()[static_cast<size_t>(slot)] = false;
        Weapons().GetEquip(slot)->pWeapon(w);
    }
    static bool OnBoard(const std::shared_ptr<WeaponInfo>& w) {
        const auto& list = Weapons().pWeapons();
        return std::find(list.begin(), list.end(), w) != list.end();
    }
    static Status& SlotStatus(int32_t slot) { return Weapons().GetEquip(slot)->pStatus(); }

    // Runs the frames a queued request and its reply take; the result, if any came.
    template <class Start>
    std::optional<bool> Ask(Start&& start) {
        // An empty result means the callback never came, which is different from an answer of
        // false. That is why the tests compare with std::optional<bool>(false) and not with a
        // plain false.
        std::optional<bool> result;
        start([&result](bool ok) { result = ok; });
        // Stops at the first answer, and gives up after 20 rounds so that a lost callback fails
        // the test instead of hanging it. A refusal that calls back at once runs no frames here.
        for (int i = 0; i < 20 && !result; ++i) Frames();
        return result;
    }
    std::optional<bool> Equip(int32_t index, const std::shared_ptr<WeaponInfo>& w) {
        return Ask([&](auto cb) { WeaponManager::Equip(index, w, cb); });
    }
    std::optional<bool> Unequip(int32_t index, engine::Vec2 pos) {
        return Ask([&](auto cb) { WeaponManager::Unequip(index, pos, cb); });
    }
    std::optional<bool> Swap(int32_t a, int32_t b) {
        return Ask([&](auto cb) { WeaponManager::EquipSwap(a, b, cb); });
    }

    // The fields of the last request sent with that command.
    engine::json::OrderedJson LastSent(const std::string& cmd) const {
        // Walks from the newest request to the oldest. The index is tested before it is lowered,
        // so the unsigned counter ends cleanly: with 3 requests it visits 2, 1, 0, and with none
        // the body never runs. An unknown command gives an empty object.
        for (size_t i = SentCount(); i-- > 0;)
            if (Cmd(Sent(i)) == cmd) return Opened(Sent(i));
        return {};
    }
    size_t SentOf(const std::string& cmd) const {
        const auto cmds = Cmds();
        return static_cast<size_t>(std::count(cmds.begin(), cmds.end(), cmd));
    }
    // A panel that does not exist and a toast that is not active both read as an empty string, so
    // "" means that nothing is showing.
    std::string Toast() const {
        auto* toasts = dynamic_cast<UIPanel_SimpleMsg*>(ui->FindPanel(EUIPanelType::SimpleMsg));
        if (!toasts) return {};
        auto& item = toasts->_items[static_cast<size_t>(UIPanel_SimpleMsg::ShowPosition::Bottom)];
        return item._gbj && item._gbj->activeSelf() ? item._text->text() : std::string();
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> out;
        for (const auto& b : boxes) out.push_back(b.text);
        return out;
    }

    UIManager* ui = nullptr;
    std::string syncReply = R"({"status":1,"last_sync_id":0})";
    std::map<std::string, std::string> replies;
};

TEST_F(EquipSlotsWorld, EquipRefusalsDecidedHereAskNothingAndMoveNothing) {
    auto inSlot1 = Ego(kKnight1, 11, 1);
    auto sameGroup = Ego(kKnight2, 12);
    auto board = Normal(2);
    auto notOwned = std::make_shared<WeaponInfo_Normal>(3);
    Weapons().pIsEquipLocks()[4] = true;
    // Each row breaks a rule of its own. Only the group clash tells the player why; the other
    // refusals are silent. It stands last because a toast still on screen would be read by the
    // silent cases after it.
    struct Case {
        const char* what;
        int32_t index;
        std::shared_ptr<WeaponInfo> weapon;
        std::string toast;
    } cases[] = {
        {"no weapon", 0, nullptr, ""},
        {"index below the slots", -1, board, ""},
        {"index past the slots", 6, board, ""},
        {"a locked slot", 4, board, ""},
        {"a weapon already in another slot", 0, inSlot1, ""},
        {"a weapon the board does not hold", 0, notOwned, ""},
        {"an ego weapon whose group slot 1 holds", 0, sameGroup, TableManager::GetString(99101399)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Equip(c.index, c.weapon), std::optional<bool>(false));
        EXPECT_EQ(Toast(), c.toast);
    }
    // Not even the progress flush went out, so the checks come before any traffic.
    EXPECT_EQ(SentCount(), 0u);
    EXPECT_EQ(Weapons().GetEquip(0)->pWeapon(), nullptr);
    EXPECT_EQ(Weapons().GetEquip(1)->pWeapon(), inSlot1);
    // The two are sameGroup and board. The weapon in slot 1 was never put on the board, and
    // notOwned was never put anywhere.
    EXPECT_EQ(Weapons().pWeapons().size(), 2u);
}

TEST_F(EquipSlotsWorld, ANormalWeaponGoesInWithTheCollectionBonusAndTheSkinRateOfEveryBlock) {
    // The two jobs get different levels, so reading one job's level for the other's bonus can be
    // noticed below.
    Weapons().pDicCollectionLevel()[EJobType::Knight] = 3;
    Weapons().pDicCollectionLevel()[EJobType::Tank] = 2;
    Game()._skin_bonus_hp_ratio = 0.25f;
    Weapons().pIsEquipLocks()[1] = false;
    auto weapon = Normal(3);
    Heard heard(EType::OnWeaponEquip);
    // Unsaved gold gives the flush something to send. The equip has to send it ahead of its own
    // request, which the check on the first command relies on.
    Game().pSyncData().AddGold(10);

    ASSERT_EQ(Equip(1, weapon), std::optional<bool>(true));
    const auto sent = LastSent("/equip_weapon");
    // A normal weapon is named by nor_index with ego_id at -1. For an ego weapon it is the other
    // way round, as the replacement test shows.
    EXPECT_EQ(sent["equip_index"], 1);
    EXPECT_EQ(sent["nor_index"], 3);
    EXPECT_EQ(sent["ego_id"], -1);
    EXPECT_EQ(Cmds().front(), "/sync_infos") << "the progress goes first";

    EXPECT_FALSE(OnBoard(weapon));
    EXPECT_EQ(Weapons().GetEquip(1)->pWeapon(), weapon);
    EXPECT_EQ(weapon->pEquipIndex(), 1);
    const Status& s = SlotStatus(1);
    EXPECT_EQ(s._hpMax, weapon->pTableInfo()->_hp);
    // Without this, two zero rates would satisfy the equality that follows and prove nothing.
    EXPECT_GT(s.pCollectionStat_DmgRate(), 0.0f);
    EXPECT_FLOAT_EQ(s.pCollectionStat_DmgRate(), WeaponManager::GetCollectionBonus(EJobType::Knight, 3));
    EXPECT_FLOAT_EQ(s.pCollectionStat_DefRate(), WeaponManager::GetCollectionBonus(EJobType::Tank, 2));
    EXPECT_FLOAT_EQ(s.pSkinAttRate(), 0.25f);
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(heard.index, 1);
    EXPECT_EQ(heard.unEquip, nullptr);
}

TEST_F(EquipSlotsWorld, ReplacingAWeaponTradesPlacesAndNeverHeals) {
    // The same group may replace itself in its own slot.
    auto old = Ego(kKnight1, 21, 0);    // 500 HP
    auto stronger = Ego(kKnight2, 22);  // 2000 HP
    // The position matters later: the weapon that comes out of the slot must land exactly where
    // this one lay.
    stronger->pPos({120, -40});
    Normal(0, 1);  // a second weapon equipped, a normal one (group 0)
    Status& s = SlotStatus(0);
    // Gives the block the old weapon's values first, because the half taken on the next line needs
    // a maximum to start from.
    s.Init_EgoWeapon(old->pTableInfo(), 0, 0, 0, 0, 0, 0, 0, 0);
    s._hp = s.pHpMax_Cal() / 2;
    const int64_t halfOfOld = s._hp;
    s.pMp(0);
    Heard heard(EType::OnWeaponEquip);

    ASSERT_EQ(Equip(0, stronger), std::optional<bool>(true));
    EXPECT_EQ(LastSent("/equip_weapon")["ego_id"], 22);
    EXPECT_EQ(LastSent("/equip_weapon")["nor_index"], -1);
    EXPECT_TRUE(OnBoard(old));
    EXPECT_EQ(old->pEquipIndex(), -1);
    EXPECT_EQ(old->pPos(), (engine::Vec2{120, -40}));
    EXPECT_EQ(heard.unEquip, old);
    // Makes sure the new maximum leaves room, so that unchanged HP means carried over and not cut.
    // With maximums of 500 and 2000, the slot holds 250 HP, and half of 2000 is 1000, so 250 stays
    // 250.
    ASSERT_GT(s.pHpMax_Cal(), 2 * halfOfOld);
    EXPECT_EQ(s._hp, halfOfOld) << "the HP carries over, below the higher maximum";
    EXPECT_EQ(s.pMp(), 0);

    // Back to the weaker weapon at half of the stronger one's HP: capped at half the share.
    s._hp = s.pHpMax_Cal() / 2;
    // The cap at work: with the same maximums the slot now holds 1000 of 2000, and the weaker
    // weapon allows only the same share of 500, so 250 remain. Changing weapons back and forth can
    // therefore not raise HP.
    ASSERT_EQ(Equip(0, old), std::optional<bool>(true));
    EXPECT_EQ(s._hp, s.pHpMax_Cal() / 2);
    EXPECT_TRUE(OnBoard(stronger));

    // A dead slot stays dead.
    s._hp = 0;
    auto third = Ego(kKnight3, 23);
    // Zero HP is carried like any other value, so putting in a new weapon does not revive the
    // slot.
    ASSERT_EQ(Equip(0, third), std::optional<bool>(true));
    EXPECT_EQ(s._hp, 0);
}

TEST_F(EquipSlotsWorld, AFreshSlotKeepsTheBlockItsNewWeaponGives) {
    Weapons().pIsEquipLocks()[2] = false;
    Status& s = SlotStatus(2);
    s.Init();
    // The largest int64 in HP and MP marks a block that has no real values yet. Treating it as HP
    // to carry over and cutting it to the new maximum would give a full bar.
    s._hp = std::numeric_limits<int64_t>::max();
    s.pMp(std::numeric_limits<int64_t>::max());
    auto weapon = Ego(kWizard1, 31);
    ASSERT_EQ(Equip(2, weapon), std::optional<bool>(true));
    // Outside a stage no hero comes and arms the slot: nothing was carried over.
    EXPECT_NE(s._hp, s.pHpMax_Cal());
    EXPECT_NE(s._hp, std::numeric_limits<int64_t>::max());
}

TEST_F(EquipSlotsWorld, ARefusedOrUnflushedRequestChangesNothing) {
    auto weapon = Normal(1);
    Weapons().pIsEquipLocks()[1] = false;
    // Only the equip command is refused here; the flush still has its good default answer.
    replies["/equip_weapon"] = R"({"status":-3})";
    EXPECT_EQ(Equip(1, weapon), std::optional<bool>(false));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"ERROR CODE : -3"});
    EXPECT_TRUE(OnBoard(weapon));
    EXPECT_EQ(Weapons().GetEquip(1)->pWeapon(), nullptr);
    boxes.clear();

    // With the map empty the equip would succeed if it were sent, so the second failure can only
    // come from the flush, which has gold to send and is answered with -7.
    replies.clear();
    Game().pSyncData().AddGold(10);
    syncReply = R"({"status":-7})";
    EXPECT_EQ(Equip(1, weapon), std::optional<bool>(false));
    // The flush's own box, then the equip's.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, Text(99101351) + " (-7)");
    // The one request counted is from the first half of the test. The list of sent requests is not
    // reset in between, unlike the boxes.
    EXPECT_EQ(SentOf("/equip_weapon"), 1u) << "the second equip never left";
    EXPECT_TRUE(OnBoard(weapon));
}

TEST_F(EquipSlotsWorld, UnequipPutsTheWeaponDownWhereDroppedButNeverTheLastOne) {
    auto only = Ego(kKnight1, 41, 0);
    // One weapon has to stay equipped, and this is the only one. The refusal is made in the client
    // and explained by a toast.
    EXPECT_EQ(Unequip(0, {10, 20}), std::optional<bool>(false));
    EXPECT_EQ(Toast(), TableManager::GetString(99101400));
    EXPECT_EQ(Unequip(3, {0, 0}), std::optional<bool>(false)) << "a locked slot";
    EXPECT_EQ(SentCount(), 0u);

    // With a second weapon equipped, slot 1 may be emptied. The HP of 7 is an arbitrary mark to
    // recognise afterwards.
    auto second = Normal(4, 1);
    Status& s = SlotStatus(1);
    s._hp = 7;
    Heard heard(EType::OnWeaponUnequip);
    ASSERT_EQ(Unequip(1, {10, 20}), std::optional<bool>(true));
    EXPECT_EQ(LastSent("/unequip_weapon")["equip_index"], 1);
    EXPECT_EQ(Weapons().GetEquip(1)->pWeapon(), nullptr);
    EXPECT_TRUE(OnBoard(second));
    EXPECT_EQ(second->pEquipIndex(), -1);
    EXPECT_EQ(second->pPos(), (engine::Vec2{10, 20}));
    EXPECT_EQ(s._hp, 7) << "the slot keeps its HP for a later weapon";
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(Unequip(1, {0, 0}), std::optional<bool>(false)) << "an empty slot";
}

TEST_F(EquipSlotsWorld, SwapWithAnEmptySlotMovesWeaponBlockAndHpAndCallsBackTrue) {
    Ego(kKnight1, 51, 0);
    auto moving = Ego(kWizard1, 52, 2);
    Weapons().pIsEquipLocks()[4] = false;
    // Keeps the block itself, not a copy, so the test can later tell whether the same object moved
    // to slot 4 or only its values did.
    const std::shared_ptr<Status> block = Weapons().GetEquip(2)->pStatusShared();
    block->Init_EgoWeapon(moving->pTableInfo(), 0, 0, 0, 0, 0, 0, 0, 0);
    block->_hp = block->pHpMax_Cal() / 3;
    const int64_t hp = block->_hp;
    Heard heard(EType::OnEquipWeaponSwap);

    ASSERT_EQ(Swap(2, 4), std::optional<bool>(true));
    const auto sent = LastSent("/swap_weapon");
    EXPECT_EQ(sent["equip_index_1"], 2);
    EXPECT_EQ(sent["equip_index_2"], 4);
    EXPECT_EQ(Weapons().GetEquip(2)->pWeapon(), nullptr);
    EXPECT_EQ(Weapons().GetEquip(4)->pWeapon(), moving);
    EXPECT_EQ(moving->pEquipIndex(), 4);
    // Compares the pointers: the block travels with its weapon, which is how the HP arrives
    // unchanged.
    EXPECT_EQ(Weapons().GetEquip(4)->pStatusShared(), block);
    EXPECT_EQ(block->_hp, hp);
    EXPECT_EQ(heard.count, 1);

    // The successful swap has already sent requests, so the refusals are checked against the count
    // at this point and not against zero.
    const size_t sentBefore = SentCount();
    EXPECT_EQ(Swap(4, 5), std::optional<bool>(false)) << "slot 5 is locked";
    EXPECT_EQ(Swap(-1, 4), std::optional<bool>(false));
    EXPECT_EQ(SentCount(), sentBefore);
}

TEST_F(EquipSlotsWorld, ActivatingAConfirmedSlotTakesItsPriceAndOpensItEvenWhenGemsFallShort) {
    // These rows are the gem prices of slots 3 and 5. They are set here so that the sums below do
    // not depend on the bundled table.
    _101_global_value::GetItem(101027)->_value1 = 70;
    _101_global_value::GetItem(102118)->_value1 = 500;
    Weapons().pIsEquipLocks().fill(true);
    Weapons().pIsEquipLocks()[0] = false;
    Heard heard(EType::OnWeaponSlotActivated);
    engine::services::Analytics::SetCollectionEnabled(true);
    // Events from before this point may already be in the list, so the new ones are found by their
    // offset.
    const size_t eventsBefore = engine::services::Analytics::Events().size();

    // Slot 3 costs 70, so 100 gems become 30. Slot 5 costs 500 with only 120 held: it still opens,
    // and the gems stop at 0 instead of going to -380.
    struct Case {
        int32_t slot;
        int64_t gems, gemsAfter;
    } cases[] = {{3, 100, 30}, {5, 120, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        Game().SetGem(c.gems);
        EXPECT_TRUE(WeaponManager::ActivateSlot(c.slot));
        EXPECT_FALSE(Weapons().pIsEquipLocks()[static_cast<size_t>(c.slot)]);
        EXPECT_EQ(Game().GetGem(), c.gemsAfter);
    }
    EXPECT_EQ(heard.count, 2);
    const auto& events = engine::services::Analytics::Events();
    // Must stop the test on a mismatch, because the next check indexes into the list.
    ASSERT_EQ(events.size(), eventsBefore + 2);
    const engine::services::AnalyticsEvent first{"spend_virtual_currency",
                                                 {{"virtual_currency_name", std::string("Gem")},
                                                  {"value", int64_t{70}},
                                                  {"source", std::string("ActivateSlot")},
                                                  {"level", static_cast<int64_t>(Game().GetStageCur())}}};
    EXPECT_EQ(events[eventsBefore], first);

    // 1000 gems would pay either price, so the two refusals come from the slot being open already
    // and from the index lying past the last slot.
    Game().SetGem(1000);
    EXPECT_FALSE(WeaponManager::ActivateSlot(3)) << "an open slot is not bought twice";
    EXPECT_FALSE(WeaponManager::ActivateSlot(6));
    EXPECT_EQ(Game().GetGem(), 1000);
    EXPECT_EQ(heard.count, 2);
}

TEST_F(EquipSlotsWorld, EverySlotRequestReadsOnlyTheStatusAndAReplyWithoutOneIsAQuietNo) {
    struct Case {
        const char* reply;
        bool ok;
        std::vector<std::string> boxes;
    } cases[] = {
        {R"({"status":1})", true, {}},
        {R"({"status":-6})", false, {"ERROR CODE : -6"}},
        {R"({"result":1})", false, {}},
    };
    struct Request {
        const char* path;
        std::function<void(std::function<void(bool)>)> send;
    };
    // These calls go straight to WebClient and skip the checks in WeaponManager, so the slots need
    // no weapons or locks prepared. For the equip, 3 is the normal index and -1 means no ego
    // weapon.
    const Request requests[] = {
        {"/activate_weapon_slot", [](auto cb) { WebClient::Instance()->ActivateWeaponSlot(2, cb); }},
        {"/equip_weapon", [](auto cb) { WebClient::Instance()->EquipWeapon(1, 3, -1, cb); }},
        {"/unequip_weapon", [](auto cb) { WebClient::Instance()->UnequipWeapon(1, cb); }},
        {"/swap_weapon", [](auto cb) { WebClient::Instance()->SwapWeapon(0, 1, cb); }},
    };
    for (const auto& r : requests)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(r.path) + " " + c.reply);
            // Boxes pile up from one case to the next, so they are emptied to let each case be
            // compared with its own list.
            boxes.clear();
            replies[r.path] = c.reply;
            EXPECT_EQ(Ask(r.send), std::optional<bool>(c.ok));
            // Only asks for at least one, since the requests of earlier cases with the same path
            // are still counted.
            EXPECT_EQ(SentOf(r.path) > 0, true);
            EXPECT_EQ(BoxTexts(), c.boxes) << "no resend box for a reply without a status";
        }
    EXPECT_EQ(LastSent("/activate_weapon_slot")["weapon_slot_index"], 2);
}

}  // namespace
