// The exchange tab's random boxes against the devserver, through the lines' buttons: the
// level and currency tests, the price box and relic popups, the requests with their sync,
// the result panel or message box, what both sides hold after the reply and after a
// restart, and the refusals that leave the account as it was. Draws are forced with the
// devserver's control, so no test hangs on a roll.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Scene_Logo.h"
#include "core/Handler.h"
#include "core/Msg.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "fixtures/ExchangeRoad.h"
#include "fixtures/Toast.h"
#include "guild/ChatClient.h"
#include "guild/ScrollMsgLog.h"
#include "net/ReplyReader.h"
#include "quests/MissionData.h"
#include "relics/RelicData.h"
#include "relics/RelicInfo.h"
#include "shop/exchange/UIPanel_Shop_Exchange_AskBuyRelic.h"
#include "shop/exchange/UIPanel_Shop_Exchange_Taken.h"
#include "state/GameOption.h"
#include "tables/TableManager.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIPanel_PriceBox.h"
#include "weapons/model/WeaponData.h"
#include "weapons/model/WeaponInfo.h"

namespace {

namespace tap = engine::ui::test;
using Table_Enums::EItemType;
using Table_Enums::ERandomBoxType;
using Item = UICom_Shop_Exchange_Item;
using Json = WebClient::Json;

// Weapon keys as CountOnBoard compares them. Forced plain draws add the first; the second is
// counted before and after them to show that none of that key came in.
constexpr int32_t kNormal10 = 102010, kNormal10Shine = 102011;

// Holds copies of a request's path and fields, so a test can still read them after the client has
// finished with the request and dropped it from its queue.
struct Sent {
    std::string path;
    Json fields;
};

// The world chat client as the game runs it, with a note of every map it hands the room.
class TickerProbe : public ChatClient {
public:
    // Maps of every command land here, not only tickers, so a test has to filter by "cmd" before
    // it counts.
    std::vector<Map> sent;

protected:
    // The map is noted before it is passed on, so it is on record whatever the base class makes of
    // it. The qualified call bypasses virtual dispatch; an unqualified one would come straight
    // back into this override.
    bool Send(const Map& map) override {
        sent.push_back(map);
        return ChatClientBase<ChatClient>::Send(map);
    }
};

// The tickers the world room passed back to the client.
class TickersHeard : public ObserverSystem::Listener {
public:
    // The handler is given this object's own address, so the destructor has to take it off again.
    // Without that pair a ticker arriving after the test's scope ends would be delivered to a dead
    // stack object.
    TickersHeard() { ObserverSystem::Handler::RegListner(this, ObserverSystem::EType::OnChatScrollMessage); }
    ~TickersHeard() override { ObserverSystem::Handler::RemoveListner(this); }
    // As gives null for a message of another type, which is then ignored. Keys are kept in order
    // of arrival and with repeats, so comparing the whole vector also exposes a ticker that came
    // twice.
    void OnEvent(const ObserverSystem::Msg::Base& msg) override {
        if (const auto* notice = msg.As<ObserverSystem::Msg::OnChatScrollMessage>())
            keys.push_back(notice->_log->key);
    }
    std::vector<int32_t> keys;
};

// Shared steps for the box tests. A typical run sets level, currency and forced draw, opens the
// line, presses it, confirms the price and waits for the result panel; then it compares the
// client's state, flushes, logs in again and compares once more. The recorder fills `sent` in the
// background all the while, which is how a test learns what really went out.
class RandomBoxRoad : public testing_support::ExchangeRoadTest {
protected:
    // The base set-up comes first because the recorder's callback reads `client` on every run.
    void SetUp() override {
        ExchangeRoadTest::SetUp();
        // Every request the client queues, once, as it queued it.
        recorder.emplace("test.boxes.sent", engine::frame::Phase::AfterLateUpdate, [this] {
            // A request can stay queued over several frames. insert(...).second is true only the
            // first time its pointer is met, so a request that waits ten frames is still noted
            // once.
            for (const auto& r : client->pRequests())
                if (r && seen.insert(r).second) sent.push_back({r->_method, Json(r->_data)});
        });
    }
    // Reverse order of SetUp: the recorder has to stop before the base fixture takes down the
    // client its callback uses.
    void TearDown() override {
        recorder.reset();
        ExchangeRoadTest::TearDown();
    }
    // Sets the balance on the server to an exact amount instead of adding to it. ASSERT macros
    // only leave the function they stand in, so callers wrap this in ASSERT_NO_FATAL_FAILURE;
    // otherwise a refused command would let the test run on with the old balance.
    void Set(const char* currency, int64_t value) {
        ASSERT_TRUE(Act("set_currency", {{"currency", currency}, {"value", std::to_string(value)}}))
            << currency;
    }
    // The entry is a zero-based index written as text: "2" forces the third entry, whose count is
    // _count[2] of the row. The choice stays in force for later draws, so one call can serve
    // several boxes.
    void Pick(const char* entry) { ASSERT_TRUE(Act("random_box_draw", {{"pick", entry}})); }
    // Gives the first row of the kind in table order, or null when the table has none, so callers
    // assert on the result before reading a price from it.
    const _130_Randombox::Values* RowOf(ERandomBoxType kind) {
        for (const auto* row : _130_Randombox::_list())
            if (row->_type == kind) return row;
        return nullptr;
    }
    // The page on the sub-tab of the kind, and that kind's line.
    Item* OpenLine(ERandomBoxType kind) {
        // ASSERT macros need a function returning void, and this one returns a pointer, hence the
        // lambda called on the spot. A failure inside it only leaves the lambda; the
        // HasFatalFailure test at the end turns it into a null line, and Press refuses that.
        [&] {
            // A shop left open by an earlier step is closed first, and the wait makes sure it is
            // gone, so the page is opened anew and not found in its former state.
            if (shop && UIPanel_Shop::Shown()) {
                ASSERT_NO_FATAL_FAILURE(Tap(shop->_gbjBtnClose.Get()));
                ASSERT_TRUE(RunUntil([] { return UIPanel_Shop::Shown() == nullptr; }));
            }
            ASSERT_NO_FATAL_FAILURE(OpenExchange());
            ASSERT_NO_FATAL_FAILURE(ChooseSubTab(UICom_Shop_Exchange::TabOf(kind)));
        }();
        // Drops whatever opening the page has sent. From here on Paths and SentTo speak only of
        // what the test itself sets off.
        sent.clear();
        return HasFatalFailure() ? nullptr : Line(kind);
    }
    // Counts mails that carry this ticket and nothing else; the size is tested first, so _items[0]
    // exists when it is read. Two boxes can mail the same ticket, so a test compares the count
    // before and after and does not expect exactly one.
    size_t MailsOf(EItemType ticket) {
        Mails();
        size_t n = 0;
        for (const auto& mail : GameData::Instance().pMailData().pMails())
            if (mail->_items.size() == 1 && mail->_items[0]._itemType == ticket) ++n;
        return n;
    }
    // A line has several price buttons, and which one is active can change: the crystal sword goes
    // from its free button to its paid one. The button is therefore looked up at each press and
    // not kept. Null means that none is active.
    engine::SceneObject* ShownPriceButton(Item* line) {
        for (auto* b : line->PriceButtons())
            if (b->activeSelf()) return b;
        return nullptr;
    }
    // The null check catches a failed OpenLine here, so tests may pass its result straight on. The
    // button is looked up again after the scroll instead of being reused.
    void Press(Item* line) {
        ASSERT_NE(line, nullptr);
        ASSERT_NO_FATAL_FAILURE(ScrollTo(ShownPriceButton(line)));
        ASSERT_NO_FATAL_FAILURE(Tap(ShownPriceButton(line)));
    }
    // Lists the take requests in the order they were queued. rfind with position 0 matches only at
    // the start of the path, so "/noti_create" is left out. Comparing the whole list with one path
    // proves both that the right request went out and that no second one did.
    std::vector<std::string> Paths() const {
        std::vector<std::string> out;
        for (const Sent& s : sent)
            if (s.path.rfind("/take_", 0) == 0) out.push_back(s.path);
        return out;
    }
    // Finds the first request with this path, or null. The pointer leads into `sent`, so it holds
    // only until that vector grows or is cleared; read it before running more frames.
    const Sent* SentTo(const std::string& path) const {
        for (const Sent& s : sent)
            if (s.path == path) return &s;
        return nullptr;
    }
    // The two frames give a box opened by the last tap time to come up. Null means none is
    // showing, which the free takes rely on to prove that nothing was asked.
    UIPanel_PriceBox* PriceBox() {
        driver.RunFrames(2);
        if (!ui->IsShowPanel(EUIPanelType::PriceBox)) return nullptr;
        return dynamic_cast<UIPanel_PriceBox*>(ui->GetPanel(EUIPanelType::PriceBox));
    }
    // Confirms the price box with its price button of `asset`, as a player does.
    void Confirm(EAssetType asset, int64_t price) {
        // When no box came up, the failure message prints the toast and whether a message box
        // shows, since a refused press may have answered there.
        auto* box = PriceBox();
        ASSERT_NE(box, nullptr) << "no price box; toast: " << testing_support::MiddleToast()
                                << " box shown: " << ui->IsShowPanel(EUIPanelType::MessageBox);
        // The price box has a button for each of several assets; ButtonIndex picks the one for
        // this asset, and it must be active. The price is compared as plain digits without
        // separators. A wrong price is reported but the tap still goes ahead, while a missing
        // button ends the step.
        const auto& button = box->_btns[static_cast<size_t>(UIPanel_PriceBox::ButtonIndex(asset))];
        ASSERT_TRUE(button._gbj && button._gbj->activeSelf());
        EXPECT_EQ(button._textPrice->text(), std::to_string(price));
        ASSERT_NO_FATAL_FAILURE(Tap(button._gbj.Get()));
    }
    // The message box shown last, closed with its button; "" when none shows.
    std::string TakeBox() {
        // The text is copied before the button is pressed, because confirming may discard the
        // message it came from. The half second that follows lets the box close, so it does not
        // cover the next tap.
        driver.RunFrames(2);
        auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->GetPanel(EUIPanelType::MessageBox));
        if (!box || !ui->IsShowPanel(EUIPanelType::MessageBox) || box->Messages().empty()) return {};
        const std::string text = box->Messages().back()._msg;
        box->OnBtnConfirm(false);
        driver.RunFor(0.5, 0.05f);
        return text;
    }
    // The panel comes only after the server's reply, so this waits for it and gives null if it
    // never shows. Two more frames pass before anyone reads its texts and slots.
    UIPanel_Shop_Exchange_Taken* AwaitTaken() {
        if (!RunUntil([&] { return ui->IsShowPanel(EUIPanelType::Shop_Exchange_Taken); })) return nullptr;
        driver.RunFrames(2);
        return dynamic_cast<UIPanel_Shop_Exchange_Taken*>(ui->GetPanel(EUIPanelType::Shop_Exchange_Taken));
    }
    // Has to run before the next take. AwaitTaken is satisfied by any panel on show, so one left
    // open would pass at once with the previous box's result.
    void CloseTaken() {
        ui->HidePanel(EUIPanelType::Shop_Exchange_Taken, true);
        driver.RunFrames(2);
    }
    // Gives type and count for each slot in the order shown. Grouping matters: eleven swords are
    // eleven pairs with count 1, while five draws of the same relic piece are one pair with the
    // sum.
    static std::vector<std::pair<EItemType, int64_t>> Slots(UIPanel_Shop_Exchange_Taken* panel) {
        std::vector<std::pair<EItemType, int64_t>> out;
        for (auto* slot : panel->ShownSlots())
            out.emplace_back(slot->_iteminformstr.itemType, slot->_iteminformstr.count);
        return out;
    }
    // For takes that end without a result panel, such as mailed tickets and refusals, where an
    // empty queue is the sign that the reply has been dealt with.
    bool AwaitIdle() {
        return RunUntil([&] { return client->pRequests().empty(); });
    }
    // Sends the client's state to the server and waits for the answer. The optional tells "no
    // answer yet" from any code, and only code 1 counts as success. Tests run it before Relogin so
    // that what they read afterwards is what the server has stored.
    bool Flush() {
        std::optional<int32_t> synced;
        client->SyncInfos([&](int32_t r) { synced = r; }, false);
        return RunUntil([&] { return synced.has_value(); }) && *synced == 1;
    }
    // The weapon list can hold null entries, so each one is tested before its key is read.
    static int CountOnBoard(int32_t key) {
        int n = 0;
        for (const auto& w : GameData::Instance().pWeaponData().pWeapons())
            if (w && w->GetKey() == key) ++n;
        return n;
    }
    // Integer division groups the keys: 103000 to 103999 all give 103 and count, while a plain
    // sword such as 102010 gives 102 and does not.
    static int EgoCount() {
        int n = 0;
        for (const auto& w : GameData::Instance().pWeaponData().pWeapons())
            if (w && w->GetKey() / 1000 == 103) ++n;
        return n;
    }
    static std::string Text(int32_t key) { return TableManager::GetString(key); }
    // A request sent as the client sends it, without a screen's checks: the reply's status
    // (a merge answers its weapon without one).
    int64_t Raw(const char* path, Json fields) {
        // The optional separates a missing reply from one without a status. A reply that carries
        // no status reads as 1, a refusal reads as its own code, and a request that is never
        // answered gives 0 along with a failed expectation.
        std::optional<int64_t> status;
        client->AddRequest(
            path, std::move(fields),
            [&](const std::string& body) { status = ReplyReader::Parse(body, "raw").Status32(1); }, false,
            false);
        EXPECT_TRUE(RunUntil([&] { return status.has_value(); }));
        return status.value_or(0);
    }

