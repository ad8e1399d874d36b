#pragma once
// A monster on the lane. Until the monsters are built this is a stand-in: its own stat
// block, its table row (which makes it a portal or a maze box), the mine flag, and death
// when its HP falls below 0.
#include "battle/Character.h"
#include "battle/Status.h"
#include "tables/_104_enemy.h"

class Monster : public Character {
public:
    Status* pStatus() const override { return &_status; }
    const _104_enemy::Values* pTableInfo() const { return _tableInfo; }
    void pTableInfo(const _104_enemy::Values* row) { _tableInfo = row; }
    bool IsPortal() const { return _tableInfo && _tableInfo->_type == Table_Enums::EEnemyType::Portal; }
    bool IsMazeBox() const { return _tableInfo && _tableInfo->_type == Table_Enums::EEnemyType::MazeBox; }
    bool pIsMine() const { return _isMine; }
    void pIsMine(bool isMine) { _isMine = isMine; }

    bool IsDied() const override { return _status._hp < 0; }
    bool IsDown() const override { return IsDied(); }

private:
    mutable Status _status;
    const _104_enemy::Values* _tableInfo = nullptr;
    bool _isMine = false;
};
