// The coupon requests: their replies over the scripted transport, then the devserver's
// coupons over real HTTP, by request and through the options screen's coupon popup.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "fixtures/DevServerRoad.h"
#include "net/WebClientTestFixture.h"
#include "quests/MailData.h"
#include "quests/MissionData.h"
#include "state/GameData.h"
#include "tables/_140_hard_mission.h"
#include "ui/UICom_Option_Coupon.h"
#include "ui/UIManager.h"
#include "ui/UIPanel_MessageBox.h"
#include "ui/UIPanel_Option.h"

namespace {

using engine::net::ScriptedReply;
using testing_support::WebClientTest;

// Coupon use and coupon check are tested at two depths. The first fixture feeds written JSON
// replies to the client and reads its callbacks, boxes and command list; the second sends the same
// requests to a running devserver and follows the account's coupons and mailbox. UseCoupon answers
// with a flag and a text, CheckCoupon with the bare status, and a success of either sends a second
// request for the mailbox. The last test enters by the popup and follows the code through to the
// message box, the mail and the hard mission's progress.
const std::string kErrorCode = WebClient::kErrorCode;

class CouponsReplies : public WebClientTest {};

TEST_F(CouponsReplies, EachRefusalHasItsTextInBothRequests) {
    struct Case {
        int32_t use, check;
        std::string text;  // of both statuses
    };
    // In the listed rows both requests end a refusal with the same three digits, so one row serves
    // both: -100023021 and -100030021 share a text. An empty text expects the number itself. The
    // row with the two prefixes swapped shows that neither request accepts the other's numbers,
    // and the last that 0 and 3 are refusals too.
    const std::vector<Case> cases = {
        {-100023023, -100030023, Text(99102525)},
        {-100023022, -100030022, Text(99102527)},
        {-100023021, -100030021, Text(99102526)},
        {-100023013, -100030013, Text(99102527)},
        {-100023012, -100030012, Text(99102525)},
        {-100023011, -100030011, Text(99102525)},
        {-100023001, -100030001, Text(99102455)},
        // Neighbours of the listed ones, and other numbers, show the number.
        {-100023002, -100030002, ""},
        {-100030021, -100023021, ""},
        {-5, -7, ""},
        {0, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        // For the row {-5, -7} this gives kErrorCode followed by -5 for the use and by -7 for the
        // check.
        const auto text = [&](int32_t status) {
            return c.text.empty() ? kErrorCode + std::to_string(status) : c.text;
        };
        std::optional<std::pair<bool, std::string>> used;
        // The reply is queued before the request is made, one for each request expected.
        http->Script(ScriptedReply::Ok(R"({"status":)" + std::to_string(c.use) + "}"));
        client->UseCoupon("CODE", [&](bool ok, const std::string& t) { used.emplace(ok, t); });
        Frames(3);
        EXPECT_EQ(used, (std::pair<bool, std::string>{false, text(c.use)}));
        EXPECT_TRUE(boxes.empty()) << "the popup shows the text";

        // The flag decides only whether a box appears; the callback gets the same raw status
        // either way.
        for (bool isShowMsg : {false, true}) {
            std::optional<int32_t> checked;
            http->Script(ScriptedReply::Ok(R"({"status":)" + std::to_string(c.check) + "}"));
            client->CheckCoupon("CODE", isShowMsg, [&](int32_t status) { checked = status; });
            Frames(3);
            EXPECT_EQ(checked, c.check);
            if (isShowMsg) {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text, text(c.check));
                // The next case expects no boxes after its use, so this one is pressed away first.
                Press();
            } else {
                EXPECT_TRUE(boxes.empty());
            }
        }
    }
    // No refusal fetches the mailbox.
    for (const auto& cmd : Cmds()) EXPECT_NE(cmd, "/get_mail");
}

TEST_F(CouponsReplies, ASuccessFetchesTheMailboxAndSendsTheCodeAsGiven) {
    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    // The success sets off a second request, which needs its own reply, queued in the order the
    // requests go out.
    http->Script(ScriptedReply::Ok(R"({"status":1,"mails":[]})"));
    std::optional<std::pair<bool, std::string>> used;
    client->UseCoupon(" Mixed Case ", [&](bool ok, const std::string& text) { used.emplace(ok, text); });
    Frames(6);
    EXPECT_EQ(used, (std::pair<bool, std::string>{true, ""}));
    ASSERT_EQ(Cmds(), (std::vector<std::string>{"/use_coupon", "/get_mail"}));
    // The spaces and the mixed case arrive unchanged: the client neither trims nor folds the code.
    EXPECT_EQ(Opened(Sent(0))["coupon_code"], " Mixed Case ");

    http->Script(ScriptedReply::Ok(R"({"status":1})"));
    http->Script(ScriptedReply::Ok(R"({"status":1,"mails":[]})"));
    std::optional<int32_t> checked;
    client->CheckCoupon("ALPHA31", true, [&](int32_t status) { checked = status; });
    Frames(6);
    EXPECT_EQ(checked, 1);
    // Messages were asked for, yet a success shows none; the flag matters only for refusals.
    EXPECT_TRUE(boxes.empty());
    // The list runs on from the first half of the test, so it holds both pairs, each with its
    // mailbox request second.
    EXPECT_EQ(Cmds(), (std::vector<std::string>{"/use_coupon", "/get_mail", "/check_coupon", "/get_mail"}));
    // Both wait behind the wait panel with its icon.
    EXPECT_FALSE(waits.empty());
    EXPECT_EQ(waits.front(), (std::pair<bool, bool>{true, true}));
}

TEST_F(CouponsReplies, AReplyWithoutAStatusIsRefusedWhole) {
    http->Script(ScriptedReply::Ok(R"({"result":1})"));
    bool called = false;
    client->UseCoupon("CODE", [&](bool, const std::string&) { called = true; });
    Frames(3);
    // With no status the reply is neither a success nor a refusal, so the caller's callback is not
    // run and the general failure box is the only sign.
    EXPECT_FALSE(called);
    EXPECT_EQ(Cmds(), std::vector<std::string>{"/use_coupon"});  // no mailbox refresh
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, Text(WebClient::kTextHandlerFailed));
}

