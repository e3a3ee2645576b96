/*
 * Turns the body of a submission into a SubmitRequest, or into a DecodeError for the first field
 * that breaks a rule. Fields are checked in a fixed order (player, name, board, replay,
 * signature), so a body with several faults reports just one. Decoding checks the signature's form
 * only; HasValidSignature does the cryptographic check afterwards, on a request that has already
 * been decoded.
 */
#include "SubmitRequest.h"

#include <sodium.h>

#include <nlohmann/json.hpp>

#include "DisplayName.h"
#include "signing/RunSignature.h"

namespace board {
namespace {

bool IsHex(std::string_view text, size_t length) {
  if (text.size() != length) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'F') c = char(c - 'A' + 'a');
  return text;
}

// The pointer reaches into `doc`, so it is good only while `doc` lives and is unchanged. A missing
// field and one of another type both give null.
const std::string* StringField(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_string()) return nullptr;
  return it->get_ptr<const std::string*>();
}

}  // namespace

bool IsValidBoardName(std::string_view board) {
  if (board.empty() || board.size() > 32) return false;
  for (char c : board)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  return true;
}

std::variant<SubmitRequest, DecodeError> DecodeSubmitRequest(std::span<const std::uint8_t> body) {
  // The last argument turns exceptions off: broken JSON comes back as a discarded value, tested on
  // the next line.
  nlohmann::json doc = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return DecodeError{400, "body is not a JSON object"};
  SubmitRequest out;
  const std::string* player = StringField(doc, "player");
  if (!player || !IsHex(*player, 64)) return DecodeError{400, "player must be 64 hex digits"};
  out.player = Lower(*player);
  const std::string* name = StringField(doc, "name");
  constexpr const char* kNameRule = "name must be 1 to 24 characters of UTF-8 without control characters";
  // Both forms must pass: the one sent (and signed), and the NFC one stored, as a few
  // characters grow under NFC (U+0344 becomes two marks).
  if (!name || !svc::IsValidDisplayName(*name)) return DecodeError{400, kNameRule};
  if (std::string why = DisplayNameProblem(*name); !why.empty()) return DecodeError{400, why};
  out.storedName = NfcName(*name);
  if (!svc::IsValidDisplayName(out.storedName)) return DecodeError{400, kNameRule};
  if (std::string why = DisplayNameProblem(out.storedName); !why.empty()) return DecodeError{400, why};
  out.name = *name;
  const std::string* boardName = StringField(doc, "board");
  if (!boardName || !IsValidBoardName(*boardName)) return DecodeError{400, "board must be 1 to 32 of a-z 0-9 - _"};
  out.board = *boardName;
  const std::string* replay = StringField(doc, "replay");
  if (!replay || replay->empty()) return DecodeError{400, "replay must be base64"};
  // Four base64 characters carry three bytes, and the extra 3 covers what the division drops: 10
  // characters give room for 9 bytes. The buffer is cut to the decoded length below.
  out.replay.resize(replay->size() / 4 * 3 + 3);
  size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, sodium may stop at a foreign character and still return 0, so `end` must
  // also have reached the end of the text. No characters are set to be ignored, so a line break
  // inside the base64 is refused.
  if (sodium_base642bin(out.replay.data(), out.replay.size(), replay->data(), replay->size(), nullptr, &length,
                        &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != replay->data() + replay->size() || length == 0)
    return DecodeError{400, "replay must be base64"};
  out.replay.resize(length);
  const std::string* signature = StringField(doc, "signature");
  if (!signature || !IsHex(*signature, 128)) return DecodeError{400, "signature must be 128 hex digits"};
  out.signature = Lower(*signature);
  return out;
}

bool HasValidSignature(const SubmitRequest& request) {
  const std::string message = svc::RunSigningMessage(request.player, request.board, request.name, request.replay);
  return svc::CheckRunSignature(request.player, request.signature, message);
}

}  // namespace board