    // Optional so that it can start after the base set-up and end before the base tear-down,
    // instead of living as long as the fixture object.
    std::optional<engine::frame::ScopedSystem> recorder;
    // Held, so no later request takes a seen one's address.
    std::set<std::shared_ptr<WebClientRequest>> seen;
    // Grows by itself as frames run. OpenLine empties it; a test that presses twice on the same
    // page has to clear it in between.
    std::vector<Sent> sent;
};

TEST_F(RandomBoxRoad, TheFreeHonorBoxTakesAtOnceStartsItsDayAndIsThenRefused) {
    const auto* row = _130_Randombox::GetItem(16);
    ASSERT_NE(row, nullptr);
    // Keeps the fixture's level unless the row asks for more, so the box is open to the account
    // whatever level the table demands.
    level = std::max(level, row->_condition_lv);
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    ASSERT_NO_FATAL_FAILURE(Pick("2"));  // the row's third entry: obsidian
    Item* free = OpenLine(ERandomBoxType::Honor_Total);
    ASSERT_NE(free, nullptr);
    // Read after the page is open and just before the press, so the difference measured later
    // comes from the take alone.
    const int64_t obsidian = GameData::Instance().GetObsidian();
    ASSERT_NO_FATAL_FAILURE(Press(free));
    EXPECT_EQ(PriceBox(), nullptr) << "a free take asks nothing";
    UIPanel_Shop_Exchange_Taken* panel = AwaitTaken();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Paths(), std::vector<std::string>{"/take_randombox_honor_free"});
    EXPECT_EQ(panel->_textTitle->text(), Text(Item::kTextBoxTitle));
    // Index 2 is the entry forced above, so the expected amount follows the table and not a number
    // written into the test.
    const int64_t count = row->_count[2];
    EXPECT_EQ(Slots(panel), (std::vector<std::pair<EItemType, int64_t>>{{EItemType::Obsidian, count}}));
    GameData& game = GameData::Instance();
    EXPECT_EQ(game.GetObsidian(), obsidian + count);
    // A fresh day is 86400 seconds. The lower bound allows up to a minute to pass between the
    // reply and this line: 86395 passes, while 86340 or a clock that never started does not.
    EXPECT_GT(game.pShopExchangeRemainTime_HonorFreeBox(), 86400 - 60);
    EXPECT_LE(game.pShopExchangeRemainTime_HonorFreeBox(), 86400);
    const Sent* push = SentTo("/noti_create");
    ASSERT_NE(push, nullptr) << "a currency result registers the honor-box push";
    EXPECT_EQ(push->fields["message"], Text(99102402));
    CloseTaken();
    // Gives the line time to notice the running clock before its free button is checked.
    driver.RunFor(0.5, 0.05f);
    EXPECT_FALSE(free->_gbjBtnPurchase_Free->GetComponent<engine::Selectable>()->interactable());

    // A take the button would not send is refused and changes nothing.
    roadUI.boxes.clear();
    // Counting the calls, and not merely noting that one came, lets the test see a callback that
    // fires twice; the extra 0.3 seconds after the first call leave room for a second.
    int calls = 0;
    bool result = true;
    client->TakeRandomBox_HonorFree([&](bool ok, auto, auto, auto) {
        ++calls;
        result = ok;
    });
    ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
    driver.RunFor(0.3, 0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(result);
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -113106003"});
    EXPECT_EQ(game.GetObsidian(), obsidian + count);
    // The balance checked above is the client's. Logging in again reads the server's, where a
    // second take that was paid out would show.
    ASSERT_NO_FATAL_FAILURE(Relogin());
    EXPECT_EQ(GameData::Instance().GetObsidian(), obsidian + count) << "the server kept one take";
}

