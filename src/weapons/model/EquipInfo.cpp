#include "weapons/model/EquipInfo.h"

#include "battle/Status.h"

EquipInfo::EquipInfo(int32_t index) : _index(index), _status(std::make_shared<Status>()) {}

void EquipInfo::pStatus(std::shared_ptr<Status> status) {
    // A slot always has a block.
    _status = status ? std::move(status) : std::make_shared<Status>();
}
