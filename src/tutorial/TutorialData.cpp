/*
 * Reads the tutorial tracks' steps from a server reply.
 */
#include "tutorial/TutorialData.h"

#include "net/ReplyReader.h"

// The values fill Record by position, so they must follow its field order.
TutorialData::Record TutorialData::Read(const ReplyReader& reply) {
    const ReplyReader t = reply.Object("player_tutorial");
    return {t.Get<int32_t>("main", 0), t.Get<int32_t>("ego", 0),  t.Get<int32_t>("exhibition", 0),
            t.Get<int32_t>("mine", 0), t.Get<int32_t>("maze", 0), t.Get<int32_t>("relic", 0)};
}