// Goes through both sides of the price test in one run: with one point too few the line answers
// with a message box and sends nothing; with enough points it opens the price box.
TEST_F(RandomBoxRoad, TheHonorWeaponBoxTestsThePointsConfirmsSyncsAndShowsTheWeapon) {
    const auto* row = RowOf(ERandomBoxType::Honor_Weapon);
    ASSERT_NE(row, nullptr);
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    ASSERT_NO_FATAL_FAILURE(Set("honor_point", row->_price - 1));
    Item* line = OpenLine(ERandomBoxType::Honor_Weapon);
    ASSERT_NO_FATAL_FAILURE(Press(line));
    EXPECT_EQ(TakeBox(), Text(Item::kTextHonorShort));
    // Lets more frames pass before looking, so a request queued late would have been noted. The
    // check covers every path, not only the takes.
    driver.RunFor(0.3, 0.05f);
    EXPECT_TRUE(sent.empty()) << "one point short sends nothing";

    // The 7 points on top must be all that is left. A remainder other than zero also shows that
    // the price was subtracted and the balance not simply emptied.
    ASSERT_NO_FATAL_FAILURE(Set("honor_point", row->_price + 7));
    ASSERT_NO_FATAL_FAILURE(Pick("2"));  // the six-star entry
    // The page is opened again here, so the line is fetched anew and the earlier pointer is not
    // used further.
    line = OpenLine(ERandomBoxType::Honor_Weapon);
    const int egos = EgoCount();
    ASSERT_NO_FATAL_FAILURE(Press(line));
    ASSERT_NO_FATAL_FAILURE(Confirm(EAssetType::HonorPoint, row->_price));
    UIPanel_Shop_Exchange_Taken* panel = AwaitTaken();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Paths(), std::vector<std::string>{"/take_randombox_honor_weapon"});
    EXPECT_EQ(panel->_textTitle->text(), Text(Item::kTextEgoTitle));
    EXPECT_EQ(panel->_textDesc->text(), Text(Item::kTextEgoDesc));
    ASSERT_EQ(panel->ShownSlots().size(), 1u);
    EXPECT_EQ(EgoCount(), egos + 1);
    EXPECT_EQ(GameData::Instance().GetHonorPoint(), 7);
    CloseTaken();
    ASSERT_TRUE(Flush());
    ASSERT_NO_FATAL_FAILURE(Relogin());
    EXPECT_EQ(GameData::Instance().GetHonorPoint(), 7) << "the server took the same price";
    // The weapons are asked for again after the login, so the count below is taken from the
    // server's list and not from what the client remembered.
    ASSERT_TRUE(Ask([&](auto cb) { client->GetWeapons(cb); }));
    EXPECT_EQ(EgoCount(), egos + 1);
}

