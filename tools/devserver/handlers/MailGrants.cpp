#include "MailGrants.h"

#include <algorithm>
#include <string>

#include "FeatureRecords.h"
#include "Grants.h"
#include "TableSources.h"
#include "WeaponModel.h"

namespace devserver {

namespace {

constexpr std::int64_t kEgoCategory = 2;
constexpr std::int64_t kAbilityItem = 53;
constexpr std::int64_t kSkinTicket = 51;
constexpr std::int64_t kSkinItem = 56;

std::int64_t Cell(const nlohmann::json& row, const char* column) {
    return tables::Int(row, column).value_or(0);
}

// The ego weapon rows a picked ticket offers: grade, and job (0 for any).
struct PickFilter {
    std::int64_t grade = 0, job = 0;
};
std::optional<PickFilter> FilterOf(std::int32_t type) {
    switch (type) {
        case 57:
            return PickFilter{6, 0};
        case 59:
            return PickFilter{6, 5};  // Tank
        case 60:
            return PickFilter{6, 2};  // Knight
        case 61:
            return PickFilter{6, 3};  // Wizard
        case 62:
            return PickFilter{6, 4};  // Cleric
        case 66:
            return PickFilter{5, 0};
        default:
            return std::nullopt;
    }
}

// The weight column a drawn ego ticket reads; none for tickets drawn evenly.
const char* EgoWeightOf(std::int32_t type) {
    switch (type) {
        case 33:
        case 39:
            return "_chance_ticket_ego";
        case 34:
        case 37:
            return "_chance_ticket_honor";
        case 35:
            return "_chance_ticket_super_ego";
        case 36:
        case 38:
            return "_chance_ticket_super_honor";
        case 48:
            return "_chance_ticket_new_weapon";
        default:
            return nullptr;
    }
}

// One row of `rows` by `weight` (or evenly among those `fits` when no row has weight).
template <class Fits>
const nlohmann::json* DrawRow(WeaponModel& model, const nlohmann::json& rows, const char* weight, Fits fits) {
    std::vector<std::pair<const nlohmann::json*, std::int64_t>> pool;
    std::uint64_t total = 0;
    for (const auto& row : rows) {
        if (!fits(row)) continue;
        const std::int64_t w = weight ? Cell(row, weight) : 1;
        if (w <= 0) continue;
        pool.emplace_back(&row, w);
        total += static_cast<std::uint64_t>(w);
    }
    if (pool.empty()) return nullptr;
    std::uint64_t at = model.Draw(total);
    for (const auto& [row, w] : pool) {
        if (at < static_cast<std::uint64_t>(w)) return row;
        at -= static_cast<std::uint64_t>(w);
    }
    return pool.back().first;
}

const nlohmann::json* RowOf(const char* table, std::int64_t key) {
    for (const auto& row : tables::Rows(table))
        if (Cell(row, "_key") == key) return &row;
    return nullptr;
}

std::int64_t AbilityLevel(const nlohmann::json& row) {
    const std::int64_t grade = Cell(row, "_grade");
    if (grade < 1 || grade > 3) return 0;
    return tables::GlobalValue1(1011016 + grade).value_or(0);
}

std::int64_t NewSkinLevel(const nlohmann::json& row) {
    const std::int64_t grade = Cell(row, "_star_grade");
    if (grade < 1 || grade > 3) return 1;
    return tables::GlobalValue1(1011034 + grade).value_or(1);
}

nlohmann::json& AbilityRecord(Account& a) {
    nlohmann::json& r = FeatureRecord(a, "ability");
    if (!r.contains("list") || !r["list"].is_array())
        r["list"] = nlohmann::json::array({{{"data_key", 139001}, {"level", 1}, {"exp", 0}}});
    return r;
}

nlohmann::json& SkinRecord(Account& a) {
    nlohmann::json& r = FeatureRecord(a, "skin");
    if (!r.contains("skins") || !r["skins"].is_array()) r["skins"] = nlohmann::json::array();
    if (!r.contains("next_skin_id")) r["next_skin_id"] = 1;
    if (!r.contains("free_skin_ticket")) r["free_skin_ticket"] = 0;
    return r;
}

void AddAbility(nlohmann::json& record, std::int64_t key, std::int64_t level) {
    for (auto& e : record["list"])
        if (e.value("data_key", std::int64_t{0}) == key) {
            e["level"] = std::max(e.value("level", std::int64_t{0}), level);
            e["exp"] = e.value("exp", std::int64_t{0}) + 1;
            return;
        }
    record["list"].push_back({{"data_key", key}, {"level", level}, {"exp", 0}});
}

// A skin onto the list; an owned one counts one more.
void AddSkin(nlohmann::json& record, const nlohmann::json& row) {
    const std::int64_t key = Cell(row, "_key");
    for (auto& s : record["skins"])
        if (s.value("item_id", std::int64_t{0}) == key) {
            s["skin_exp"] = s.value("skin_exp", std::int64_t{0}) + 1;
            s["earned"] = s.value("earned", std::int64_t{0}) + 1;
            return;
        }
    const std::int64_t id = record["next_skin_id"].get<std::int64_t>();
    record["next_skin_id"] = id + 1;
    record["skins"].push_back({{"skin_id", id},
                               {"item_id", key},
                               {"skin_level", NewSkinLevel(row)},
                               {"skin_exp", 1},
                               {"earned", 1}});
}

// The least of the skin list: the owned skins and the free tickets.
Reply GetMySkins(Call&, Account& a) {
    Json body = Json::object();
    body["status"] = 1;
    body["skins"] = SkinList(a);
    body["skin_info"] = {{"free_skin_ticket", SkinRecord(a)["free_skin_ticket"]}};
    return Reply::Ok(std::move(body));
}

Registration getMySkins{"/skin_get_my_skins", &Authed<&GetMySkins>};

}  // namespace

bool IsPickedTicket(std::int32_t type) {
    return FilterOf(type).has_value();
}

bool PickAllowed(std::int32_t type, std::int64_t key) {
    const auto filter = FilterOf(type);
    const nlohmann::json* row = filter ? RowOf("_103_ego_weapon", key) : nullptr;
    return row && Cell(*row, "_categori") == kEgoCategory && Cell(*row, "_star_grade") == filter->grade &&
           (filter->job == 0 || Cell(*row, "_job") == filter->job);
}

bool IsDrawnTicket(std::int32_t type) {
    return (type >= 33 && type <= 39) || type == 48 || type == 50 || type == 54 || type == 55;
}

std::optional<MailTaken> TakeMailItems(State& state, Account& account, const MailItems& items,
                                       const std::vector<std::int64_t>& picks) {
    WeaponModel model = WeaponModel::Of(state, account);
    nlohmann::json abilities = AbilityRecord(account);
    nlohmann::json skins = SkinRecord(account);
    MailTaken out;
    auto grantEgo = [&](std::int64_t key) {
        EgoGrant g;
        g.key = static_cast<std::int32_t>(key);
        auto id = model.GrantEgo(g);
        if (!id) return false;
        out.egoInfos.push_back({{"ego_data_key", key}, {"ego_id", *id}});
        return true;
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto [type, count] = items[i];
        if (type == kAbilityItem) {
            const nlohmann::json* row = RowOf("_139_ability", count);
            if (row) AddAbility(abilities, count, AbilityLevel(*row));
        } else if (type == kSkinItem) {
            const nlohmann::json* row = RowOf("_137_Skins", count);
            if (!row) return std::nullopt;
            AddSkin(skins, *row);
        } else if (type == kSkinTicket) {
            skins["free_skin_ticket"] =
                skins["free_skin_ticket"].get<std::int64_t>() + std::max<std::int64_t>(0, count);
        } else if (IsPickedTicket(type)) {
            for (std::int64_t n = 0; n < count; ++n)
                if (!grantEgo(picks[i])) return std::nullopt;
        } else if (type == 54) {
            for (std::int64_t n = 0; n < count; ++n) {
                const nlohmann::json* row =
                    DrawRow(model, tables::Rows("_139_ability"), nullptr,
                            [](const nlohmann::json& r) { return Cell(r, "_use") != 0; });
                if (!row) return std::nullopt;
                const std::int64_t level = AbilityLevel(*row);
                AddAbility(abilities, Cell(*row, "_key"), level);
                out.abilities.push_back({{"data_key", Cell(*row, "_key")}, {"level", level}});
            }
        } else if (type == 55) {
            for (std::int64_t n = 0; n < count; ++n) {
                const nlohmann::json* row =
                    DrawRow(model, tables::Rows("_137_Skins"), "_weight_N",
                            [](const nlohmann::json& r) { return Cell(r, "_use") != 0; });
                if (!row) return std::nullopt;
                AddSkin(skins, *row);
                for (const auto& s : skins["skins"])
                    if (s.value("item_id", std::int64_t{0}) == Cell(*row, "_key"))
                        out.skins.push_back({{"data_key", Cell(*row, "_key")},
                                             {"level", s["skin_level"]},
                                             {"exp", s["skin_exp"]}});
            }
        } else if (IsDrawnTicket(type)) {
            const char* weight = EgoWeightOf(type);
            for (std::int64_t n = 0; n < count; ++n) {
                const nlohmann::json* row =
                    DrawRow(model, tables::Rows("_103_ego_weapon"), weight, [&](const nlohmann::json& r) {
                        return type != 50 ||
                               (Cell(r, "_categori") == kEgoCategory && Cell(r, "_star_grade") == 6);
                    });
                if (!row || !grantEgo(Cell(*row, "_key"))) return std::nullopt;
            }
        } else if (!GrantReward(model, type, count)) {
            return std::nullopt;
        }
    }
    model.Store(account);
    AbilityRecord(account) = std::move(abilities);
    SkinRecord(account) = std::move(skins);
    return out;
}

Json AbilityList(Account& account) {
    return Json::parse(AbilityRecord(account)["list"].dump());
}

Json SkinList(Account& account) {
    return Json::parse(SkinRecord(account)["skins"].dump());
}

}  // namespace devserver
