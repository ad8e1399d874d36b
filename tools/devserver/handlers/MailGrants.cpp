/*
 * Turns a mail's reward list into changes on an account, all or nothing. A caller first sorts the
 * tickets with the two ticket tests and checks a player's choice, then makes the take, which does
 * not check the choices again. The take walks the rewards in order on a weapon model and a copied
 * skin record, drawing table rows by weight where a ticket asks for it. Both are written to the
 * account only after the last reward has gone through, so a refusal halfway drops the work done so
 * far.
 */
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

// A missing cell reads as 0, so a row without "_use" is not drawn and one without its weight
// column drops out of a weighted draw.
std::int64_t Cell(const nlohmann::json& row, const char* column) {
    return tables::Int(row, column).value_or(0);
}

// The ego weapon rows a picked ticket offers: grade, and job (0 for any).
struct PickFilter {
    std::int64_t grade = 0, job = 0;
};
// Both picked-ticket tests rest on this switch, so a new case here changes them together.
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
        // Ticket 50 ends here: its draw is even, and the take narrows the rows instead.
        default:
            return nullptr;
    }
}

// One row of `rows` by `weight` (or evenly among those `fits` when no row has weight).
template <class Fits>
const nlohmann::json* DrawRow(WeaponModel& model, const nlohmann::json& rows, const char* weight, Fits fits) {
    // Rows of weight 0 or less stay out of the pool. If a weight column leaves nothing, the result
    // is nullptr; the even draw needs a null `weight`.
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
    // Walks the pool, taking each weight off the roll. With weights 5 and 3 the total is 8: a roll
    // of 4 takes the first row, a roll of 6 leaves 1 and takes the second.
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

// Grades 1 to 3 read global values 1011017 to 1011019, so grade 2 reads 1011018. Another grade, or
// a missing value, gives level 0.
std::int64_t AbilityLevel(const nlohmann::json& row) {
    const std::int64_t grade = Cell(row, "_grade");
    if (grade < 1 || grade > 3) return 0;
    return tables::GlobalValue1(1011016 + grade).value_or(0);
}

}  // namespace

bool IsPickedTicket(std::int32_t type) {
    return FilterOf(type).has_value();
}

// Type 60, for example, accepts a row of category 2, grade 6 and job 2. A type without a filter is
// refused before the table is searched.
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
    // A copy on purpose: through a reference, skins added before a later refusal would stay on the
    // account.
    nlohmann::json skins = SkinRecord(account);
    MailTaken out;
    // Each call grants one weapon and adds one reply entry, so a ticket with count 3 gives three
    // entries.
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
            // For this type and for kSkinItem the count is the table key of the thing granted, not
            // an amount.
            const nlohmann::json* row = RowOf("_139_ability", count);
            if (row) model.HoldAbility(static_cast<std::int32_t>(count), AbilityLevel(*row));
        } else if (type == kSkinItem) {
            const nlohmann::json* row = RowOf("_137_Skins", count);
            if (!row) return std::nullopt;
            AddSkin(skins, count);
        } else if (type == kSkinTicket) {
            // A negative count adds nothing rather than taking tickets away.
            skins["tickets"] = skins["tickets"].get<std::int64_t>() + std::max<std::int64_t>(0, count);
        } else if (IsPickedTicket(type)) {
            // Every copy is the same weapon, and `picks` must reach index i.
            for (std::int64_t n = 0; n < count; ++n)
                if (!grantEgo(picks[i])) return std::nullopt;
        } else if (type == 54) {
            for (std::int64_t n = 0; n < count; ++n) {
                const nlohmann::json* row =
                    DrawRow(model, tables::Rows("_139_ability"), nullptr,
                            [](const nlohmann::json& r) { return Cell(r, "_use") != 0; });
                if (!row) return std::nullopt;
                const std::int64_t level = AbilityLevel(*row);
                model.HoldAbility(static_cast<std::int32_t>(Cell(*row, "_key")), level);
                out.abilities.push_back({{"data_key", Cell(*row, "_key")}, {"level", level}});
            }
        } else if (type == 55) {
            for (std::int64_t n = 0; n < count; ++n) {
                const nlohmann::json* row =
                    DrawRow(model, tables::Rows("_137_Skins"), "_weight_N",
                            [](const nlohmann::json& r) { return Cell(r, "_use") != 0; });
                if (!row) return std::nullopt;
                // Works on the copy, so a second draw of the same skin in this mail builds on the
                // first.
                const Json got = AddSkin(skins, Cell(*row, "_key"));
                out.skins.push_back({{"data_key", Cell(*row, "_key")},
                                     {"level", got["skin_level"]},
                                     {"exp", got["skin_exp"]}});
            }
        } else if (IsDrawnTicket(type)) {
            const char* weight = EgoWeightOf(type);
            // A copy: a lambda may not capture a structured binding with every compiler.
            const auto ticket = type;
            for (std::int64_t n = 0; n < count; ++n) {
                const nlohmann::json* row =
                    DrawRow(model, tables::Rows("_103_ego_weapon"), weight, [&](const nlohmann::json& r) {
                        // Only ticket 50 limits the rows here; for the others the weight column
                        // alone decides.
                        return ticket != 50 ||
                               (Cell(r, "_categori") == kEgoCategory && Cell(r, "_star_grade") == 6);
                    });
                if (!row || !grantEgo(Cell(*row, "_key"))) return std::nullopt;
            }
        } else if (!GrantReward(model, type, count)) {
            return std::nullopt;
        }
    }
    // Nothing after this point can refuse. The skin record is replaced whole, so a change made to
    // it on the account during the loop would be lost.
    model.Store(account);
    SkinRecord(account) = std::move(skins);
    return out;
}

}  // namespace devserver