// The other boxes with one price box each: the request, the panel's title,
// text and slots, the price and the goods on both sides once flushed and logged in again.
TEST_F(RandomBoxRoad, TheHonorRelicHonorAssetAndElevenSwordBoxesConfirmAndAgreeOnBothSides) {
    using Slot = std::pair<EItemType, int64_t>;
    // One row of the test's table. `owned` is a member function pointer and `held` a plain
    // function, so both look up GameData::Instance() at each call and read the present state
    // before and after the new login.
    struct Case {
        ERandomBoxType kind;
        const char* currency;
        EAssetType asset;
        int64_t (GameData::*owned)() const;
        const char* path;
        int32_t title, desc;  // desc 0: none
        // What the box gives, as the client counts it, and how much of it is drawn.
        int64_t (*held)();
        int64_t gain;
        std::vector<Slot> slots;  // none for a relic, whose slot names no item
    };
    // The forced entry is number 0, so type and count are taken from index 0. The assertion on the
    // type makes a changed table fail here with a clear cause, not later as a wrong slot.
    const auto* asset = RowOf(ERandomBoxType::Honor_Asset_1);
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ(asset->_open_item[0], EItemType::Obsidian);
    const int64_t obsidian = asset->_count[0];
    const std::vector<Case> cases = {
        {ERandomBoxType::Honor_Relic,
         "honor_point",
         EAssetType::HonorPoint,
         &GameData::GetHonorPoint,
         "/take_randombox_honor_relic",
         Item::kTextRelicTitle,
         0,
         [] { return static_cast<int64_t>(GameData::Instance().pRelicData().pRelics().size()); },
         1,
         {}},
        {ERandomBoxType::Honor_Asset_1,
         "honor_point",
         EAssetType::HonorPoint,
         &GameData::GetHonorPoint,
         "/take_randombox_honor_asset_1",
         Item::kTextEgoTitle,
         0,
         [] { return GameData::Instance().GetObsidian(); },
         obsidian,
         {{EItemType::Obsidian, obsidian}}},
        {ERandomBoxType::CrystalSword_11, "ego_piece", EAssetType::EgoPiece, &GameData::GetEgoPiece,
         "/take_randombox_crystal_sword_2", Item::kTextBoxTitle, Item::kTextEgoDesc,
         [] { return static_cast<int64_t>(CountOnBoard(kNormal10)); }, 11,
         std::vector<Slot>(11, {EItemType::Weapon_Nor_10, 1})},
    };
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    ASSERT_NO_FATAL_FAILURE(Pick("0"));  // a magic relic, obsidian, plain swords
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto* row = RowOf(c.kind);
        ASSERT_NE(row, nullptr);
        // Runs for each case, since the swords of one box would otherwise take up room on the
        // board that the next one needs.
        ASSERT_TRUE(Act("clear_weapons", {{"board", "1"}}));  // room for eleven
        // The surplus of 4 is what both sides must still hold afterwards, whatever price the row
        // names.
        ASSERT_NO_FATAL_FAILURE(Set(c.currency, row->_price + 4));
        Item* line = OpenLine(c.kind);
        // The relic list has to be up to date before `before` is taken, or relics that only arrive
        // with a later request would look like gains from the box.
        ASSERT_TRUE(Ask([&](auto cb) { client->GetRelics(cb); }));
        const int64_t before = c.held();
        ASSERT_NO_FATAL_FAILURE(Press(line));
        ASSERT_NO_FATAL_FAILURE(Confirm(c.asset, row->_price));
        UIPanel_Shop_Exchange_Taken* panel = AwaitTaken();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Paths(), std::vector<std::string>{c.path});
        ASSERT_NE(SentTo(c.path), nullptr);
        // This box is known to the server by its path alone, unlike the rare relic box, which
        // names its row in "data_key".
        EXPECT_FALSE(SentTo(c.path)->fields.contains("data_key")) << "no row is sent";
        EXPECT_EQ(panel->_textTitle->text(), Text(c.title));
        EXPECT_EQ(panel->_textDesc->text(), c.desc ? Text(c.desc) : "");
        if (c.slots.empty())
            EXPECT_EQ(panel->ShownSlots().size(), static_cast<size_t>(c.gain));
        else
            EXPECT_EQ(Slots(panel), c.slots);
        EXPECT_EQ(c.held(), before + c.gain);
        EXPECT_EQ((GameData::Instance().*c.owned)(), 4);
        CloseTaken();
        ASSERT_TRUE(Flush());
        ASSERT_NO_FATAL_FAILURE(Relogin());
        // Both lists are fetched for every case because `held` may read either of them, depending
        // on the box.
        ASSERT_TRUE(Ask([&](auto cb) { client->GetWeapons(cb); }));
        ASSERT_TRUE(Ask([&](auto cb) { client->GetRelics(cb); }));
        EXPECT_EQ((GameData::Instance().*c.owned)(), 4) << "the server took the same price";
        EXPECT_EQ(c.held(), before + c.gain) << "the server keeps what the client was given";
    }
}

