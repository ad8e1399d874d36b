/*
 * Builds the row and page templates of the member and ranking tabs in code and fills them from the
 * guild data. The templates name their children, and each Awake finds them again by those names. A
 * Refresh hides the pooled rows, takes as many as the data needs, fills them through InIt and
 * stacks them with Lay. The member tab also redraws its login times once a second and passes a
 * click on a row's manage button to the window in _ManageMember.
 */
#include "guild/UICom_Guild_Main_Member.h"

#include <algorithm>
#include <cmath>

#include "core/BigIntegerUtils.h"
#include "core/SoundManager.h"
#include "core/TimeUtils.h"
#include "engine/base/Algo.h"
#include "engine/base/Num.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "guild/GuildData.h"
#include "guild/GuildTyping.h"
#include "guild/GuildWindowParts.h"
#include "guild/UICom_Guild_ManageMember.h"
#include "state/GameData.h"
#include "tables/TableManager.h"
#include "tables/_101_global_value.h"
#include "ui/PooledRows.h"
#include "ui/TemplateParts.h"

namespace tp = template_parts;
using engine::SceneObject;
using RT = GuildManager::RefreshType;

namespace {

// Keys into the string table; the last three texts are each given one argument to fill in.
constexpr int32_t kTextMaster = 99103630;
constexpr int32_t kTextSubMaster = 99103707;
constexpr int32_t kTextMember = 99103631;
constexpr int32_t kTextLastLogin = 99103706;
constexpr int32_t kTextRank = 99101411;
constexpr int32_t kTextPercent = 99101412;

using guild_ui::SetText;

// The child names are a contract with UICom_Guild_Main_Member_Slot::Awake: rename one here and its
// lookup there finds nothing.
void MemberSlotTemplate(SceneObject& root) {
    // Rows are stacked kSlotHeight apart, so being 6 lower leaves a gap of 6 between neighbours.
    engine::RectTransform::Ensure(&root)->SetSizeDelta({620, UICom_Guild_Main_Member::kSlotHeight - 6});
    root.AddComponent<engine::Image>()->SetColor({0.22f, 0.22f, 0.28f, 1});
    using A = engine::TextAnchor;
    tp::Picture(&root, "Tier", {"Atlas/UI", "Guild_Tier_0"}, {56, 56}, {-270, 0});
    tp::Label(&root, "Job", {120, 36}, {-170, 20}, 22);
    tp::Label(&root, "Lv", {120, 34}, {-170, -20}, 20);
    tp::Label(&root, "Name", {200, 40}, {-10, 18}, 26, A::MiddleLeft);
    tp::Label(&root, "Exp", {200, 34}, {-10, -22}, 20, A::MiddleLeft);
    tp::Label(&root, "RecentAccess", {140, 34}, {170, 0}, 20);
    tp::SetButtonText(tp::TextButton(&root, "BtnManage", {270, 0}, {70, 60}), "...");
    // Added last, so that the children its Awake looks up already exist.
    root.AddComponent<UICom_Guild_Main_Member_Slot>();
}

void MemberTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({660, 660});
    // Awake looks for the row parent at "Members/Content", so these two names must match that
    // path.
    tp::ScrollList(&root, "Members", "Content", {0.08f, 0.08f, 0.12f, 1}, {640, 640}, {0, 0});
    root.AddComponent<UICom_Guild_Main_Member>();
}

void RankingSlotTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({620, UICom_Guild_Main_Ranking::kSlotHeight - 6});
    root.AddComponent<engine::Image>()->SetColor({0.22f, 0.22f, 0.28f, 1});
    using A = engine::TextAnchor;
    tp::Label(&root, "Ranking", {100, 36}, {-255, 16}, 24);
    tp::Label(&root, "Percent", {100, 30}, {-255, -20}, 18);
    tp::Picture(&root, "Amblum", {"Atlas/UI", guild_typing::EmblemSprite(0)}, {64, 64}, {-160, 0});
    tp::Label(&root, "Lv", {80, 30}, {-95, -22}, 18);
    tp::Label(&root, "Name", {200, 40}, {20, 16}, 26, A::MiddleLeft);
    tp::Label(&root, "MemberNum", {100, 30}, {-10, -22}, 20);
    tp::Label(&root, "Exp", {150, 36}, {220, 0}, 22);
    root.AddComponent<UICom_Guild_Main_Ranking_Slot>();
}

