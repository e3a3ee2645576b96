// The body of a run submitted to the board, straight off the network. What decodes holds
// only fields the service can use as they are; what does not gets a status and a reason.
#include <cstdint>
#include <span>
#include <variant>

#include "SubmitRequest.h"
#include "signing/RunSignature.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto decoded = board::DecodeSubmitRequest(std::span<const uint8_t>(data, size));
  if (auto* error = std::get_if<board::DecodeError>(&decoded)) {
    if ((error->status != 400 && error->status != 401) || error->reason.empty()) __builtin_trap();
    return 0;
  }
  const board::SubmitRequest& request = std::get<board::SubmitRequest>(decoded);
  if (!board::IsValidBoardName(request.board) || !svc::IsValidDisplayName(request.name) || request.replay.empty() || request.player.size() != 64 || request.signature.size() != 128)
    __builtin_trap();
  for (char c : request.player + request.signature)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) __builtin_trap();
  (void)board::HasValidSignature(request);
  return 0;
}