// A six-star ego weapon from a box goes to the world room's ticker, which the chat server
// passes on only for a weapon the account owns; a five-star one sends nothing.
TEST_F(RandomBoxRoad, ASixStarEgoWeaponFromABoxIsAnnouncedInTheWorldTicker) {
    const auto* row = RowOf(ERandomBoxType::Honor_Weapon);
    ASSERT_NE(row, nullptr);
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    ASSERT_NO_FATAL_FAILURE(Set("honor_point", 2 * row->_price));
    // The chat server names a sender by the account's name; the ticker is for Korean players.
    ASSERT_TRUE(
        Ask([&](auto cb) { client->SetPlayerName("Boxer", [cb](bool ok, const std::string&) { cb(ok); }); }));
    // Language, server choice and address are all in place before Connect, and the room is joined
    // before the first draw; a ticker sent earlier would have no room to go to.
    TableManager::SetLanguage(ELanguage::Korean);
    ASSERT_NE(OpenLine(ERandomBoxType::Honor_Weapon), nullptr);
    engine::Preferences::SetInt(Scene_Logo::kSelectedServerKey, 1);
    ChatClient::SetServer("ws://127.0.0.1", std::to_string(server.Port()));
    auto* world = client->gameObject()->AddComponent<TickerProbe>();
    world->Connect();
    ASSERT_TRUE(RunUntil([&] { return world->IsJoinRoom(); }));
    TickersHeard heard;

    // The five-star weapon is drawn first. Were it announced as well, its key would stand ahead of
    // the six-star one in both lists and the exact comparisons would fail.
    const struct {
        const char* pick;
        int32_t stars;
    } boxes[] = {{"1", 5}, {"2", 6}};
    std::shared_ptr<WeaponInfo> six;
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.stars);
        ASSERT_NO_FATAL_FAILURE(Pick(box.pick));
        // The weapons held before the draw. The set owns them, so none can be freed and have its
        // address taken by the new weapon, which the loop below finds as the one pointer not in
        // the set.
        std::set<std::shared_ptr<WeaponInfo>> had(GameData::Instance().pWeaponData().pWeapons().begin(),
                                                  GameData::Instance().pWeaponData().pWeapons().end());
        ASSERT_NO_FATAL_FAILURE(Press(Line(ERandomBoxType::Honor_Weapon)));
        ASSERT_NO_FATAL_FAILURE(Confirm(EAssetType::HonorPoint, row->_price));
        ASSERT_NE(AwaitTaken(), nullptr);
        std::shared_ptr<WeaponInfo> won;
        for (const auto& w : GameData::Instance().pWeaponData().pWeapons())
            if (w && !had.contains(w)) won = w;
        ASSERT_NE(won, nullptr);
        EXPECT_EQ(won->GetStarGrade(), box.stars);
        if (box.stars == 6) six = won;
        CloseTaken();
    }
    ASSERT_NE(six, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !heard.keys.empty(); })) << "the room passed the ticker back";
    // The predicate never holds, so this simply runs frames for the full 300 ms. The wait above
    // ends at the first ticker; this leaves time for a second to arrive and be caught.
    RunUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(heard.keys, std::vector<int32_t>{six->GetKey()});
    std::vector<int32_t> tickers;
    // The client sends other commands too, so only ticker maps are taken. The defaults keep a map
    // without these fields from failing the read.
    for (const auto& m : world->sent)
        if (m.value("cmd", 0) == static_cast<int>(ChatClientCmd::PlayerChatScrollMsg))
            tickers.push_back(m.value("key", 0));
    EXPECT_EQ(tickers, std::vector<int32_t>{six->GetKey()}) << "nothing for the five-star weapon";
}

// Follows the answer from the popup into the request: the chosen count and slot have to arrive in
// its fields. The price is charged per relic, so two relics out of twice the price plus 5 leave 5
// pieces.
TEST_F(RandomBoxRoad, TheRareRelicBoxSendsTheAnswerOfItsPopupAndCountsTheHardMission) {
    const auto* row = RowOf(ERandomBoxType::Relic_Rare);
    ASSERT_NE(row, nullptr);
    level = 6;  // best stage 50, where hard missions count
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    ASSERT_NO_FATAL_FAILURE(Set("relic_piece_rare", 2 * row->_price + 5));
    Item* line = OpenLine(ERandomBoxType::Relic_Rare);
    GameData& game = GameData::Instance();
    // The mission may be missing, and then the starting progress is 0; the assertion further down
    // reports it. The object is kept because its progress is read again after the take to see the
    // client count up.
    const auto hard = game.pMissionData().GetHardItem(Table_Enums::EQuestType::Relic_Gacha);
    const int32_t progress = hard ? hard->_progress : 0;
    ASSERT_TRUE(Ask([&](auto cb) { client->GetRelics(cb); }));
    const size_t relics = game.pRelicData().pRelics().size();
    ASSERT_NO_FATAL_FAILURE(Press(line));
    // The popup needs time to open before its buttons can be tapped.
    driver.RunFor(0.6, 0.05f);
    auto* popup = dynamic_cast<UIPanel_Shop_Exchange_AskBuyRelic_2*>(
        ui->GetPanel(EUIPanelType::Shop_Exchange_AskBuyRelic_2));
    ASSERT_TRUE(popup && ui->IsShowPanel(EUIPanelType::Shop_Exchange_AskBuyRelic_2));
    // One tap raises the count from 1 to 2. The slot is left alone, so it stays at kAnySlot, which
    // has to reach the server as 6.
    ASSERT_NO_FATAL_FAILURE(Tap(popup->gameObject()->Find("Container/BtnCount_Right_1")));
    EXPECT_EQ(popup->pSelectedCount(), 2);
    ASSERT_EQ(popup->pSelectedSlot(), relic_choice::kAnySlot);
    ASSERT_NO_FATAL_FAILURE(Tap(popup->_gbjBtnConfirm.Get()));
    UIPanel_Shop_Exchange_Taken* panel = AwaitTaken();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Paths(), std::vector<std::string>{"/take_randombox_relic_2"});
    const Sent* request = SentTo("/take_randombox_relic_2");
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->fields["data_key"], row->_key);
    EXPECT_EQ(request->fields["slot"], 6);
    EXPECT_EQ(request->fields["relic_count"], 2);
    EXPECT_EQ(panel->_textTitle->text(), Text(Item::kTextBoxTitle));
    EXPECT_EQ(panel->ShownSlots().size(), 2u);
    EXPECT_EQ(game.pRelicData().pRelics().size(), relics + 2);
    EXPECT_EQ(game.GetRelicPiece_Rare(), 5);
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(hard->_progress, progress + 2);
    CloseTaken();
    ASSERT_TRUE(Flush());
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_TRUE(Ask([&](auto cb) { client->GetRelics(cb); }));
    EXPECT_EQ(GameData::Instance().GetRelicPiece_Rare(), 5);
    EXPECT_EQ(GameData::Instance().pRelicData().pRelics().size(), relics + 2);
    // Fetched again after the login, so the progress comes from the data just loaded and not from
    // the object read before the take.
    const auto kept = GameData::Instance().pMissionData().GetHardItem(Table_Enums::EQuestType::Relic_Gacha);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->_progress, progress + 2) << "the server counted the two drawn";
}