void RankingTemplate(SceneObject& root) {
    engine::RectTransform::Ensure(&root)->SetSizeDelta({660, 660});
    tp::ScrollList(&root, "Ranks", "Content", {0.08f, 0.08f, 0.12f, 1}, {640, 540}, {0, 55});
    // The player's own guild uses the same row template but hangs outside the scrolled content, so
    // the pool and Lay never touch it. If no instance can be made, the page has no such row and
    // Refresh skips it.
    if (SceneObject* mine =
            engine::resources::Instantiate(UICom_Guild_Main_Ranking_Slot::kTemplatePath, &root)) {
        mine->SetName("SlotMy");
        engine::RectTransform::Of(mine)->SetAnchoredPosition({0, -280});
        if (auto* back = mine->GetComponent<engine::Image>()) back->SetColor({0.3f, 0.26f, 0.16f, 1});
    }
    root.AddComponent<UICom_Guild_Main_Ranking>();
}

// Registration happens as a side effect of initializing this constant. The chain stops at the
// first call that returns false, leaving the later templates unregistered.
const bool kRegistered =
    engine::resources::RegisterTemplate(UICom_Guild_Main_Member_Slot::kTemplatePath, MemberSlotTemplate) &&
    engine::resources::RegisterTemplate(UICom_Guild_Main_Member::kTemplatePath, MemberTemplate) &&
    engine::resources::RegisterTemplate(UICom_Guild_Main_Ranking_Slot::kTemplatePath, RankingSlotTemplate) &&
    engine::resources::RegisterTemplate(UICom_Guild_Main_Ranking::kTemplatePath, RankingTemplate);

// Collects the active children that carry a Slot, in sibling order; a missing parent gives an
// empty list.
template <class Slot>
std::vector<Slot*> Shown(const engine::Ref<engine::RectTransform>& parent) {
    std::vector<Slot*> out;
    if (auto* content = parent.Get())
        for (size_t i = 0; i < content->gameObject()->childCount(); ++i)
            if (SceneObject* child = content->gameObject()->GetChild(i); child && child->activeSelf())
                if (auto* slot = child->GetComponent<Slot>()) out.push_back(slot);
    return out;
}

// Shown rows from the top in sibling order, and the content as tall as they are.
template <class Slot>
void Lay(const engine::Ref<engine::RectTransform>& parent, float step) {
    // With a step of 100, three rows go to 0, -100 and -200 and the content becomes 300 high.
    // Without rows the height is 0; the width is kept.
    float y = 0;
    for (Slot* slot : Shown<Slot>(parent)) {
        tp::PlaceRow(slot->gameObject(), {0, -y});
        y += step;
    }
    if (auto* content = parent.Get()) content->SetSizeDelta({content->sizeDelta().x, y});
}

}  // namespace

// Returns the index of the first limit that the level does not exceed, or 5 when it is above all
// five. The table holds the limits times ten: with 100 and 200 as the first two values, level 10
// gives tier 0 and level 15 gives tier 1. The keys must stay in order of rising limits.
int32_t GuildTierOf(int32_t level) {
    const int64_t lv = level;
    int32_t tier = 0;
    for (int32_t key : {101657, 101658, 101659, 101660, 101661}) {
        if (lv <= _101_global_value::Value1(key) / 10) return tier;
        ++tier;
    }
    return tier;
}

// ---- member rows

void UICom_Guild_Main_Member_Slot::Awake() {
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _imgJob = tp::FindComponent<engine::Image>(root, "Tier");
    _textJob = text("Job");
    _textUserLv = text("Lv");
    _textUserName = text("Name");
    _textExp = text("Exp");
    _textrecentaccess = text("RecentAccess");
    _gbjManageBtn = root->Find("BtnManage");
    // Bound once per row. What a click does is decided by _onBtnManage, which InIt replaces on
    // each fill, so a reused row needs no new binding.
    tp::BindClick(_gbjManageBtn.Get(), [this] { OnBtnManage(); });
}

