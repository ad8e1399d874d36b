/*
 * Drives the item icon, the received-items popup, the information box, the message box and the
 * flying reward icons through the panel manager, and checks what ends up on screen. An item type
 * or a table key goes through an Init or Add call into a sprite, a count text and a stored
 * ItemInformStr; a tap later hands over that record, and its content decides which of the two
 * boxes answers. Slots and popup rows are reused, so many checks set something else first and then
 * prove that nothing of it is left. Tweens and fades need simulated time, so the tests advance the
 * driver before they look at an end state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "core/ResourceManager.h"
#include "core/SoundManager.h"
#include "engine/base/Random.h"
#include "engine/frame/Time.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fixtures/BuiltTableFiles.h"
#include "fixtures/BuiltTexts.h"
#include "relics/RelicInfo.h"
#include "skins/SkinRecords.h"
#include "tables/TableManager.h"
#include "tables/_103_ego_weapon.h"
#include "tables/_119_item.h"
#include "tables/_120_relic.h"
#include "tables/_137_Skins.h"
#include "tables/_139_ability.h"
#include "ui/UICom_ItemTaken_Slot.h"
#include "ui/UICom_Item_Slot.h"
#include "ui/UICom_TextSupporter.h"
#include "ui/UIPanel_EffectGettingAsset.h"
#include "ui/UIPanel_ItemInformBox.h"
#include "ui/UIPanel_ItemTaken.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIShineEffect.h"
#include "weapons/model/WeaponInfo_Ego.h"

namespace {

using engine::SceneObject;
using InGameUtil::ItemInformStr;
using panels_test::PanelTest;
using Table_Enums::EItemType;
using Table_Enums::EOption_Grade;
namespace tap = engine::ui::test;

// Row keys of the built tables, for things that are looked up by key and not by item type. The
// expected names and frames below belong to these rows, so another key here means other strings
// there, such as "Hat G1" or "IconBox_Ego_Sword".
constexpr int32_t kKnightBlade = 103101;  // an ego weapon
constexpr int32_t kHonorAwaken = 103150;  // an honor super-ego knight weapon
constexpr int32_t kHat = 120001;          // a relic
constexpr int32_t kDash = 139001;         // an ability
constexpr int32_t kCloak = 137001;        // a skin

// Gives "none" both for a missing image and for an image without a sprite, so a failed comparison
// prints a readable name and no null is dereferenced.
std::string SpriteName(const engine::Image* image) {
    return image && image->sprite() ? image->sprite()->name : "none";
}

// Keeps no state of its own. The panel helpers ask again at each call, so a test may open, hide
// and reopen a panel without holding an old pointer.
class ItemPopups : public PanelTest {
protected:
    // The expected texts, such as "Traveler's Cloak" or "2 h", are English, so the language is
    // fixed here. The loaders cover the five tables whose keys and item types the cases use; a
    // test that looks up a key of another table needs its loader added.
    void SetUp() override {
        PanelTest::SetUp();
        testing_support::LoadBuiltTexts();
        TableManager::SetLanguage(ELanguage::English);
        testing_support::LoadBuiltTable<_103_ego_weapon_Loader>();
        testing_support::LoadBuiltTable<_119_item_Loader>();
        testing_support::LoadBuiltTable<_120_relic_Loader>();
        testing_support::LoadBuiltTable<_137_Skins_Loader>();
        testing_support::LoadBuiltTable<_139_ability_Loader>();
        PreloadSounds();
        Manager();
    }

    // Sets just the key and an id; the rest of the record stays as its declaration leaves it. The
    // id is 7 for each weapon, so weapons made here differ by key alone.
    static std::shared_ptr<WeaponInfo_Ego> Ego(int32_t key) {
        WeaponInfo_Ego::Record record;
        record.weapon_key = key;
        record.id = 7;
        return std::make_shared<WeaponInfo_Ego>(record);
    }
    // The grade shows up in the frame and not in the name: the hat is "Hat G1" as Normal, Rare and
    // Magic, while its frame ends in "_Rare" for one and "_Magic" for another.
    static std::shared_ptr<RelicInfo> Relic(int32_t key, EOption_Grade grade) {
        auto relic = std::make_shared<RelicInfo>();
        relic->pTableInfo(_120_relic::GetItem(key));
        relic->pOptionGrade(grade);
        return relic;
    }

    // A general icon on a screen of the game, as event screens and lists place them.
    UICom_Item_Slot* MakeSlot() {
        // Yields null when the template can't be instantiated or has no slot component, which is
        // why the callers assert on the result before they use it.
        SceneObject* o = engine::resources::Instantiate(UICom_Item_Slot::kTemplatePath,
                                                        Manager().pRTCanvas_2()->gameObject());
        return o ? o->GetComponent<UICom_Item_Slot>() : nullptr;
    }

    // Opened the way reward callers open it.
    UIPanel_ItemTaken* OpenPopup(const std::string& title, const std::string& desc = "") {
        // A panel of another class turns into null in the cast. GoogleTest's ASSERT macros can't
        // be used in a function that returns a value, so the failure is recorded with EXPECT and
        // Init is guarded by hand.
        auto* popup = dynamic_cast<UIPanel_ItemTaken*>(Manager().ShowPanel(EUIPanelType::ItemTaken));
        EXPECT_NE(popup, nullptr);
        if (popup) popup->Init(title, desc);
        return popup;
    }
    UIPanel_ItemTaken* Popup() { return Panel<UIPanel_ItemTaken>(EUIPanelType::ItemTaken); }
    // The rows the player sees, in their order on screen.
    std::vector<UICom_ItemTaken_Slot*> Listed() {
        // Rows left over from an earlier showing are kept but inactive, so counting children would
        // give too many. After two items, a hide and one new item, two rows exist and one is
        // listed. Child order stands for the order on screen.
        std::vector<UICom_ItemTaken_Slot*> rows;
        SceneObject* slots = Popup()->_rtSlots->gameObject();
        for (size_t i = 0; i < slots->childCount(); ++i)
            if (SceneObject* child = slots->GetChild(i); child->activeSelf())
                rows.push_back(child->GetComponent<UICom_ItemTaken_Slot>());
        return rows;
    }
    std::vector<EItemType> ListedTypes() {
        std::vector<EItemType> types;
        for (auto* row : Listed()) types.push_back(row->_itemInform.itemType);
        return types;
    }

    UIPanel_ItemInformBox* Inform() { return Panel<UIPanel_ItemInformBox>(EUIPanelType::ItemInformBox); }
    UIPanel_MessageBox* Box() { return Panel<UIPanel_MessageBox>(EUIPanelType::MessageBox); }
    // The newest message is the last in the list. The message box must already exist, so a caller
    // that may run before the first message has to check Box() itself.
    std::string TopMessage() { return Box()->Messages().empty() ? "" : Box()->Messages().back()._msg; }

    // A failed ASSERT leaves only this helper, and the calling test runs on. The check for an
    // active hierarchy tells a tap on a hidden object apart from a tap that was delivered and did
    // nothing.
    void Tap(SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name();
        tap::Tap(o);
        driver.RunFrames(3);
    }
    static bool Playing(SoundManager::ESFX sfx) {
        const auto playing = Sounds();
        return std::find(playing.begin(), playing.end(), static_cast<int>(sfx)) != playing.end();
    }
    // A counter in a corner of the screen that rewards fly to.
    engine::RectTransform* Counter() {
        auto* rt = engine::RectTransform::Ensure(
            SceneObject::Create("Counter", Manager().pRTCanvas_3()->gameObject()));
        rt->SetSizeDelta({80, 80});
        rt->SetAnchoredPosition({250, 560});
        return rt;
    }
    // Past every fade and slide-in.
    void Settle() { driver.RunFor(0.5, 0.05f); }
};

// ---- icons and counts

TEST_F(ItemPopups, IconScaleAndCountFollowTheItemTypeInBothIcons) {
    // One row sets up both icons, the general one and the popup's, with the same pair of items.
    // The count text is shared, but each icon has its own expected scale.
    struct Case {
        const char* name;
        // Chosen for the scale it leaves behind: Gold leaves 2, Weapon_Nor_1 leaves 1.
        // Random_normal_ticket shows why this matters, as it sets no scale and keeps the old one:
        // 2 after Gold, 1 after the weapon.
        EItemType before;  // what the reused icon showed first
        EItemType type;
        // For the boost tickets this is a number of seconds, for the other rows a plain amount.
        int64_t count;
        // The two icons have different rules for some types. The orb is 1 here and 2 in the popup,
        // the soul stone 2 here and 1 there.
        float generalScale;
        float takenScale;
        // A plain count of 1 shows no text, but one boost second still shows "1 s". 7200 seconds
        // become "2 h" (7200 / 3600), and 123456 is cut to whole thousands, "123a", while 1500 is
        // written out.
        const char* count_text;
    };
    const Case cases[] = {
        {"one gem", EItemType::Weapon_Nor_1, EItemType::Gem, 1, 2, 2, ""},
        {"gems", EItemType::Weapon_Nor_1, EItemType::Gem, 1500, 2, 2, "1500"},
        {"a big amount", EItemType::Weapon_Nor_1, EItemType::Gold, 123456, 2, 2, "123a"},
        {"boost hours", EItemType::Gold, EItemType::Add_GameSpeedUpTime_Ticket, 7200, 1, 1, "2 h"},
        {"one boost second", EItemType::Gold, EItemType::Add_AutoMergeTime_Ticket, 1, 1, 1, "1 s"},
        {"ticket after gold", EItemType::Gold, EItemType::Random_normal_ticket, 1, 2, 2, ""},
        {"ticket after weapon", EItemType::Weapon_Nor_1, EItemType::Random_normal_ticket, 3, 1, 1, "3"},
        {"orb", EItemType::Weapon_Nor_1, EItemType::Ability_orb, 12, 1, 2, "12"},
        {"crystal", EItemType::Weapon_Nor_1, EItemType::Infinite_crystal, 2, 1, 2, "2"},
        {"soul stone", EItemType::Weapon_Nor_1, EItemType::Soulstone_5star, 2, 2, 1, "2"},
        {"god shard", EItemType::Weapon_Nor_1, EItemType::God_shard, 40, 2, 1, "40"},
        {"relic shard", EItemType::Weapon_Nor_1, EItemType::Relic_shard3, 1, 2, 2, ""},
        {"select ticket", EItemType::Gold, EItemType::Select_ego_ticket, 2, 1, 1, "2"},
    };
    ResourceManager* resources = ResourceManager::Instance();
    UICom_Item_Slot* general = MakeSlot();
    ASSERT_NE(general, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first call only dirties the icon; the checks are about what the second one changes
        // or leaves alone.
        general->Init(c.before, 1);
        general->Init(c.type, c.count);
        EXPECT_EQ(general->pIcon()->gameObject()->localScale().x, c.generalScale);
        EXPECT_EQ(general->_textCount->text(), c.count_text);
        EXPECT_EQ(general->pIcon()->sprite(), resources->GetSprite_ItemType(c.type));
        EXPECT_TRUE(general->_gbjIcon->activeSelf());
        EXPECT_FALSE(general->_gbjAbilityBack->activeSelf());

        // The popup's first row is the same object at every showing.
        OpenPopup("before")->AddItem(c.before, 1);
        UICom_ItemTaken_Slot* first = Listed().at(0);
        // Without this hide the next opening would add to the list instead of starting it anew,
        // and the size check below would find 2 rows.
        Popup()->Hide(true);
        OpenPopup("reward")->AddItem(c.type, c.count);
        ASSERT_EQ(Listed().size(), 1u);
        UICom_ItemTaken_Slot* row = Listed()[0];
        // Proves that the row under test really is the one that showed the former item; with a
        // fresh row the leftover scale would go untested.
        EXPECT_EQ(row, first);
        EXPECT_EQ(row->_imgIcon->gameObject()->localScale().x, c.takenScale);
        EXPECT_EQ(row->_textCount->text(), c.count_text);
        EXPECT_EQ(row->_imgIcon->sprite(), resources->GetSprite_ItemType(c.type));
        Popup()->Hide(true);
    }
}

// A single slot goes through all kinds in turn, so a kind also has to clear what the one before it
// left. The shine counter adds up along the way: 1 after the weapon, 2 after the relic, still 2
// after the ability, 3 after the skin.
TEST_F(ItemPopups, TheGeneralIconShowsWeaponsRelicsAbilitiesAndSkinsByName) {
    ResourceManager* resources = ResourceManager::Instance();
    UICom_Item_Slot* slot = MakeSlot();
    ASSERT_NE(slot, nullptr);
    const std::string defaultFrame = SpriteName(slot->_imgBack.Get());
    EXPECT_EQ(defaultFrame, "IconBox_Normal");
    UIShineEffect* shine = slot->pEffectShiny();
    ASSERT_NE(shine, nullptr);
    // Things shown by name are recorded as a bare text, with type None and count 0. A tap on such
    // a record leads to the message box and not to the information box.
    auto expectNamed = [&](const std::string& name) {
        EXPECT_EQ(slot->_itemInform.desc, name);
        EXPECT_EQ(slot->_itemInform.itemType, EItemType::None);
        EXPECT_EQ(slot->_itemInform.count, 0);
        EXPECT_EQ(slot->_textCount->text(), "");
        EXPECT_TRUE(slot->_gbjIcon->activeSelf());
    };

    // Leaves the count text "5000" and the scale 2 behind, both of which the weapon has to reset.
    slot->Init(EItemType::Gold, 5000);
    slot->Init_Ego(Ego(kHonorAwaken));
    expectNamed(TableManager::GetString(_103_ego_weapon::GetItem(kHonorAwaken)->_name));
    EXPECT_EQ(SpriteName(slot->_imgBack.Get()), "IconBox_Awaken_Sword_Honor");
    EXPECT_EQ(slot->pIcon()->sprite(), resources->GetSprite_Weapon(kHonorAwaken));
    EXPECT_EQ(slot->pIcon()->gameObject()->localScale().x, 1);
    EXPECT_FALSE(slot->_gbjAbilityBack->activeSelf());
    EXPECT_EQ(shine->PlayCount(), 1);

    slot->Init_Relic(Relic(kHat, EOption_Grade::Rare));
    expectNamed("Hat G1");
    EXPECT_EQ(SpriteName(slot->_imgBack.Get()), "IconBox_Revelry_Rare");
    EXPECT_EQ(shine->PlayCount(), 2);

    slot->Init(EItemType::Gold, 5000);  // a plain item brings the default frame back
    EXPECT_EQ(SpriteName(slot->_imgBack.Get()), defaultFrame);
    EXPECT_EQ(slot->_textCount->text(), "5000");

    slot->Init_Ability(kDash);
    expectNamed("Dash");
    EXPECT_TRUE(slot->_gbjAbilityBack->activeSelf());
    EXPECT_EQ(slot->_imgAbilityBack->sprite(), resources->GetSprite_WeaponAbilityBack(kDash));
    EXPECT_EQ(slot->pIcon()->sprite(), resources->GetSprite_WeaponAbility(kDash));
    EXPECT_EQ(shine->PlayCount(), 2);  // abilities do not shine

    // An ability reward carries the ability's key as its count.
    slot->Init(EItemType::Gold, 5000);
    slot->Init(EItemType::Ability_Item, kDash);
    EXPECT_TRUE(slot->_gbjAbilityBack->activeSelf());
    EXPECT_EQ(slot->pIcon()->sprite(), resources->GetSprite_WeaponAbility(kDash));
    EXPECT_EQ(slot->pIcon()->gameObject()->localScale().x, 1);
    EXPECT_EQ(slot->_textCount->text(), "");
    // Unlike Init_Ability, this way keeps the type and the key in the record and stores no name
    // check here, since a tip can find "Dash" from the key.
    EXPECT_EQ(slot->_itemInform.itemType, EItemType::Ability_Item);
    EXPECT_EQ(slot->_itemInform.count, kDash);

    slot->Init_Skin(kCloak);
    expectNamed("Traveler's Cloak");
    EXPECT_EQ(SpriteName(slot->pIcon()), "Skin_ItemIcon");
    // The skin icon is held to a fixed height; the width isn't checked, as it may follow the shape
    // of the sprite.
    EXPECT_FLOAT_EQ(slot->pIcon()->rectTransform()->sizeDelta().y, UICom_Item_Slot::kSkinIconHeight);
    EXPECT_EQ(shine->PlayCount(), 3);

    // Nothing to show changes nothing.
    slot->Init_Skin(0);
    // The literal 0 above picks the overload that takes a key, and the typed null picks the one
    // that takes a record, so both ways of having no skin are tried.
    slot->Init_Skin(static_cast<const SkinData*>(nullptr));
    slot->Init_Ego(nullptr);
    slot->Init_Relic(nullptr);
    expectNamed("Traveler's Cloak");
    SkinData owned;
    owned.item_id = kCloak;
    // Puts "Dash" in the record first. Otherwise the cloak's name would still be there from
    // before, and the last check would pass even if the record overload did nothing.
    slot->Init_Ability(kDash);
    slot->Init_Skin(&owned);
    expectNamed("Traveler's Cloak");

    // Clears the icon, the ability background and the count, and also brings back the default
    // frame, so an emptied slot keeps no trace of a weapon or relic.
    slot->Empty();
    EXPECT_FALSE(slot->_gbjIcon->activeSelf());
    EXPECT_FALSE(slot->_gbjAbilityBack->activeSelf());
    EXPECT_EQ(slot->_textCount->text(), "");
    EXPECT_EQ(SpriteName(slot->_imgBack.Get()), defaultFrame);
}

TEST_F(ItemPopups, ReceivedRowsShowKeysWeaponsAndRelics) {
    ResourceManager* resources = ResourceManager::Instance();
    UIPanel_ItemTaken* popup = OpenPopup("Rewards");
    popup->AddItem(EItemType::Weapon_Nor_1, 1);  // every icon starts at scale 1 here
    popup->AddMineKey(1);
    popup->AddInfinityKey(2500);
    popup->AddItem_Ego(Ego(kKnightBlade));
    popup->AddItem_Ego(nullptr);  // nothing to list takes no row
    popup->AddItem_Relic(Relic(kHat, EOption_Grade::Magic));
    const auto rows = Listed();
    // Six calls give five rows, because the null weapon takes none. This has to be an ASSERT,
    // since the lines below index up to rows[4].
    ASSERT_EQ(rows.size(), 5u);

    EXPECT_EQ(SpriteName(rows[1]->_imgIcon.Get()), "Mine_Key");
    EXPECT_EQ(rows[1]->_imgIcon->gameObject()->localScale().x, 2);
    EXPECT_EQ(rows[1]->_textCount->text(), "");
    EXPECT_EQ(SpriteName(rows[2]->_imgIcon.Get()), "Infinity_key");
    EXPECT_EQ(rows[2]->_textCount->text(), "2500");
    // A key leaves neither a type nor a text in its record, so there is nothing a tip could name.
    for (auto* key : {rows[1], rows[2]}) {
        EXPECT_EQ(key->_itemInform.itemType, EItemType::None);
        EXPECT_EQ(key->_itemInform.desc, "");
    }

    EXPECT_EQ(rows[3]->_itemInform.desc, "Knight Blade 1★");
    EXPECT_EQ(SpriteName(rows[3]->_imgBack.Get()), "IconBox_Ego_Sword");
    EXPECT_EQ(rows[3]->_imgIcon->sprite(), resources->GetSprite_Weapon(kKnightBlade));
    EXPECT_EQ(rows[4]->_itemInform.desc, "Hat G1");
    EXPECT_EQ(SpriteName(rows[4]->_imgBack.Get()), "IconBox_Revelry_Magic");
    for (auto* thing : {rows[3], rows[4]}) {
        EXPECT_EQ(thing->_imgIcon->gameObject()->localScale().x, 1);
        EXPECT_EQ(thing->_textCount->text(), "");
    }

    // The next showing gives a reused row the default frame again.
    popup->Hide(true);
    OpenPopup("Again");
    // Index 3 was the knight blade's row with the frame "IconBox_Ego_Sword". Four items are the
    // fewest that bring that row back, now as a gem that must have the default frame.
    for (int i = 0; i < 4; ++i) Popup()->AddItem(EItemType::Gem, 10);
    EXPECT_EQ(SpriteName(Listed()[3]->_imgBack.Get()), "IconBox_Normal");
}

// ---- tips

TEST_F(ItemPopups, TappingARelicOrWeaponShowsItsNameInAMessageBox) {
    UICom_Item_Slot* slot = MakeSlot();
    ASSERT_NE(slot, nullptr);
    slot->Init_Relic(Relic(kHat, EOption_Grade::Normal));
    // The slot holds a bare text since Init_Relic, so this tap has to end in the message box.
    Tap(slot->pGbj());
    Settle();
    EXPECT_TRUE(Box()->IsShow());
    EXPECT_EQ(TopMessage(), "Hat G1");
    const auto& message = Box()->Messages().back();
    EXPECT_EQ(message._type, EMessageBoxType::OK);
    EXPECT_EQ(message._text_anchor, engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(message._box_position, UIPanel_MessageBox::MessageBoxPosition::Middle);
    // The flag and the object are checked separately, because the two can differ: a panel may
    // count as shown while its object is inactive.
    EXPECT_FALSE(Inform()->IsShow());
    EXPECT_FALSE(Inform()->gameObject()->activeSelf());

    // The box has to be gone before the second half, where the tap must reach a popup row and the
    // message must be a new one.
    Tap(Box()->_btnOK.Get());
    Settle();
    EXPECT_FALSE(Box()->IsShow());

    // A received ego weapon's row does the same from the popup.
    OpenPopup("Rewards")->AddItem_Ego(Ego(kKnightBlade));
    // Lets the popup finish coming in, so the tap hits the row at its resting place.
    Settle();
    Tap(Listed().at(0)->pGbj());
    Settle();
    EXPECT_TRUE(Box()->IsShow());
    EXPECT_EQ(TopMessage(), "Knight Blade 1★");
    EXPECT_TRUE(Popup()->IsShow());  // the popup stays under the box
}

TEST_F(ItemPopups, TappingAnItemWithNameAndDescriptionOpensTheInformationBox) {
    UICom_Item_Slot* slot = MakeSlot();
    ASSERT_NE(slot, nullptr);
    slot->Init(EItemType::Gold, 500);
    Tap(slot->pGbj());
    Settle();
    ASSERT_TRUE(Inform()->IsShow());
    EXPECT_EQ(Inform()->_textName->text(), "Gold");
    EXPECT_EQ(Inform()->_textDesc->text(), "Raises the gold level of weapons.");
    // No message has been needed in this test so far, so a box that was never made is as good as a
    // hidden one.
    EXPECT_TRUE(Box() == nullptr || !Box()->IsShow());
    EXPECT_EQ(Inform()->gameObject()->Find("Container/BtnClose/Text")->GetComponent<engine::Text>()->text(),
              "OK");

    Tap(Inform()->gameObject()->Find("Container/BtnClose"));
    // Asked straight after the tap, before Settle lets half a second pass in which a short sound
    // could end.
    EXPECT_TRUE(Playing(SoundManager::ESFX::BtnCommon));
    Settle();
    EXPECT_FALSE(Inform()->IsShow());
    EXPECT_FALSE(Inform()->gameObject()->activeSelf());

    // A received gem row opens it too, and the back key closes it before the popup.
    OpenPopup("Rewards")->AddItem(EItemType::Gem, 30);
    Settle();
    Tap(Listed().at(0)->pGbj());
    Settle();
    ASSERT_TRUE(Inform()->IsShow());
    EXPECT_EQ(Inform()->_textName->text(), "Gem");
    EXPECT_TRUE(Manager().HideByBackButton());
    Settle();
    EXPECT_FALSE(Inform()->gameObject()->activeSelf());
    // Checked between the two back presses, so a single press that closed both panels would fail
    // here.
    EXPECT_TRUE(Popup()->IsShow());
    EXPECT_TRUE(Manager().HideByBackButton());
    Settle();
    EXPECT_FALSE(Popup()->gameObject()->activeSelf());
}

// The cases spell out the order of the decision. An own text wins and goes to the message box,
// even with the type Gold beside it. Next, weapon, ability and skin keys are turned into names,
// again for the message box. Other types open the information box, with empty strings when the
// table has no row. An empty record opens neither.
TEST_F(ItemPopups, TheInformationBoxShowsOnlyANameWithADescription) {
    struct Case {
        const char* name;
        ItemInformStr info;
        bool boxShown;
        const char* message;  // the message box's text; empty for none
        const char* shownName;
        const char* shownDesc;
    };
    const Case cases[] = {
        {"empty record", ItemInformStr(), false, "", "", ""},
        {"a text alone", ItemInformStr("Just a line"), false, "Just a line", "", ""},
        {"a text wins over the kind", ItemInformStr(EItemType::Gold, 5, "Own words"), false, "Own words", "",
         ""},
        {"ego weapon by key", ItemInformStr(EItemType::Weapon_Ego, kKnightBlade), false, "Knight Blade 1★",
         "", ""},
        {"ability by key", ItemInformStr(EItemType::Ability_Item, kDash), false, "Dash", "", ""},
        {"skin by key", ItemInformStr(EItemType::Skin_Item, kCloak), false, "Traveler's Cloak", "", ""},
        {"gems", ItemInformStr(EItemType::Gem, 3), true, "", "Gem",
         "The precious currency of shops, draws and boosts."},
        {"a kind without a row", ItemInformStr(static_cast<EItemType>(67), 1), true, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages pile up over the cases, since none is dismissed, so each case compares with the
        // number before its own call. The box may not exist yet, which counts as 0.
        const size_t before = Box() ? Box()->Messages().size() : 0;
        Manager().ShowItemInformBox(c.info);
        EXPECT_EQ(Inform()->IsShow(), c.boxShown);
        EXPECT_EQ(Inform()->gameObject()->activeSelf(), c.boxShown);
        if (*c.message) {
            ASSERT_NE(Box(), nullptr);
            EXPECT_EQ(Box()->Messages().size(), before + 1);
            EXPECT_EQ(TopMessage(), c.message);
        } else {
            EXPECT_EQ(Box() ? Box()->Messages().size() : 0, before);
        }
        if (c.boxShown) {
            EXPECT_EQ(Inform()->_textName->text(), c.shownName);
            EXPECT_EQ(Inform()->_textDesc->text(), c.shownDesc);
        }
        // Hides the information box for the next case, which may expect it to stay closed.
        Inform()->Hide(true);
    }
}

// ---- flying icons

TEST_F(ItemPopups, FlyingIconsAreCappedAtThirtyOnRealTimeAndGoneWhenTheirFlightEnds) {
    auto* effect =
        dynamic_cast<UIPanel_EffectGettingAsset*>(Manager().ShowPanel(EUIPanelType::EffectGettingAsset));
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(Alpha(effect), 1);
    SceneObject* parent = effect->_parent.Get();
    auto* counter = Counter();
    // Taken as a world position, because the counter and the icons have different parents and
    // their local coordinates can't be compared.
    const engine::Vec3 destination = counter->gameObject()->position();

    // An amount of zero launches nothing.
    effect->ShowEffectGettingAsset(EItemType::Gem, counter, 0);
    EXPECT_EQ(parent->childCount(), 0u);

    // The first copy's draws: start angle, end angle, then the scatter point.
    engine::random::ForceInts({100, -50, 150, -120});
    // 100 gems are shown by 30 copies. With the four forced numbers the first copy starts turned
    // to 100 degrees, ends at -50 and scatters to (150, -120), which the checks below follow.
    effect->ShowEffectGettingAsset(EItemType::Gem, counter, 100);
    ASSERT_EQ(parent->childCount(), 30u);
    SceneObject* first = parent->GetChild(0);
    EXPECT_EQ(first->localEulerAngles().z, 100);
    EXPECT_EQ(first->localPosition(), (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(SpriteName(first->GetComponent<engine::Image>()), "Goods_Gem");
    // The object the copies come from stays inactive itself, so no extra icon stands still on the
    // screen.
    EXPECT_FALSE(effect->_go_item_source->activeSelf());

    engine::Time::SetTimeScale(0);  // a paused game still sees its reward arrive
    // The flight has two legs: after 0.8 s the copy is at its scatter point, after 1.5 s at the
    // counter with its end angle, and by 1.8 s it is gone.
    driver.RunFor(0.8, 0.05f);
    EXPECT_NEAR(first->localPosition().x, 150, 1);
    EXPECT_NEAR(first->localPosition().y, -120, 1);
    driver.RunFor(0.7, 0.05f);
    EXPECT_NEAR(first->position().x, destination.x, 0.01);
    EXPECT_NEAR(first->position().y, destination.y, 0.01);
    EXPECT_NEAR(first->localEulerAngles().z, -50, 1);
    driver.RunFor(0.3, 0.05f);
    // The copies have been removed here, so `first` must not be read from this line on.
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_TRUE(effect->IsShow());  // the caller hides it

    effect->ShowEffectGettingAsset(EItemType::Gold, counter, 4);
    EXPECT_EQ(parent->childCount(), 4u);
    // A type without a sprite adds no icon and logs an error; the four gold icons already in
    // flight stay.
    effect->ShowEffectGettingAsset(EItemType::None, counter, 4);
    EXPECT_EQ(parent->childCount(), 4u);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "spr is null "));
}

// ---- the received-items popup

TEST_F(ItemPopups, TwoRewardsInARowListEveryItemOfBoth) {
    // The popup isn't hidden between the two rewards. The second opening therefore replaces the
    // title and the description but keeps the rows.
    OpenPopup("Stage reward")->AddItem(EItemType::Gold, 1000);
    Popup()->AddItem(EItemType::Gem, 50);
    driver.RunFrames(2);
    EXPECT_TRUE(Playing(SoundManager::ESFX::RewardResult));
    OpenPopup("Quest reward", "Well done")->AddItem(EItemType::Soul, 20);
    EXPECT_EQ(ListedTypes(), (std::vector<EItemType>{EItemType::Gold, EItemType::Gem, EItemType::Soul}));
    EXPECT_EQ(Popup()->_textTitle->text(), "Quest reward");
    EXPECT_EQ(Popup()->_textDesc->text(), "Well done");
    // The oldest row also keeps its own count, so the second reward has not written over it.
    EXPECT_EQ(Listed()[0]->_textCount->text(), "1000");
}

TEST_F(ItemPopups, ThePopupStartsEmptyOnlyWhenItComesBackUp) {
    UIPanel_ItemTaken* popup = OpenPopup("First");
    popup->AddItem(EItemType::Gold, 10);
    popup->AddItem(EItemType::Gem, 10);
    Settle();
    auto* pop = popup->gameObject()->Find("Container")->GetComponent<UIPanel_ItemTaken::PopTween>();
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->gameObject()->localScale(), pop->_to);
    // Kept to compare row addresses after the popup has been closed and opened again.
    const auto firstRows = Listed();

    Tap(popup->gameObject()->Find("Container/BtnCancel"));
    EXPECT_FALSE(popup->IsShow());
    EXPECT_FALSE(popup->gameObject()->activeSelf());

    OpenPopup("Second");
    EXPECT_TRUE(Listed().empty());
    // Read before another frame runs, while the tween still stands at its start scale.
    EXPECT_EQ(pop->gameObject()->localScale(), pop->_from);  // the content pops in again
    Popup()->AddItem(EItemType::Soul, 3);
    ASSERT_EQ(Listed().size(), 1u);
    EXPECT_EQ(Listed()[0], firstRows[0]);  // rows are reused, never remade
    // Two rows remain in store though one is listed: the second is inactive and waits for the next
    // item.
    EXPECT_EQ(Popup()->_slots.size(), 2u);
    EXPECT_EQ(ListedTypes(), std::vector<EItemType>{EItemType::Soul});
    Settle();
    EXPECT_EQ(pop->gameObject()->localScale(), pop->_to);

    // A third reward while it is up grows the list past the rows made so far.
    OpenPopup("Third")->AddItem(EItemType::Gem, 1);
    // The soul and the gem use the two stored rows, so the gold is the item that forces a third
    // one to be made.
    Popup()->AddItem(EItemType::Gold, 1);
    EXPECT_EQ(ListedTypes(), (std::vector<EItemType>{EItemType::Soul, EItemType::Gem, EItemType::Gold}));
    EXPECT_EQ(Popup()->_slots.size(), 3u);
    // A row made while the popup is up must sit under the same parent as the others and at scale
    // 1, or it would be missing from the list or drawn in another size.
    EXPECT_EQ(Listed().back()->pGbj()->parent(), Popup()->_rtSlots->gameObject());
    EXPECT_EQ(Listed().back()->pGbj()->localScale(), (engine::Vec3{1, 1, 1}));
}

// ---- texts by key

TEST_F(ItemPopups, TextSupporterFillsItsTextFromItsKey) {
    auto* label = SceneObject::Create("Label", Manager().pRTCanvas_2()->gameObject());
    auto* text = label->AddComponent<engine::Text>();
    // Gives the label a text that has to be overwritten as soon as the component is added.
    text->SetText("as built");
    auto* supporter = label->AddComponent<UICom_TextSupporter>(99101407);
    EXPECT_EQ(text->text(), "OK");  // filled when made

    // Setting a key only stores it. The label still reads "OK" until Refresh looks the new key up.
    supporter->SetKey(99250003);
    EXPECT_EQ(supporter->Key(), 99250003);
    EXPECT_EQ(text->text(), "OK");
    supporter->Refresh();
    EXPECT_EQ(text->text(), "Gem");

    // Key 0 stands for no text: Refresh then leaves alone whatever the label shows.
    supporter->SetKey(0);
    text->SetText("kept");
    supporter->Refresh();
    EXPECT_EQ(text->text(), "kept");

    auto* bare = SceneObject::Create("Bare", Manager().pRTCanvas_2()->gameObject());
    // With no text component beside it, the supporter logs an error and the test carries on.
    bare->AddComponent<UICom_TextSupporter>(99250003);
    EXPECT_TRUE(Log().Contains(engine::log::Level::Error, "text not found"));

    // The popups' buttons read their captions this way.
    OpenPopup("Rewards");
    auto* caption = Popup()->gameObject()->Find("Container/BtnCancel/Text")->GetComponent<engine::Text>();
    EXPECT_EQ(caption->text(), "OK");
}

}  // namespace