TEST_F(RandomBoxRoad, ARelicPieceBoxShowsOnlyTheGradesItGaveAndReportsTheGems) {
    const auto* row = RowOf(ERandomBoxType::Relic_Piece_5);
    ASSERT_NE(row, nullptr);
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    // Exactly the price, the smallest balance that has to be accepted; it must come down to 0.
    ASSERT_NO_FATAL_FAILURE(Set("gem", row->_price));
    ASSERT_NO_FATAL_FAILURE(Pick("0"));  // rare pieces every draw
    Item* line = OpenLine(ERandomBoxType::Relic_Piece_5);
    GameData& game = GameData::Instance();
    const int64_t rare = game.GetRelicPiece_Rare(), unique = game.GetRelicPiece_Unique();
    ASSERT_NO_FATAL_FAILURE(Press(line));
    ASSERT_NO_FATAL_FAILURE(Confirm(EAssetType::Gem, row->_price));
    UIPanel_Shop_Exchange_Taken* panel = AwaitTaken();
    ASSERT_NE(panel, nullptr);
    // The box draws five times and each draw gives the first entry's count, so a count of 3 would
    // make 15. The count is widened before it is multiplied.
    const int64_t drawn = 5 * int64_t{row->_count[0]};
    // A single pair shows that the five draws were added up and that no empty slot appears for the
    // grades that were not drawn.
    EXPECT_EQ(Slots(panel), (std::vector<std::pair<EItemType, int64_t>>{{EItemType::Relic_shard2, drawn}}));
    EXPECT_EQ(game.GetRelicPiece_Rare(), rare + drawn);
    EXPECT_EQ(game.GetRelicPiece_Unique(), unique);
    EXPECT_EQ(game.GetGem(), 0);
    // The source is expected exactly as the client reports it for this box, with the ending 1. The
    // loop searches all events noted so far and needs at least one match among their parameters.
    const engine::services::AnalyticsParam source{"source", std::string("take_randombox_relic_piece_1")};
    bool reported = false;
    for (const auto& e : engine::services::Analytics::Events())
        if (e.name == "spend_virtual_currency")
            for (const auto& p : e.params) reported = reported || p == source;
    EXPECT_TRUE(reported);
}

// The same line pressed twice: the first take is free and starts the clock, the second goes
// through the price box. With the price plus 3 at the start, the balance has to stay whole after
// the first and be 3 after the second.
TEST_F(RandomBoxRoad, TheCrystalSwordIsFreeOnceThenPaidAndTheServerBoardAgrees) {
    const auto* row = RowOf(ERandomBoxType::CrystalSword_1);
    ASSERT_NE(row, nullptr);
    level = std::max(level, row->_condition_lv);
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    ASSERT_NO_FATAL_FAILURE(Set("ego_piece", row->_price + 3));
    ASSERT_NO_FATAL_FAILURE(Pick("0"));  // a plain Normal_10
    Item* line = OpenLine(ERandomBoxType::CrystalSword_1);
    const int tens = CountOnBoard(kNormal10), shines = CountOnBoard(kNormal10Shine);
    ASSERT_NO_FATAL_FAILURE(Press(line));
    EXPECT_EQ(PriceBox(), nullptr);
    UIPanel_Shop_Exchange_Taken* panel = AwaitTaken();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Paths(), std::vector<std::string>{"/take_randombox_crystal_sword_1"});
    EXPECT_EQ(SentTo("/take_randombox_crystal_sword_1")->fields["is_free"], 1);
    EXPECT_EQ(Slots(panel), (std::vector<std::pair<EItemType, int64_t>>{{EItemType::Weapon_Nor_10, 1}}));
    EXPECT_EQ(CountOnBoard(kNormal10), tens + 1);
    GameData& game = GameData::Instance();
    EXPECT_GT(game.pShopExchangeRemainTime_CrystalSword_1(), 0);
    EXPECT_EQ(game.GetEgoPiece(), row->_price + 3) << "free costs nothing";
    CloseTaken();
    // The line keeps its own view of the remaining time. Pressing before it has caught up could
    // still find the free button and never open the price box.
    ASSERT_TRUE(RunUntil([&] { return line->pRemainTime() > 0; }));

    // SentTo returns the first match, so without this the check on "is_free" below would read the
    // free request again and see 1.
    sent.clear();
    ASSERT_NO_FATAL_FAILURE(Press(line));
    ASSERT_NO_FATAL_FAILURE(Confirm(EAssetType::EgoPiece, row->_price));
    panel = AwaitTaken();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(SentTo("/take_randombox_crystal_sword_1")->fields["is_free"], 0);
    EXPECT_EQ(game.GetEgoPiece(), 3);
    EXPECT_EQ(CountOnBoard(kNormal10), tens + 2);
    CloseTaken();

    // Once flushed, the server holds the same board and merges the two.
    ASSERT_TRUE(Flush());
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_TRUE(Ask([&](auto cb) { client->GetWeapons(cb); }));
    EXPECT_EQ(CountOnBoard(kNormal10), tens + 2);
    EXPECT_EQ(CountOnBoard(kNormal10Shine), shines);
    EXPECT_EQ(GameData::Instance().GetEgoPiece(), 3);
    // The merge is sent straight to the server, so its answer depends on the board stored there
    // and not on the client's copy. A reply without a status counts as 1.
    EXPECT_EQ(Raw("/merge_ego_weapon", Json{{"nor_weapon_index", 9}}), 1);
}

