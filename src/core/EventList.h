#pragma once
// The one list of event types: number, name, and the payload fields of its message class
// as (type, field) in constructor order. EType, its names and the Msg classes are all
// expanded from it, so they cannot drift apart. Payload types are spelled as Msg.h sees them.
//
// OnWeaponMerge takes its result first, then the two materials.

#define OBSERVER_EVENT_LIST(X)                                                                               \
    X(1, OnLogin)                                                                                            \
    X(2, OnDisconnect)                                                                                       \
    X(3, OnChangeDay)                                                                                        \
    X(4, OnChangeWeek)                                                                                       \
    X(5, OnUnlockContents, (contents_lock::ELockType, _lockType))                                            \
    X(6, OnChangeName)                                                                                       \
    X(7, OnStartStage)                                                                                       \
    X(8, OnChangeStage, (int32_t, _stageBefore), (int32_t, _stageAfter))                                     \
    X(9, OnRebirth)                                                                                          \
    X(10, OnEndStage)                                                                                        \
    X(11, OnTakeStageRankingReward)                                                                          \
    X(12, OnTakeMineRankingReward)                                                                           \
    X(13, OnBtnMissionShortcut)                                                                              \
    X(14, OnTakeMissionGraduation)                                                                           \
    X(15, OnTakeMissionHardGraduation)                                                                       \
    X(16, DoRebirth, (int64_t, needGemFor2X), (int64_t, _soulTotal))                                         \
    X(17, DoEnterMaze, (std::shared_ptr<MazeItemInfo>, _mazeItem))                                           \
    X(18, OnMazeEnter)                                                                                       \
    X(19, DoEnterMine)                                                                                       \
    X(20, DoEnter_PVP_NormalLeague)                                                                          \
    X(21, DoEnter_PVP_KnockoutStage)                                                                         \
    X(22, DoEnter_PVP_Championship)                                                                          \
    X(23, OnPVPEnter)                                                                                        \
    X(24, OnPVPExit)                                                                                         \
    X(25, OnEntiySpawn, (Entity*, _entity))                                                                  \
    X(26, OnEntiyDespawn, (Entity*, _entity))                                                                \
    X(27, OnHeroSpawn, (Hero*, _hero))                                                                       \
    X(28, OnHeroDespawn, (Hero*, _hero))                                                                     \
    X(29, OnAlliancesSpawn)                                                                                  \
    X(30, OnMonstersInStage)                                                                                 \
    X(31, OnCharacterDie, (Character*, _character))                                                          \
    X(32, OnCharacterSkill)                                                                                  \
    X(33, OnWeaponSlotActivated, (int32_t, _index))                                                          \
    X(34, OnWeaponCreate, (std::shared_ptr<WeaponInfo>, _weapon), (bool, _isGenerated), (bool, _isSkipStep), \
      (bool, _isBonus))                                                                                      \
    X(35, OnChangeWeaponPositionForTutorial, (std::shared_ptr<WeaponInfo>, _weapon))                         \
    X(36, OnChangeWeaponPositionForTutorial_2, (std::shared_ptr<WeaponInfo>, _weapon))                       \
    X(37, OnWeaponMerge, (std::shared_ptr<WeaponInfo>, _result), (std::shared_ptr<WeaponInfo>, _material_1), \
      (std::shared_ptr<WeaponInfo>, _material_2))                                                            \
    X(38, OnWeaponEquip, (int32_t, _index), (std::shared_ptr<WeaponInfo>, _equip),                           \
      (std::shared_ptr<WeaponInfo>, _unEquip))                                                               \
    X(39, OnWeaponUnequip, (int32_t, _index), (std::shared_ptr<WeaponInfo>, _weapon))                        \
    X(40, OnEquipWeaponSwap, (int32_t, _index_1), (int32_t, _index_2))                                       \
    X(41, OnChangedWeaponGoldLevel_Auto, (std::shared_ptr<WeaponInfo>, _weapon))                             \
    X(42, OnChangedWeaponGoldLevel, (std::shared_ptr<WeaponInfo>, _weapon))                                  \
    X(43, OnChangedWeaponSoulLevel, (std::shared_ptr<WeaponInfo>, _weapon))                                  \
    X(44, OnRecallWeaponSoulLevel, (std::shared_ptr<WeaponInfo>, _weapon))                                   \
    X(45, DoWeaponGoldLevelMaxMsg, (std::shared_ptr<WeaponInfo>, _weapon))                                   \
    X(46, DoWeaponSoulLevelMaxMsg, (std::shared_ptr<WeaponInfo>, _weapon))                                   \
    X(47, OnWeaponLocked, (std::shared_ptr<WeaponInfo>, _weapon))                                            \
    X(48, OnWeaponReinforce, (std::shared_ptr<WeaponInfo>, _weapon),                                         \
      (std::vector<std::shared_ptr<WeaponInfo_Ego>>, _materials))                                            \
    X(49, OnWeaponEvolution, (std::shared_ptr<WeaponInfo_Ego>, _result),                                     \
      (std::shared_ptr<WeaponInfo_Ego>, _material_1), (std::shared_ptr<WeaponInfo_Ego>, _material_2))        \
    X(50, OnWeaponSkillReinforce, (std::shared_ptr<WeaponInfo>, _weapon),                                    \
      (std::vector<std::shared_ptr<WeaponInfo_Ego>>, _materials))                                            \
    X(51, OnWeaponDisassemble, (std::vector<std::shared_ptr<WeaponInfo_Ego>>, _weapons))                     \
    X(52, OnWeaponReinforceTransition, (std::shared_ptr<WeaponInfo_Ego>, _weapon),                           \
      (std::shared_ptr<WeaponInfo_Ego>, _target))                                                            \
    X(53, OnChangedWeaponHaveMax)                                                                            \
    X(54, OnChangedWeaponMakeSpeed)                                                                          \
    X(55, OnChangedWeaponMakeMax)                                                                            \
    X(56, OnRelicEquip, (std::shared_ptr<RelicInfo>, _relic))                                                \
    X(57, OnRelicUnequip, (std::shared_ptr<RelicInfo>, _relic))                                              \
    X(58, OnRelicReinforce, (std::shared_ptr<RelicInfo>, _relic), (bool, _isSuccess))                        \
    X(59, OnRelicOptionChange, (std::shared_ptr<RelicInfo>, _relic))                                         \
    X(60, OnRelicRepair, (std::shared_ptr<RelicInfo>, _relic))                                               \
    X(61, OnRelicDisassemble, (std::shared_ptr<RelicInfo>, _relic))                                          \
    X(62, OnRelicRefresh)                                                                                    \
    X(63, OnQuestRefreshed)                                                                                  \
    X(64, OnQuestProcess, (Table_Enums::EQuestType, _questType))                                             \
    X(65, OnAccountRewared)                                                                                  \
    X(66, OnReInitedLabShopProducts)                                                                         \
    X(67, OnTakeExhibitionWeapon)                                                                            \
    X(68, OnAddExhibitionSlot)                                                                               \
    X(69, OnBtnWeaponSort)                                                                                   \
    X(70, OnBtnLowpower)                                                                                     \
    X(71, OnBtnEnterMazeStage)                                                                               \
    X(72, OnBtnRetreatMazeStage)                                                                             \
    X(73, OnBtnMazeExit)                                                                                     \
    X(74, OnBtnMazeSweep)                                                                                    \
    X(75, OnBtnCloseMazeResult)                                                                              \
    X(76, OnBtnCloseMineResult)                                                                              \
    X(77, OnBtnMineExit)                                                                                     \
    X(78, OnBtnPVPExit)                                                                                      \
    X(79, OnBtnEnterPVP)                                                                                     \
    X(80, OnBtnPVPChangeEnemy)                                                                               \
    X(81, OnPVPKnockoutStageUpdate)                                                                          \
    X(82, OnBtnClosePVPResult)                                                                               \
    X(83, OnTakeCollectionItem)                                                                              \
    X(84, OnTakePostItem)                                                                                    \
    X(85, OnCompletePurchase)                                                                                \
    X(86, OnHeroSkill, (int32_t, _casterUniqueKey), (bool, _isDefaultAtt),                                   \
      (_106_skill::Values*, _skillInfo), (_107_skill_level::Values*, _levelInfo))                            \
    X(87, OnDamage, (int32_t, _casterUniqueKey), (Character*, _target), (int64_t, _damage_1),                \
      (int64_t, _damage_2))                                                                                  \
    X(88, OnBottomMenuTrigger, (OnBottomMenuTrigger::BottomMenuType, _trigger_type))                         \
    X(89, OnChatMessage, (std::shared_ptr<ChatLog>, _chat_log))                                              \
    X(90, OnAddBlockUserInChat, (std::string, _userName))                                                    \
    X(91, OnRemoveBlockUserInChat, (std::string, _userName))                                                 \
    X(92, OnDisassembleCheckAll, (std::shared_ptr<WeaponInfo>, _weapon), (UICom_Weapon_Item*, _except),      \
      (bool, _check))                                                                                        \
    X(93, OnInitInfinityInfo)                                                                                \
    X(94, DoEnter_Infinity)                                                                                  \
    X(95, OnInfinityEnter)                                                                                   \
    X(96, OnInfinityStageEnter)                                                                              \
    X(97, OnSelectInfinityBonus, (OnSelectInfinityBonus::ESelectType, _selectType))                          \
    X(98, OnBtnExitInfinity)                                                                                 \
    X(99, OnBtnCloseInfinityResult)                                                                          \
    X(100, OnChangeWeaponAbilities)                                                                          \
    X(101, OnChatScrollMessage, (std::shared_ptr<ScrollMsgLog>, _log))                                       \
    X(102, OnChangeHeroSkin, (_137_Skins::Values*, _skin_data), (int32_t, _slot_no))                         \
    X(103, OnGuildMainForceRefresh)
