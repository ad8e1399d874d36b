// The exhibitions' slots the world map asks for before it opens an exhibition:
// "/get_exhibitions" of the keys that hold none yet.
#include "net/ReplyReader.h"
#include "net/WebClient.h"
#include "progression/ExhibitionData.h"
#include "state/GameData.h"

void WebClient::GetExhibitionInfo(std::vector<int32_t> exhibitionKeys, std::function<void(bool)> callback) {
    Json fields = Json::object();
    fields["data_keys"] = exhibitionKeys;
    AddRequest(
        "/get_exhibitions", std::move(fields),
        [callback](const std::string& body) {
            const ReplyReader reply = ReplyReader::Parse(body, "/get_exhibitions");
            const int32_t status = reply.Status32();
            if (status != 1) {
                ShowErrorCode(status);
                if (callback) callback(false);
                return;
            }
            GameData::Instance().pExhibitionData().Refresh(ExhibitionData::Read(reply));
            if (callback) callback(true);
        },
        true, true);
}