// ---- the devserver

class CouponsRoad : public testing_support::DevServerRoadTest {
protected:
    std::pair<bool, std::string> Use(const std::string& code) {
        std::optional<std::pair<bool, std::string>> result;
        client->UseCoupon(code, [&](bool ok, const std::string& text) { result.emplace(ok, text); });
        EXPECT_TRUE(RunUntil([&] { return result.has_value(); })) << code;
        return result.value_or(std::pair<bool, std::string>{false, "no answer"});
    }
    int32_t Check(const std::string& code) {
        std::optional<int32_t> status;
        // Passing false keeps refusals out of the boxes, so a test can still require that none
        // appeared.
        client->CheckCoupon(code, false, [&](int32_t s) { status = s; });
        EXPECT_TRUE(RunUntil([&] { return status.has_value(); })) << code;
        // 0 is none of the statuses these tests expect, so a missing answer fails the caller's
        // comparison as well.
        return status.value_or(0);
    }
    // The mailbox as "/get_mail" lists it now.
    int32_t Mails() {
        std::optional<bool> done;
        // Asks the server anew and waits for the reply before counting, as the list in GameData is
        // only as fresh as the last fetch.
        client->GetMail([&](bool ok) { done = ok; });
        EXPECT_TRUE(RunUntil([&] { return done.has_value(); }));
        return static_cast<int32_t>(GameData::Instance().pMailData().pMails().size());
    }
    // Looks the text up at the time of the call, so an expected text is in the language set at
    // that moment.
    static std::string Text(int32_t key) { return TableManager::GetString(key); }
};

TEST_F(CouponsRoad, AUsedCouponsRewardIsInTheMailboxAndASecondUseIsRefused) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    ASSERT_EQ(Mails(), 0);
    EXPECT_EQ(Check("IDLEHERO"), -100030002);  // open, not used yet

    EXPECT_EQ(Use("IDLEHERO"), (std::pair<bool, std::string>{true, ""}));
    // The request's own mailbox refresh, before anyone asks.
    ASSERT_TRUE(RunUntil(
        [&] { return static_cast<int32_t>(GameData::Instance().pMailData().pMails().size()) == 1; }));
    EXPECT_EQ(Check("IDLEHERO"), -100030011);  // used: what the hard-mission button counts

    EXPECT_EQ(Use("IDLEHERO"), (std::pair<bool, std::string>{false, Text(99102525)}));
    EXPECT_EQ(Mails(), 1) << "a refused use leaves the account as it was";

    // Another code is still accepted on the same account: being used belongs to the code, not to
    // coupons as a whole.
    EXPECT_EQ(Use("GOLDRUSH").first, true);
    EXPECT_EQ(Mails(), 2);
    EXPECT_TRUE(roadUI.boxes.empty());
}

TEST_F(CouponsRoad, CodesAreComparedExactlyAndKeepTheirTimes) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    struct Case {
        std::string code;
        std::string text;
        int32_t check;
    };
    // A lower-case letter or a leading space makes an unknown code, with the same -100030001 as
    // one that does not exist. The last two codes are known to the server and refused for other
    // reasons, each with its own text and status.
    const Case cases[] = {
        {"idlehero", Text(99102455), -100030001},   {" IDLEHERO", Text(99102455), -100030001},
        {"NOSUCHCODE", Text(99102455), -100030001}, {"OLDNEWS20", Text(99102526), -100030021},
        {"SOON2099", Text(99102527), -100030013},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Use(c.code), (std::pair<bool, std::string>{false, c.text}));
        // Checked after the refused use: the status must still give the original reason and not
        // -100030011, so a refusal does not mark the code as used.
        EXPECT_EQ(Check(c.code), c.check);
    }
    EXPECT_EQ(Mails(), 0);
}

