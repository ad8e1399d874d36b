// Relic improvement: reinforce (a failure breaks the relic), repair, re-rolling the random
// options with locks, breaking a relic down, and their prices. The server decides each one;
// the client checks the price first and changes its state only once the server agreed.
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/EAssetType.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "core/SoundManager.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Num.h"
#include "engine/platform/Analytics.h"
#include "net/RoadUI.h"
#include "net/WebClient.h"
#include "quests/MissionData.h"
#include "quests/QuestData.h"
#include "relics/RelicData.h"
#include "relics/RelicManager.h"
#include "state/GameData.h"
#include "state/GlobalDefines.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_ItemTaken.h"

namespace {

using RelicPtr = std::shared_ptr<RelicInfo>;
using Table_Enums::EItemType;
using Table_Enums::EOption_Grade;
using Table_Enums::EQuestType;

constexpr int32_t kPieceValue = 101583;
constexpr int32_t kGradeBlocks = 10;

// Callers pass a block base plus a grade, level or count; the sum may be 64-bit and is narrowed to
// the table's key type here, in one place.
int64_t GV(int64_t key) {
    return _101_global_value::Value1(static_cast<int32_t>(key));
}

// The additions stop at the 64-bit limit instead of wrapping. A wrapped total could turn negative,
// and a negative price would pass the balance checks and then add currency in Pay.
int64_t Sum(std::initializer_list<int64_t> parts) {
    int64_t total = 0;
    for (int64_t p : parts) total = engine::num::SaturatingAdd(total, p);
    return total;
}

// The gate for the price functions and requests below: once it has returned true, they read
// pTableInfo() without checking it again.
bool Priced(const RelicInfo* relic) {
    return relic && relic->pTableInfo();
}

int32_t OptionGrade(const RelicInfo& relic) {
    return static_cast<int32_t>(relic.pOptionGrade());
}

// The option-grade term of a price block: GV(base + o + shift) for option grades 1..6.
int64_t GradeTerm(const RelicInfo& relic, int64_t base) {
    // With base 101153, option grade 2 reads key 101155. A grade outside 1..6 adds 0 rather than
    // reading a key of a neighbouring block.
    const int32_t o = OptionGrade(relic);
    return o >= 1 && o <= 6 ? GV(base + o) : 0;
}

// What the server took, taken here too; a balance spent in between stops at 0, and the
// next download shows the server's figure.
int64_t Less(int64_t held, int64_t price) {
    // With 50 held and a price of 80 the difference is -30, so the balance becomes 0.
    return std::max<int64_t>(0, engine::num::SaturatingSub(held, price));
}

// A currency of the account as the prices name it.
struct Currency {
    // The accessors are member pointers, so Pay can charge any mix of currencies in one loop; the
    // name is what the spending report carries.
    const char* name;
    int64_t (GameData::*get)() const;
    void (GameData::*set)(int64_t);
};
constexpr Currency kObsidian{"Obsidian", &GameData::GetObsidian, &GameData::SetObsidian};
constexpr Currency kRelicStone{"RelicStone", &GameData::GetRelicStone, &GameData::SetRelicStone};
constexpr Currency kGem{"Gem", &GameData::GetGem, &GameData::SetGem};
constexpr Currency kRelicPoint{"RelicPoint", &GameData::GetRelicPoint, &GameData::SetRelicPoint};

// Takes what the server took and reports every currency of the operation, a 0 too.
void Pay(std::initializer_list<std::pair<Currency, int64_t>> prices, const char* source) {
    GameData& game = GameData::Instance();
    // The balance is read now, not when the price was checked, so what was gained while the
    // request was under way is kept. An entry with price 0 leaves its balance alone but is still
    // reported.
    for (const auto& [currency, price] : prices) {
        (game.*currency.set)(Less((game.*currency.get)(), price));
        engine::services::Analytics::LogEvent("spend_virtual_currency",
                                              {{"virtual_currency_name", std::string(currency.name)},
                                               {"value", price},
                                               {"source", std::string(source)},
                                               {"level", static_cast<int64_t>(game.GetStageCur())}});
    }
}

MissionData& Missions() {
    return GameData::Instance().pMissionData();
}

// The relic a reply is about: the one asked for while it is held, else the one a newer
// download holds under the same id; none when the relic is gone.
RelicPtr Holding(const RelicPtr& relic) {
    const auto& relics = GameData::Instance().pRelicData().pRelics();
    // A reply can arrive after LoadRelics has replaced the relic objects. Changing the captured
    // object would then alter one that is no longer in the list, hence the second search by server
    // id. The relic passed in must not be null.
    if (std::find(relics.begin(), relics.end(), relic) != relics.end()) return relic;
    for (const RelicPtr& r : relics)
        if (r->pServerID() == relic->pServerID()) return r;
    return nullptr;
}

// What a break-down gives, as the account counts it: relic points, then the pieces.
struct Gain {
    EItemType item;
    int64_t (GameData::*get)() const;
    void (GameData::*set)(int64_t);
    int32_t text;  // the question's line of pieces
};
// Break-down points have text 0 because their line in the question uses kTextDisassemblePoints;
// the other entries hold the text key of their own line.
constexpr Gain kGains[] = {
    {EItemType::RelicPoint, &GameData::GetRelicPoint, &GameData::SetRelicPoint, 0},
    {EItemType::Relic_shard1, &GameData::GetRelicPiece_Magic, &GameData::SetRelicPiece_Magic, 99101389},
    {EItemType::Relic_shard2, &GameData::GetRelicPiece_Rare, &GameData::SetRelicPiece_Rare, 99101390},
    {EItemType::Relic_shard3, &GameData::GetRelicPiece_Unique, &GameData::SetRelicPiece_Unique, 99101391},
    {EItemType::Relic_shard4, &GameData::GetRelicPiece_Legend, &GameData::SetRelicPiece_Legend, 99101392},
    {EItemType::Relic_shard5, &GameData::GetRelicPiece_Set, &GameData::SetRelicPiece_Set, 99101393},
    {EItemType::Relic_shard6, &GameData::GetRelicPiece_Set_Honor, &GameData::SetRelicPiece_Set_Honor,
     99101394},
};

// The result points into the constant table, so it stays valid and nobody owns it; null means the
// item is not something a break-down gives.
const Gain* GainOf(EItemType item) {
    for (const Gain& g : kGains)
        if (g.item == item) return &g;
    return nullptr;
}

// The pieces a break-down gives: the honor pieces for an honor relic, else by option grade.
const Gain* PiecesOf(const RelicInfo& relic) {
    const auto item = RelicManager::GetDisassemblePieceType(&relic);
    return item ? GainOf(*item) : nullptr;
}

// The main option grows one step for the level just reached, off the slot blocks while
// it changes so that an equipped relic is counted once.
void GrowMainOption(RelicInfo& relic) {
    // Call this after the level has been raised, because pReinforce() goes into the formula. With
    // value 10, add 2, rate 0.1 and new level 3, the step gives 12 + 12 × 3 × 0.1 = 15.6, and the
    // next step starts from 15.6. Just the first parameter grows.
    auto& options = relic.pOptions();
    if (options.empty()) return;
    RelicOption& main = options.front();
    auto params = main.pOption().pParams();
    if (params.empty()) return;
    const auto* row = relic.pTableInfo();
    // The effect has to come off while the old number is still in place; after the change, more
    // would be taken away than was once applied.
    if (relic.pIsEquiped()) main.CancelApply();
    params[0] =
        RelicManager::GetReinforceValue(params[0], row->_option_add, row->_option_rate, relic.pReinforce());
    if (relic.pIsEquiped()) main.Apply();
}

bool SameOption(const RelicOption& a, const RelicOption& b) {
    const auto pa = a.pOption().pParams();
    const auto pb = b.pOption().pParams();
    // The four-iterator form of std::equal also compares the lengths, so a shorter list never
    // matches a longer one. Parameters must be exactly equal; slot and description play no part.
    return a.pOption().GetOptionType() == b.pOption().GetOptionType() &&
           a.pOverlapType() == b.pOverlapType() && std::equal(pa.begin(), pa.end(), pb.begin(), pb.end());
}

void AfterRepair(const RelicPtr& relic) {
    // The broadcast waits until the player closes the message. The lambda holds its own pointer,
    // so the relic outlives the wait even if it leaves the list meanwhile.
    auto closed = [relic] { ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnRelicRepair(relic)); };
    const std::string text = TableManager::GetString(RelicManager::kTextRepaired);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowMessageBox(text, EMessageBoxType::OK, [closed](bool) { closed(); });
    else
        RoadUI::ShowMessageBox(text, closed);
}