// Runs again whenever a pooled row is reused, so it must set everything that could differ from the
// member shown before. Both the member and its _basicInfo must be non-null.
void UICom_Guild_Main_Member_Slot::InIt(std::shared_ptr<GuildMemberInfo> member, bool isMaster,
                                        bool isSubMaster, bool mayManage,
                                        std::function<void(std::shared_ptr<GuildMemberInfo>)> onManage) {
    // The parameter is empty after this move; the code below reads _memberinfo instead.
    _memberinfo = std::move(member);
    _isMaster = isMaster;
    _isSubMaster = isSubMaster;
    const BasicMemberInfo& basic = *_memberinfo->_basicInfo;
    if (auto* image = _imgJob.Get())
        image->SetSprite(
            tp::LoadSprite({"Atlas/UI", "Guild_Tier_" + std::to_string(GetStageTier(basic._lv))}));
    if (auto* t = _textJob.Get()) {
        // Master is tested first and wins if both flags are set.
        t->SetText(TableManager::GetString(isMaster      ? kTextMaster
                                           : isSubMaster ? kTextSubMaster
                                                         : kTextMember));
        // Set in both cases, since a reused row may still have the officer colour.
        t->SetColor(isMaster || isSubMaster ? _clrMaster : engine::Color::white());
    }
    SetText(_textUserLv, "Lv." + std::to_string(basic._lv));
    SetText(_textUserName, basic._name);
    SetText(_textExp, BigIntegerUtils::ConvertToUserAssetString(_memberinfo->_exp));
    RefreshTime();
    if (auto* o = _gbjManageBtn.Get()) o->SetActive(mayManage);
    // Dropping the callback along with the button keeps a reused row from holding the action of
    // its former member.
    _onBtnManage = mayManage ? std::move(onManage) : nullptr;
}

void UICom_Guild_Main_Member_Slot::RefreshTime() {
    if (!_memberinfo) return;
    // Rounded down to whole seconds, so 59.9 counts as 59 and a minute shows only once it has
    // fully passed.
    const auto seconds = static_cast<int64_t>(std::floor(_memberinfo->_passedLoginTime));
    SetText(_textrecentaccess,
            TableManager::GetString(kTextLastLogin, TimeUtils::GetRemainTimeString_Simple(seconds)));
}

void UICom_Guild_Main_Member_Slot::OnBtnManage() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundManager::ESFX::BtnCommon);
    if (_memberinfo && _onBtnManage) _onBtnManage(_memberinfo);
}

// ---- member tab

void UICom_Guild_Main_Member::Awake() {
    UICom_Guild_Main_Item::Awake();
    _rtMemberParent = engine::RectTransform::Of(gameObject()->Find("Members/Content"));
}

std::vector<UICom_Guild_Main_Member_Slot*> UICom_Guild_Main_Member::ShownSlots() const {
    return Shown<UICom_Guild_Main_Member_Slot>(_rtMemberParent);
}