TEST_F(CouponsRoad, TheMissionCouponOfTheSettingsIsTheServers) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    const std::string mission = UICom_Option_Coupon::MissionCouponCode();
    ASSERT_FALSE(mission.empty());
    // An unknown code would give -100030001 here, so this status already shows that the server has
    // the code of the settings.
    EXPECT_EQ(Check(mission), -100030002);
    EXPECT_TRUE(Use(mission).first);
    EXPECT_EQ(Check(mission), -100030011);
}

// The coupon popup as the player uses it, against the devserver.
TEST_F(CouponsRoad, ThePopupsCouponReachesTheMailboxAndTheHardMission) {
    ASSERT_NO_FATAL_FAILURE(LogIn());
    constexpr int32_t kMission = 140050;
    // Where the loaded table has no such row, a minimal one is added with just the key and the
    // coupon type, so the test always has a mission that counts coupon uses.
    if (!_140_hard_mission::GetItem(kMission)) {
        _140_hard_mission::Values row{};
        row._key = kMission;
        row._type = Table_Enums::EQuestType::Coupon_Use;
        ASSERT_TRUE(_140_hard_mission::Add(row));
    }
    // Hard missions count from this best stage.
    GameData::Instance().SetStageBest(50);
    // Runs after the row and the best stage are set, since the mission looked up below has to be
    // among the items by then.
    GameData::Instance().pMissionData().Init();
    TableManager::SetLanguage(ELanguage::English);
    engine::Device::SetScreenSize(720, 1280);
    UIManager* ui = UIManager::Create();
    auto* screen = dynamic_cast<UIPanel_Option*>(ui->ShowPanel(EUIPanelType::Option));
    ASSERT_NE(screen, nullptr);
    driver.RunFor(0.5);
    auto tap = [&](engine::SceneObject* o) {
        // Covers an object that was not found as well as a hidden one. A failed ASSERT leaves only
        // this lambda, which is why the calls are wrapped in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(o && o->activeInHierarchy());
        engine::ui::test::Tap(o);
        driver.RunFrames(3);
    };
    auto confirm = [&](const std::string& code) {
        screen->_popupCoupon->_inputField->SetText(code);
        tap(screen->_popupCoupon->gameObject()->Find("Box/BtnConfirm"));
    };
    // Fetched before it is shown, so the wait below can poll IsShow on it.
    auto* box = dynamic_cast<UIPanel_MessageBox*>(ui->GetPanel(EUIPanelType::MessageBox));

    ASSERT_NO_FATAL_FAILURE(tap(screen->gameObject()->Find("Container/BtnCoupon")));
    ASSERT_NO_FATAL_FAILURE(confirm(UICom_Option_Coupon::MissionCouponCode()));
    // The box and the refreshed mailbox need not come in the same frame, so the wait holds until
    // both are there.
    ASSERT_TRUE(RunUntil([&] {
        return box->IsShow() && static_cast<int32_t>(GameData::Instance().pMailData().pMails().size()) == 1;
    }));
    EXPECT_EQ(box->Messages().back()._msg, Text(UICom_Option_Coupon::kTextUsed));
    // A success closes the popup and reports in the message box; the refusal further down leaves
    // it open and writes into its own error text.
    EXPECT_FALSE(screen->_popupCoupon->gameObject()->activeSelf());
    EXPECT_EQ(GameData::Instance().pMissionData().pDicHardItem().at(kMission)->_progress, 1);
    driver.RunFor(0.5);
    ASSERT_NO_FATAL_FAILURE(tap(box->_btnOK.Get()));
    driver.RunFor(1.0);

    ASSERT_NO_FATAL_FAILURE(tap(screen->gameObject()->Find("Container/BtnCoupon")));
    ASSERT_NO_FATAL_FAILURE(confirm(UICom_Option_Coupon::MissionCouponCode()));
    auto* error = screen->_popupCoupon->_textError.Get();
    // The error text has to be empty when the popup opens again, or this wait would end before the
    // server's answer.
    ASSERT_TRUE(RunUntil([&] { return !error->text().empty(); }));
    EXPECT_EQ(error->text(), Text(99102525));
    EXPECT_TRUE(screen->_popupCoupon->gameObject()->activeSelf());
    // The refused second use is not counted: progress stays at 1, as does the mailbox.
    EXPECT_EQ(GameData::Instance().pMissionData().pDicHardItem().at(kMission)->_progress, 1);
    EXPECT_EQ(Mails(), 1);
}

}  // namespace