void OnDisassembled(const RelicPtr& relic) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::Relic_Break);
    UIManager* ui = UIManager::Instance();
    // The popup is optional: without a UI, or when the panel is of another type, the gains are
    // still credited below and just not shown.
    auto* popup = ui ? dynamic_cast<UIPanel_ItemTaken*>(ui->ShowPanel(EUIPanelType::ItemTaken)) : nullptr;
    if (popup) popup->Init(TableManager::GetString(RelicManager::kTextDisassembleTitle), "");
    const int64_t points = RelicManager::GetDisassembleRelicPoint(relic.get());
    RelicManager::AddDisassembleGain(EItemType::RelicPoint, points);
    if (popup) popup->AddItem(EItemType::RelicPoint, points);
    if (const Gain* pieces = PiecesOf(*relic)) {
        const int64_t count = RelicManager::GetDisassembleRelicPiece();
        RelicManager::AddDisassembleGain(pieces->item, count);
        if (popup) popup->AddItem(pieces->item, count);
    }
    // The caller's pointer keeps the relic alive past its removal, so the broadcast at the end can
    // still hand it on. Listeners then find the list already without it.
    RelicManager::RemoveRelic(relic);
    Missions().AddHardMissionProgress(EQuestType::Relic_Dismantle, 1);
    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnRelicDisassemble(relic));
}

}  // namespace

