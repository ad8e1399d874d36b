#include "state/StateLinks.h"

#include "engine/base/World.h"

namespace state_links {

namespace {
Links& Storage() {
    static Links links;
    return links;
}
}  // namespace

Links& Set() {
    engine::world::RegisterReset("state_links", [] { Storage() = Links{}; });
    return Storage();
}

bool QuestIsInit() { return Storage().questIsInit && Storage().questIsInit(); }
QuestPeriods CurrentQuestPeriods() { return Storage().questPeriods ? Storage().questPeriods() : QuestPeriods{}; }
MakerState CurrentMakerState() { return Storage().makerState ? Storage().makerState() : MakerState{}; }

}  // namespace state_links
