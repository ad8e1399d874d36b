// The weapons' endpoints: the boost-time reports, posted directly outside the queue.
#include "engine/base/Log.h"
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "state/GameData.h"

namespace {

void PostBoostTime(WebClient& client, const char* cmd, WebClient::Json fields,
                   std::function<void(bool ok)> callback, bool isShowWaitUI) {
    WebClient::Json data = WebClient::Json::object();
    data["version"] = GameData::GetGameVersion();
    data["cmd"] = cmd;
    for (auto& [key, value] : fields.items()) data[key] = std::move(value);
    auto sealed = client.Seal(data);
    if (!sealed) {
        engine::log::Error(std::string("WebClient: cannot seal ") + cmd + ": " + sealed.error());
        if (callback) callback(false);
        return;
    }
    client.Post(
        "/api", {{"request", *sealed}},
        [callback = std::move(callback), cmd = std::string(cmd)](const std::string& body) {
            const int64_t status = ReplyReader::Parse(body, cmd).Status();
            if (status != 1) WebClient::ShowErrorCode(status);
            if (callback) callback(status == 1);
        },
        isShowWaitUI, isShowWaitUI);
}

}  // namespace

void WebClient::AddAutoMergeMakeTime(float addMergeTime, float addMakeTime,
                                     std::function<void(bool ok)> callback, bool isShowWaitUI) {
    Json fields = Json::object();
    fields["add_marge_time"] = FloatValue(addMergeTime);
    fields["add_make_time"] = FloatValue(addMakeTime);
    PostBoostTime(*this, "/add_auto_merge_and_make_time", std::move(fields), std::move(callback),
                  isShowWaitUI);
}

void WebClient::AddAutoMergeTime(float addTime, std::function<void(bool ok)> callback, bool isShowWaitUI) {
    Json fields = Json::object();
    fields["add_time"] = FloatValue(addTime);
    PostBoostTime(*this, "/add_auto_merge_time", std::move(fields), std::move(callback), isShowWaitUI);
}

void WebClient::AddMakeSpeedUpTime(float addTime, std::function<void(bool ok)> callback, bool isShowWaitUI) {
    Json fields = Json::object();
    fields["add_time"] = FloatValue(addTime);
    PostBoostTime(*this, "/add_make_speed_up_time", std::move(fields), std::move(callback), isShowWaitUI);
}