// Rebuilds the rows only for All and Member, but restarts the timer for other types too.
void UICom_Guild_Main_Member::Refresh(RT type) {
    if (type == RT::All || type == RT::Member) {
        // Hiding all rows first means that those not taken again, after the guild has shrunk, stay
        // hidden.
        for (auto& s : _slots)
            if (auto* slot = s.Get()) slot->gameObject()->SetActive(false);
        // Leaves the whole method, so a timer already running goes on; RefreshTime copes with a
        // missing guild and with no shown rows.
        if (!_guildinfo || _guildinfo->_guildmembers.empty()) return;
        const int32_t me = GameData::Instance().GetPlayerID();
        const int32_t master = _guildinfo->_masterplayerid;
        const int32_t sub = _guildinfo->_submasterplayerid;
        SceneObject* parent = _rtMemberParent.Get() ? _rtMemberParent->gameObject() : nullptr;
        for (const auto& member : _guildinfo->_guildmembers) {
            auto* slot = TakePooledRow(_slots, parent, false);
            if (!slot) break;
            const int32_t id = member->_basicInfo->_id;
            // The master may manage everyone but himself, the submaster everyone but the master
            // and himself, and others nobody. With master 1 and submaster 2, player 2 gets the
            // button on member 3 but not on 1 or 2.
            const bool mayManage = id != master && (me == master || (me == sub && id != sub));
            slot->InIt(member, id == master, id == sub, mayManage,
                       [this](std::shared_ptr<GuildMemberInfo> m) { OnBtnManage(std::move(m)); });
        }
        std::vector<UICom_Guild_Main_Member_Slot*> order;
        // Hidden rows are included, so that they too get a place, behind the shown ones.
        for (auto& s : _slots)
            if (auto* slot = s.Get()) order.push_back(slot);
        // Moved to the front one by one, so the screen shows the reverse of this order.
        engine::algo::Sort(order, [](UICom_Guild_Main_Member_Slot* a, UICom_Guild_Main_Member_Slot* b) {
            // Hidden rows sort first and so end up last among the siblings. A sorted order of
            // hidden, Ann level 5, Bob level 5, submaster, master appears as master, submaster,
            // Bob, Ann, with the hidden row at the end.
            const bool aHidden = !a->gameObject()->activeSelf(), bHidden = !b->gameObject()->activeSelf();
            if (aHidden != bHidden) return aHidden;
            if (a->_isMaster != b->_isMaster) return b->_isMaster;
            if (a->_isSubMaster != b->_isSubMaster) return b->_isSubMaster;
            // Two hidden rows are compared by the members they kept from their last fill, so
            // hiding a row must not clear _memberinfo.
            const auto& x = *a->_memberinfo->_basicInfo;
            const auto& y = *b->_memberinfo->_basicInfo;
            if (x._lv != y._lv) return x._lv < y._lv;
            return x._name < y._name;
        });
        for (auto* slot : order) slot->gameObject()->SetAsFirstSibling();
        // Must follow the reordering, because Lay places rows by sibling order.
        Lay<UICom_Guild_Main_Member_Slot>(_rtMemberParent, kSlotHeight);
    }
    // Stopping first keeps repeated refreshes from piling up timers. An inactive tab gets none
    // until a Refresh finds it active.
    StopAllRoutines();
    if (gameObject()->activeInHierarchy()) StartRoutine(CoLoginTimer(), {.name = "login"});
}

engine::Routine UICom_Guild_Main_Member::CoLoginTimer() {
    // Has no end of its own; the StopAllRoutines in Refresh ends it. The wait comes first because
    // InIt has just drawn the times.
    for (;;) {
        co_await engine::WaitForSeconds(1.0);
        RefreshTime();
    }
}

void UICom_Guild_Main_Member::RefreshTime() {
    if (!_guildinfo) return;
    // Goes before the redraw: the rows share their member objects with the guild, so they show
    // whatever this call changes in them.
    _guildinfo->TimePass_Member();
    for (auto* slot : ShownSlots()) slot->RefreshTime();
}

// Does nothing until _ManageMember has been set.
void UICom_Guild_Main_Member::OnBtnManage(std::shared_ptr<GuildMemberInfo> member) {
    auto* manage = _ManageMember.Get();
    if (!manage) return;
    manage->gameObject()->SetActive(true);
    manage->InIt(_guildinfo, std::move(member));
}

// ---- ranking rows

void UICom_Guild_Main_Ranking_Slot::Awake() {
    SceneObject* root = gameObject();
    auto text = [root](std::string_view path) { return tp::FindComponent<engine::Text>(root, path); };
    _imgAmblum = tp::FindComponent<engine::Image>(root, "Amblum");
    _textRanking = text("Ranking");
    _textPercent = text("Percent");
    _textLv = text("Lv");
    _textName = text("Name");
    _textMemberNum = text("MemberNum");
    _textExp = text("Exp");
}

// The rank's share of the whole ranking, so a smaller number is a better place: rank 1 of 200
// gives 0.5. A ranking without places gives 0 instead of a division by zero.
float UICom_Guild_Main_Ranking_Slot::Percent(int32_t rank, int32_t lastRanking) {
    if (lastRanking < 1) return 0;
    const float p = static_cast<float>(rank) / static_cast<float>(lastRanking) * 100.0f;
    // Keeps two decimals: rank 1 of 3 is 33.333, scaled to 3333.3, rounded to 3333 and returned as
    // 33.33.
    return engine::num::RoundHalfEven(p * 100.0f) / 100.0f;
}