// --- prices

int64_t RelicManager::GetReinforceNeedObsidian(const RelicInfo* relic) {
    if (!Priced(relic)) return 0;
    // Three terms: current level, relic grade, option grade. Level 3, grade 4 and option grade 2
    // read keys 101147, 101163 and 101155.
    return Sum({GV(101144 + relic->pReinforce()), GV(101159 + relic->pTableInfo()->_grade),
                GradeTerm(*relic, 101153)});
}

int64_t RelicManager::GetReinforceNeedRelicStone(const RelicInfo* relic) {
    if (!Priced(relic)) return 0;
    // The same three terms from the stone keys: level 3, grade 4 and option grade 2 read 101173,
    // 101189 and 101181.
    return Sum({GV(101170 + relic->pReinforce()), GV(101185 + relic->pTableInfo()->_grade),
                GradeTerm(*relic, 101179)});
}

int32_t RelicManager::GetReinforcePercent(int32_t reinforce) {
    // The upper bound also keeps the key inside its block: level 10 would read 101206, which holds
    // the break-down points of relic grade 1.
    if (reinforce < 0 || reinforce >= GlobalDefines::_relicReinforceMax) return 0;
    return static_cast<int32_t>(GV(101196 + reinforce));
}

int32_t RelicManager::GetDisassembleRelicPoint(const RelicInfo* relic) {
    if (!Priced(relic)) return 0;
    return static_cast<int32_t>(GV(101205 + relic->pTableInfo()->_grade));
}

