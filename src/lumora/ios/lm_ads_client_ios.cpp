/*
 * Routes the one method name in its table to a handler that writes a fixed log line; the payload
 * parameter is unnamed because it is not read.
 */
#include <lumora/ios/ios_sdk_contract.h>
#include <lumora/ios/lm_ads_client_ios.h>
#include <lumora/platform/engine/log.h>

namespace {

constexpr plexa::MessageMethod<LMAdsClient_iOS> kMessages[] = {
    {IOSSdk::Contract::kGenericCallback, &LMAdsClient_iOS::OCCallbackHandler},
};

}  // namespace

void LMAdsClient_iOS::OCCallbackHandler(const std::string&) { plexa::Log::Info("回调"); }

bool LMAdsClient_iOS::ReceiveMessage(std::string_view method, const std::string& text) {
  return plexa::DispatchMessage(*this, kMessages, method, text);
}
