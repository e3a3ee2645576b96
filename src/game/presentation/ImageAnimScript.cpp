/*
 * Steps through a list of sprite names with an endless coroutine and writes the current one to the
 * renderer that type selects. PlayAnim finds that renderer, takes the frame count, picks a
 * starting index and restarts Flip, which moves the index and calls SetSpr.
 */
#include "game/presentation/ImageAnimScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void ImageAnimScript::Awake() {
  RegisterOperation("PlayAnim", [this] { PlayAnim(); });
  RegisterOperation("SetSpr", [this] { SetSpr(); });
}

// The first activation plays from the start step alone, so it starts one routine.
void ImageAnimScript::OnEnable() {
  if (_started && autoPlay) PlayAnim();
}

void ImageAnimScript::Start() {
  _started = true;
  if (autoPlay) PlayAnim();
}

void ImageAnimScript::PlayAnim() {
  if (type == Type::Sprite && !mainSpr) mainSpr = gameObject().GetComponent<eng::SpriteRenderer>();
  if (type == Type::Image && !mainImg) mainImg = gameObject().GetComponent<eng::UiImage>();
  _spritesCount = int(animSprites.size());
  if (_spritesCount == 0) {
    if (!_loggedNoFrames) eng::Log::Warning("ImageAnimScript on '" + gameObject().name() + "': no frames to play");
    _loggedNoFrames = true;
    return;
  }
  // Flip advances before it shows, so this index is the one before the first frame seen: 0 shows
  // frame 1 first. One or two frames leave no choice of start.
  if (randomSpr)
    _spriteIndex = _spritesCount < 3 ? 0 : gameObject().engine().random().Range(0, _spritesCount - 2);
  // A second play restarts the flip instead of running two at double speed.
  StopRoutine(kFlipRoutine);
  StartRoutine(Flip(), kFlipRoutine);
}

eng::Routine ImageAnimScript::Flip() {
  for (;;) {
    // With three frames, starting from 0, the index runs 1, 2, 0, 1. A single frame goes straight
    // to the else branch each time.
    if (_spriteIndex < _spritesCount - 1) {
      ++_spriteIndex;
      SetSpr();
      co_await eng::seconds(animSpeed);
    } else {
      _spriteIndex = 0;
      SetSpr();
      co_await eng::seconds(animDelay);
    }
  }
}

void ImageAnimScript::SetSpr() {
  // Checks the live list, not _spritesCount, because the list may have shrunk since PlayAnim
  // counted it.
  if (_spriteIndex < 0 || _spriteIndex >= int(animSprites.size())) return;
  const std::string& frame = animSprites[size_t(_spriteIndex)];
  if (type == Type::Sprite) {
    if (eng::SpriteRenderer* r = mainSpr.Get()) r->sprite = frame;
  } else if (eng::UiImage* img = mainImg.Get()) {
    img->sprite = frame;
  }
}