TEST_F(RandomBoxRoad, TheSixStarSoulStoneBoxShowsItsFixedPanel) {
    const auto* row = RowOf(ERandomBoxType::Soulstone_6star_1);
    ASSERT_NE(row, nullptr);
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    // The payment is exactly the price, so nothing may be left. The 6-star stones start at 4,
    // which shows that the gain is added to the balance and does not replace it.
    ASSERT_NO_FATAL_FAILURE(Set("soul_stone_5star", row->_price));
    ASSERT_NO_FATAL_FAILURE(Set("soul_stone_6star", 4));
    Item* line = OpenLine(ERandomBoxType::Soulstone_6star_1);
    ASSERT_NO_FATAL_FAILURE(Press(line));
    ASSERT_NO_FATAL_FAILURE(Confirm(EAssetType::SoulStone_5Grade, row->_price));
    UIPanel_Shop_Exchange_Taken* panel = AwaitTaken();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Paths(), std::vector<std::string>{"/take_random_box_soul_stone_6star"});
    // Title and text are compared with fixed Korean strings, while the other boxes' texts are
    // looked up in the string table.
    EXPECT_EQ(panel->_textTitle->text(), "구매 결과");
    EXPECT_EQ(panel->_textDesc->text(), "구매가 완료되었습니다");
    ASSERT_EQ(Slots(panel).size(), 1u);
    // The amount is read from the panel and then compared with the balance, so the test holds
    // whatever the box gives and proves that the panel tells the truth.
    const int64_t added = Slots(panel)[0].second;
    EXPECT_EQ(Slots(panel)[0].first, EItemType::Soulstone_6star);
    EXPECT_EQ(GameData::Instance().GetSoulStone_5Grade(), 0);
    EXPECT_EQ(GameData::Instance().GetSoulStone_6Grade(), 4 + added);
    CloseTaken();
    ASSERT_NO_FATAL_FAILURE(Relogin());
    EXPECT_EQ(GameData::Instance().GetSoulStone_6Grade(), 4 + added);
}

// Each weapon box paid in stones: the price box, the thanks, the stones taken on both sides
// and one mail with its ticket; the first two mails are taken and give their weapon.
TEST_F(RandomBoxRoad, TheStoneWeaponBoxesMailTheirTicketWhoseTakeGivesTheWeapon) {
    // As a reward arrives by mail, a case names the ticket to look for where the other boxes name
    // slots.
    struct Case {
        ERandomBoxType kind;
        const char* currency;
        EAssetType asset;
        int64_t (GameData::*owned)() const;
        const char* path;
        EItemType ticket;
    };
    const Case cases[] = {
        {ERandomBoxType::Random_5ego, "soul_stone_5star", EAssetType::SoulStone_5Grade,
         &GameData::GetSoulStone_5Grade, "/take_random_box_soul_stone_honor_weapon",
         EItemType::Random_honor_ticket},
        {ERandomBoxType::Random_6ego, "soul_stone_6star", EAssetType::SoulStone_6Grade,
         &GameData::GetSoulStone_6Grade, "/take_random_box_soul_stone_6grade_random_weapon",
         EItemType::Random_6ego_weapon_ticket},
        {ERandomBoxType::Select_5ego, "soul_stone_5star", EAssetType::SoulStone_5Grade,
         &GameData::GetSoulStone_5Grade, "/take_random_box_soul_stone_5grade_select_weapon",
         EItemType::Select_5ego_weapon_ticket},
        {ERandomBoxType::Select_6ego, "soul_stone_6star", EAssetType::SoulStone_6Grade,
         &GameData::GetSoulStone_6Grade, "/take_random_box_soul_stone_6grade_select_weapon",
         EItemType::Select_6ego_weapon_ticket},
        {ERandomBoxType::Select_6ego_god, "god_shard", EAssetType::GodStone, &GameData::GetGodStone,
         "/take_random_box_god_shard_6grade_select_weapon", EItemType::Select_6ego_weapon_ticket},
        {ERandomBoxType::Random_6ego_god, "god_shard", EAssetType::GodStone, &GameData::GetGodStone,
         "/take_random_box_god_shard_6grade_random_weapon", EItemType::Random_6ego_weapon_ticket},
    };
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    // Enough of each stone for every box it pays, and 11 left.
    std::map<std::string, int64_t> stones;
    // Boxes that share a currency have their prices added up: two of them at 30 and 50 would need
    // 80, and the account would start with 91. A missing row adds 0 here and is reported by the
    // assertion in the loop below.
    for (const Case& c : cases) stones[c.currency] += RowOf(c.kind) ? RowOf(c.kind)->_price : 0;
    for (const auto& [currency, price] : stones) ASSERT_NO_FATAL_FAILURE(Set(currency.c_str(), price + 11));
    ASSERT_NO_FATAL_FAILURE(OpenExchange());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto* row = RowOf(c.kind);
        ASSERT_NE(row, nullptr);
        const size_t mails = MailsOf(c.ticket);
        // Taken afresh for each box, because an earlier box may have been paid from the same
        // stones.
        const int64_t owned = (GameData::Instance().*c.owned)();
        // Each box from a freshly shown sub-tab, its list at the top.
        ASSERT_NO_FATAL_FAILURE(ChooseSubTab(Tab::Honor));
        // Going by way of another sub-tab makes this one show anew even when two boxes in a row
        // stand on the same tab.
        ASSERT_NO_FATAL_FAILURE(ChooseSubTab(UICom_Shop_Exchange::TabOf(c.kind)));
        driver.RunFor(0.5, 0.05f);
        sent.clear();
        ASSERT_NO_FATAL_FAILURE(Press(Line(c.kind)));
        ASSERT_NO_FATAL_FAILURE(Confirm(c.asset, row->_price));
        // No result panel opens for these boxes, so the empty queue is what tells that the reply
        // has come; only then is the message box read.
        ASSERT_TRUE(AwaitIdle());
        EXPECT_EQ(TakeBox(), Text(Item::kTextWeaponMailed));
        EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::Shop_Exchange_Taken));
        EXPECT_EQ(Paths(), std::vector<std::string>{c.path});
        EXPECT_EQ((GameData::Instance().*c.owned)(), owned - row->_price);
        EXPECT_EQ(MailsOf(c.ticket), mails + 1) << "one mail with the ticket";
    }
    ASSERT_NO_FATAL_FAILURE(Relogin());
    for (const Case& c : cases)
        EXPECT_EQ((GameData::Instance().*c.owned)(), 11) << "the server took the same";
    // A drawn ticket's mail gives its weapon when taken.
    ASSERT_GE(Mails(), 6u);
    for (const auto& mail : GameData::Instance().pMailData().pMails()) {
        // Passes over the other tickets until the first one of this kind.
        if (mail->_items[0]._itemType != EItemType::Random_honor_ticket) continue;
        std::optional<bool> taken;
        size_t egos = 0;
        // The callback runs in a later frame, so it only notes the outcome; the checks follow once
        // `taken` has a value, which may also be false.
        client->GetMailItem(mail, {}, [&](bool ok, auto, MailTake::Result result) {
            taken = ok;
            egos = result.egos.size();
        });
        ASSERT_TRUE(RunUntil([&] { return taken.has_value(); }));
        EXPECT_TRUE(*taken);
        EXPECT_EQ(egos, 1u);
        // One mail is enough, and leaving here means the loop does not step on through a list that
        // the take may have changed.
        break;
    }
}