std::optional<EItemType> RelicManager::GetDisassemblePieceType(const RelicInfo* relic) {
    if (!Priced(relic)) return std::nullopt;
    // Tested before the option grade, so an honor relic gives Relic_shard6 whatever that grade is.
    if (relic->pTableInfo()->_is_honor != 0) return EItemType::Relic_shard6;
    switch (relic->pOptionGrade()) {
        case EOption_Grade::Magic:
            return EItemType::Relic_shard1;
        case EOption_Grade::Rare:
            return EItemType::Relic_shard2;
        case EOption_Grade::Unique:
            return EItemType::Relic_shard3;
        case EOption_Grade::Legend:
            return EItemType::Relic_shard4;
        case EOption_Grade::Set:
            return EItemType::Relic_shard5;
        default:
            return std::nullopt;
    }
}

void RelicManager::AddDisassembleGain(EItemType item, int64_t count) {
    const Gain* gain = GainOf(item);
    // A count of 0 or less is dropped, so this can raise a balance but not lower it.
    if (!gain || count <= 0) return;
    GameData& game = GameData::Instance();
    (game.*gain->set)(engine::num::SaturatingAdd((game.*gain->get)(), count));
}

void RelicManager::PayGems(int64_t price, const char* source) {
    // Going through Pay gives callers the same floor at 0 and the same spending report as the
    // operations below.
    Pay({{kGem, price}}, source);
}

int64_t RelicManager::GetDisassembleRelicPiece() {
    return GV(kPieceValue);
}

int64_t RelicManager::GetRepairNeedRelicPoint(const RelicInfo* relic) {
    if (!Priced(relic)) return 0;
    // The level block starts at level 0 and the two grade blocks at grade 1; the "- 1" makes
    // option grade 1 land on 101237. Grade 2, level 0 and option grade 1 read 101217, 101226 and
    // 101237.
    return Sum({GV(101215 + relic->pTableInfo()->_grade), GV(101226 + relic->pReinforce()),
                GradeTerm(*relic, 101237 - 1)});
}

int64_t RelicManager::GetRepairNeedGem(const RelicInfo* relic) {
    if (!Priced(relic)) return 0;
    return Sum({GV(101242 + relic->pTableInfo()->_grade), GV(101253 + relic->pReinforce()),
                GradeTerm(*relic, 101264 - 1)});
}

namespace {

// One currency's option-change price: the option grade's term (Magic..Legend), the lock
// count's and the relic grade's block.
int64_t OptionChangePrice(const RelicInfo* relic, int32_t n, int64_t gradeBase, int64_t lockBase,
                          int64_t blockBase, int64_t perLockBase) {
    if (!Priced(relic)) return 0;
    const int32_t o = OptionGrade(*relic);
    const int32_t g = relic->pTableInfo()->_grade;
    // The bounds keep the two currencies apart: an obsidian lookup for option grade 6 would read
    // 101279, which is the gem key of option grade 2.
    const int64_t grade = o >= 2 && o <= 5 ? GV(gradeBase + o) : 0;
    // Without locks no key is read: 101282, the obsidian base itself, is the gem key of option
    // grade 5.
    const int64_t locks = n > 0 ? GV(lockBase + n) : 0;
    int64_t block = 0;
    if (g >= 1 && g <= kGradeBlocks) {
        // Each relic grade has four keys in a row: obsidian base, gem base, obsidian per lock, gem
        // per lock. For obsidian at grade 3 with two locks, the offset is 8 and the block costs
        // GV(101297) + 2 × GV(101299).
        const int64_t at = 4 * int64_t{g - 1};
        block = Sum({GV(blockBase + at), engine::num::SaturatingMul<int64_t>(n, GV(perLockBase + at))});
    }
    return Sum({grade, locks, block});
}

}  // namespace

int64_t RelicManager::GetOptionChangeNeedObsidian(const RelicInfo* relic, int32_t lockCount) {
    return OptionChangePrice(relic, lockCount, 101273, 101282, 101289, 101291);
}

int64_t RelicManager::GetOptionChangeNeedGem(const RelicInfo* relic, int32_t lockCount) {
    return OptionChangePrice(relic, lockCount, 101277, 101285, 101290, 101292);
}

// --- reinforce

