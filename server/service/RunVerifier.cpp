/*
 * Maps a verify outcome to the fixed word that VerifyWorker puts in a refused run's verdict as its
 * reason.
 */
#include "RunVerifier.h"

namespace board {

const char* OutcomeName(VerifyOutcome outcome) {
  switch (outcome) {
    case VerifyOutcome::Reproduced: return "reproduced";
    case VerifyOutcome::NotReproduced: return "not-reproduced";
    case VerifyOutcome::BadFile: return "bad-file";
    case VerifyOutcome::ForeignVersion: return "foreign-version";
  }
  return "bad-file";
}

}  // namespace board