// What the buttons would not send, sent anyway: refused once, shown only as the error code,
// and the account as it was.
TEST_F(RandomBoxRoad, RefusedBoxesCallBackOnceWithFailureAndChangeNothing) {
    const auto* rare = RowOf(ERandomBoxType::Relic_Rare);
    const auto* sword = RowOf(ERandomBoxType::CrystalSword_1);
    ASSERT_TRUE(rare && sword);
    level = 1;
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    // Pieces for two relics and one to spare: two could be paid for, three could not. The sword's
    // balance is one short of its price, which only matters further down, once the level no longer
    // stands in the way.
    ASSERT_NO_FATAL_FAILURE(Set("relic_piece_rare", 2 * rare->_price + 1));
    ASSERT_NO_FATAL_FAILURE(Set("ego_piece", sword->_price - 1));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    GameData& game = GameData::Instance();
    ASSERT_TRUE(Ask([&](auto cb) { client->GetRelics(cb); }));
    const size_t relics = game.pRelicData().pRelics().size();
    const int tens = CountOnBoard(kNormal10);

    // `send` hides the callbacks' different parameter lists behind a single bool, so one loop can
    // judge every refusal. A status of 0 marks the case in which the client must give up without
    // asking the server.
    struct Case {
        const char* what;
        std::function<void(std::function<void(bool)>)> send;
        int64_t status;
    };
    const std::vector<Case> cases = {
        {"three relics for the pieces of two",
         [&](auto done) {
             // The calls go straight to the client, past the checks of the lines and the popup, so
             // the refusal has to come from further down.
             client->TakeRandomboxRelic_2(rare, relic_choice::kAnySlot, 3, rare->_price,
                                          [done](bool ok, auto) { done(ok); });
         },
         -113106005},
        {"slot 7",
         [&](auto done) {
             client->TakeRandomboxRelic_2(rare, 7, 1, rare->_price, [done](bool ok, auto) { done(ok); });
         },
         -113106005},
        {"a box under its level",
         [&](auto done) {
             client->TakeRandomboxCrystalSword_1(true, sword->_price,
                                                 [done](bool ok, int, int) { done(ok); });
         },
         -113106004},
        {"no relic box row",
         [&](auto done) {
             client->TakeRandomboxRelic_2(nullptr, 0, 1, 0, [done](bool ok, auto) { done(ok); });
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so the comparison below sees only this refusal's box and fails if
        // there is a second one.
        roadUI.boxes.clear();
        int calls = 0;
        bool result = true;
        c.send([&](bool ok) {
            ++calls;
            result = ok;
        });
        ASSERT_TRUE(RunUntil([&] { return calls > 0; }));
        // The callback may run before the request has left the queue. Waiting for an empty queue
        // and a little longer gives a second callback or box the chance to show itself.
        ASSERT_TRUE(AwaitIdle());
        driver.RunFor(0.2, 0.05f);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(result);
        if (c.status != 0) {
            EXPECT_EQ(roadUI.BoxTexts(),
                      std::vector<std::string>{"ERROR CODE : " + std::to_string(c.status)});
        } else {
            EXPECT_TRUE(roadUI.boxes.empty()) << "nothing was asked";
        }
        EXPECT_FALSE(ui->IsShowPanel(EUIPanelType::Shop_Exchange_Taken));
    }

    // A paid crystal sword without the pieces, at its level.
    level = sword->_condition_lv;
    // At the sword's own level the level test passes, so the refusal must now come from the
    // missing pieces; that is why the code differs from the one in the table above.
    ASSERT_NO_FATAL_FAILURE(AtLevel(level));
    ASSERT_NO_FATAL_FAILURE(Relogin());
    roadUI.boxes.clear();
    std::optional<bool> paid;
    client->TakeRandomboxCrystalSword_1(false, sword->_price, [&](bool ok, int, int) { paid = ok; });
    ASSERT_TRUE(RunUntil([&] { return paid.has_value(); }));
    EXPECT_FALSE(*paid);
    EXPECT_EQ(roadUI.BoxTexts(), std::vector<std::string>{"ERROR CODE : -113106002"});

    // A last login and fresh lists, so the balances and counts are compared with what the server
    // kept after all five attempts and not with the client's memory.
    ASSERT_NO_FATAL_FAILURE(Relogin());
    ASSERT_TRUE(Ask([&](auto cb) { client->GetWeapons(cb); }));
    ASSERT_TRUE(Ask([&](auto cb) { client->GetRelics(cb); }));
    EXPECT_EQ(GameData::Instance().GetRelicPiece_Rare(), 2 * rare->_price + 1);
    EXPECT_EQ(GameData::Instance().GetEgoPiece(), sword->_price - 1);
    EXPECT_EQ(GameData::Instance().pRelicData().pRelics().size(), relics);
    EXPECT_EQ(CountOnBoard(kNormal10), tens);
}

}  // namespace