void RelicManager::DoReinforce(const RelicPtr& relic, std::function<void(bool, bool)> callback) {
    // Capturing by reference is enough because refuse runs before this function returns. The reply
    // handler below runs later and therefore copies the callback.
    auto refuse = [&callback] {
        if (callback) callback(false, false);
    };
    if (!Priced(relic.get()) || relic->pIsBroken() ||
        relic->pReinforce() >= GlobalDefines::_relicReinforceMax)
        return refuse();
    GameData& game = GameData::Instance();
    // Both prices are fixed here and carried into the reply, so the amounts taken are the ones the
    // balances were checked against.
    const int64_t obsidian = GetReinforceNeedObsidian(relic.get());
    const int64_t stones = GetReinforceNeedRelicStone(relic.get());
    WebClient* web = WebClient::Instance();
    if (game.GetObsidian() < obsidian || game.GetRelicStone() < stones || !web) return refuse();
    web->RelicReinforce(relic->pServerID(), [relic, obsidian, stones, callback](bool ok, bool isSuccess) {
        if (!ok) {
            if (callback) callback(false, false);
            return;
        }
        // Paid before the relic is looked up and for a failed attempt too: the server has taken
        // the price even if the relic is no longer held.
        Pay({{kObsidian, obsidian}, {kRelicStone, stones}}, "RelicReinforce");
        GameData& g = GameData::Instance();
        if (RelicPtr held = Holding(relic)) {
            if (isSuccess) {
                // The level goes first, since GrowMainOption and the mission both read the new
                // one.
                held->pReinforce(held->pReinforce() + 1);
                GrowMainOption(*held);
                Missions().SetHardMissionProgress(EQuestType::Relic_BestUpValue, held->pReinforce());
            } else {
                // Unequip must come before the broken mark: the local Unequip does nothing for a
                // broken relic, which would leave its options applied.
                Unequip(held);
                held->pIsBroken(true);
            }
            ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnRelicReinforce(held, isSuccess));
            g.pQuestData().OnRelicReinforce(*held);
        }
        if (callback) callback(true, isSuccess);
    });
}

// --- repair

void RelicManager::Repair(const RelicPtr& relic, EAssetType priceType, std::function<void(bool)> onResult) {
    // Unlike DoReinforce, a refusal here is silent: the callback is not called, so a caller must
    // not wait for it.
    if (!Priced(relic.get()) || !relic->pIsBroken()) return;
    if (priceType != EAssetType::Gem && priceType != EAssetType::RelicPoint) return;
    const bool useGem = priceType == EAssetType::Gem;
    const int64_t price = useGem ? GetRepairNeedGem(relic.get()) : GetRepairNeedRelicPoint(relic.get());
    GameData& game = GameData::Instance();
    WebClient* web = WebClient::Instance();
    if ((useGem ? game.GetGem() : game.GetRelicPoint()) < price || !web) return;
    web->RepairRelic(relic->pServerID(), useGem, [relic, useGem, price, onResult](bool ok) {
        if (!ok) return;
        // One of the two prices is always 0, so a single call serves both ways of paying and the
        // report names both currencies.
        Pay({{kGem, useGem ? price : 0}, {kRelicPoint, useGem ? 0 : price}}, "RepairRelic");
        GameData& g = GameData::Instance();
        if (RelicPtr held = Holding(relic)) {
            // The mark is cleared first because the local Equip ignores a broken relic.
            held->pIsBroken(false);
            // As the server does: back into a free slot when no relic of its kind is in one.
            RelicData& data = g.pRelicData();
            if (static_cast<int32_t>(data.pEquips().size()) < data.pRelicSlotMax() &&
                !IsEquiped(held->pTableInfo()->_key))
                Equip(held);
            AfterRepair(held);
        }
        // Mission and callback follow the server's agreement, not the lookup, so they run even
        // when the relic has gone.
        Missions().AddHardMissionProgress(EQuestType::Relic_Restore, 1);
        if (onResult) onResult(true);
    });
}

// --- option change

