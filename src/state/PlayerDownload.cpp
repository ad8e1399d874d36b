#include "state/PlayerDownload.h"

#include "net/WebClient.h"

namespace PlayerDownload {

engine::Status Check(const engine::json::Json&) { return engine::Ok{}; }

void Apply(const std::string&, const Callback&) {}

}  // namespace PlayerDownload