void UICom_Guild_Main_Ranking_Slot::InIt(const GuildRankingInfo& row, int32_t lastRanking) {
    const int32_t level = row.GetLevel();
    if (auto* image = _imgAmblum.Get())
        image->SetSprite(
            tp::LoadSprite({"Atlas/UI", guild_typing::EmblemSprite(guild_typing::EmblemIndex(level))}));
    SetText(_textRanking, TableManager::GetString(kTextRank, std::to_string(row._rank)));
    SetText(_textPercent, TableManager::GetString(kTextPercent, Percent(row._rank, lastRanking)));
    SetText(_textLv, "Lv." + std::to_string(level));
    SetText(_textName, row._name);
    SetText(_textMemberNum,
            std::to_string(row._memberCount) + "/" + std::to_string(GuildManager::GuildMemberMax));
    SetText(_textExp, BigIntegerUtils::ConvertToUserAssetString(row._exp));
}

// ---- ranking tab

void UICom_Guild_Main_Ranking::Awake() {
    UICom_Guild_Main_Item::Awake();
    _slotParent = engine::RectTransform::Of(gameObject()->Find("Ranks/Content"));
    _slot_My = tp::FindComponent<UICom_Guild_Main_Ranking_Slot>(gameObject(), "SlotMy");
}

std::vector<UICom_Guild_Main_Ranking_Slot*> UICom_Guild_Main_Ranking::ShownSlots() const {
    return Shown<UICom_Guild_Main_Ranking_Slot>(_slotParent);
}

void UICom_Guild_Main_Ranking::Refresh(RT type) {
    if ((type != RT::All && type != RT::Ranking) || !_guildData) return;
    // A reference, so the sorting and the rank changes below alter the list inside GuildData
    // itself.
    auto& rows = _guildData->_rankingInfos;
    if (rows.empty()) return;  // the slots stay as they were
    // Ranks must be in order before the tie pass, which compares only neighbours. Once tied rows
    // share a rank, later refreshes order them by name.
    engine::algo::Sort(rows, [](const GuildRankingInfo& a, const GuildRankingInfo& b) {
        if (a._rank != b._rank) return a._rank < b._rank;
        if (a._exp != b._exp) return a._exp < b._exp;
        return a._name < b._name;
    });
    // Equal exps in a row share the first one's rank, once per ranking read.
    if (!_guildData->pIsRankingRefresh()) {
        // The pass works on its own output, so it must not run twice on the same ranks: 1, 2, 2, 2
        // would become 1, 2, 1, 0.
        _guildData->SetRankingRefreshed();
        // Matches no real exp as long as these are not negative, so the first row keeps its rank.
        int64_t previous = -1;
        int32_t k = 0;
        for (auto& row : rows) {
            if (row._exp == previous) {
                // k counts the ties already met in this run. Ranks 1, 2, 3, 4 with exps 90, 80,
                // 80, 80 become 1, 2, 2, 2: the third row loses 1, the fourth 2. A following rank
                // 5 with another exp stays 5.
                row._rank -= k + 1;
                ++k;
            } else {
                k = 0;
            }
            previous = row._exp;
        }
    }
    for (auto& s : _slots)
        if (auto* slot = s.Get()) slot->gameObject()->SetActive(false);
    SceneObject* parent = _slotParent.Get() ? _slotParent->gameObject() : nullptr;
    for (const auto& row : rows)
        if (auto* slot = TakePooledRow(_slots, parent, true)) slot->InIt(row, _guildData->pLastRanking());
    Lay<UICom_Guild_Main_Ranking_Slot>(_slotParent, kSlotHeight);
    // Without a guild of the player's own, the separate row keeps what it last showed.
    if (const auto& own = _guildData->pPlayerGuild(); own && _slot_My) {
        // Built from the player's guild rather than searched for in the rows, so it is filled even
        // when the list does not contain that guild.
        GuildRankingInfo mine;
        mine._rank = _guildData->pMyRanking();
        mine._name = own->_name;
        mine._memberCount = own->GetGuildMemberNumber();
        mine._exp = own->_exp;
        _slot_My->InIt(mine, _guildData->pLastRanking());
    }
}