void RelicManager::ChangeOption(const RelicPtr& relic, const std::vector<bool>& locks, EAssetType priceType,
                                std::function<void(bool)> callback) {
    if (!Priced(relic.get())) return;
    // Each lock set to true counts towards the price, including one with no matching option.
    const auto n = static_cast<int32_t>(std::count(locks.begin(), locks.end(), true));
    if (n > kMostLocks) return;
    if (priceType != EAssetType::Gem && priceType != EAssetType::Obsidian) return;
    const bool useGem = priceType == EAssetType::Gem;
    const int64_t price =
        useGem ? GetOptionChangeNeedGem(relic.get(), n) : GetOptionChangeNeedObsidian(relic.get(), n);
    GameData& game = GameData::Instance();
    WebClient* web = WebClient::Instance();
    if ((useGem ? game.GetGem() : game.GetObsidian()) < price || !web) return;
    web->ChangeRelicOption(
        *relic, useGem, locks,
        [relic, locks, useGem, price, callback](bool ok, const std::vector<int32_t>& keys) {
            if (ok) {
                Pay({{kGem, useGem ? price : 0}, {kObsidian, useGem ? 0 : price}}, "ChangeRelicOption");
                if (RelicPtr held = Holding(relic)) {
                    auto& options = held->pOptions();
                    // Option 0 is the main option and is never re-rolled. The reply's keys share
                    // the indexes of the options, so keys[0] is skipped and a short reply leaves
                    // the remaining options as they were.
                    for (size_t i = 1; i < options.size() && i < keys.size(); ++i) {
                        // Locks start at the first random option, one index behind. With locks
                        // {true, false} and three options, option 1 stays and option 2 takes
                        // keys[2].
                        if (i - 1 < locks.size() && locks[i - 1]) continue;
                        const auto* row = _122_relic_option::GetItem(keys[i]);
                        // An unknown key keeps the old option; an unchanged one is left applied.
                        if (!row) continue;
                        RelicOption rolled(held->pTableInfo()->_slot, row);
                        if (SameOption(rolled, options[i])) continue;
                        // The old option has to be withdrawn before it is overwritten, as its
                        // numbers are gone afterwards. An unequipped relic has nothing applied, so
                        // both calls are skipped.
                        if (held->pIsEquiped()) options[i].CancelApply();
                        options[i] = std::move(rolled);
                        if (held->pIsEquiped()) options[i].Apply();
                    }
                    ObserverSystem::Handler::Broadcast(ObserverSystem::Msg::OnRelicOptionChange(held));
                }
                Missions().AddHardMissionProgress(EQuestType::Relic_Change, 1);
            }
            // Comes after all local changes, so the callback sees the new options; a server
            // refusal is passed on as false.
            if (callback) callback(ok);
        });
}

// --- breaking down

void RelicManager::Disassemble(const RelicPtr& relic) {
    if (!Priced(relic.get())) return;
    std::string text = TableManager::GetString(kTextDisassembleAsk) + "\n" +
                       TableManager::GetString(kTextDisassemblePoints, GetDisassembleRelicPoint(relic.get()));
    // A relic that gives no pieces gets a question with the points line alone.
    if (const Gain* pieces = PiecesOf(*relic))
        text += "\n" + TableManager::GetString(pieces->text, GetDisassembleRelicPiece());
    // The answer and the reply both come later, so each lambda keeps its own pointer to the relic,
    // and the web client is fetched anew once the player agrees.
    auto confirmed = [relic](bool ok) {
        if (!ok) return;
        WebClient* web = WebClient::Instance();
        if (!web) return;
        web->DisassembleRelic(relic->pServerID(), [relic](bool done) {
            if (!done) return;
            // Nothing is credited or removed until the server has agreed, and nothing is credited
            // for a relic that is no longer held.
            if (RelicPtr held = Holding(relic)) OnDisassembled(held);
        });
    };
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowMessageBox(text, EMessageBoxType::ConfirmCancel, confirmed);
        return;
    }
    // Nothing to ask on: a break-down is never made unasked.
    engine::log::Info("RelicManager.Disassemble: no screen to ask on; " + text);
}
