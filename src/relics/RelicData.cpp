#include "relics/RelicData.h"

#include "net/ReplyReader.h"

RelicData::Record RelicData::Read(const ReplyReader& reply) {
    return reply.Items("collection_relic",
                       [](const ReplyReader& i) { return i.Get<int32_t>("data_key", 0); });
}
